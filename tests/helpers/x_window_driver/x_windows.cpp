// Qt's headers come before Xlib's, whose macros (Bool, Status) clash with them.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include "x_windows.hpp"
#include <X11/Xutil.h>

namespace x_windows
{
QString nameOf(Display* display, Window window)
{
    char* name = nullptr;
    // A window without a WM_NAME gives an empty string, the same as one whose name is empty.
    if (!XFetchName(display, window, &name) || !name) return {};
    const QString text = QString::fromUtf8(name);
    XFree(name);
    return text;
}

namespace
{
// Searches depth first and returns the first match. The starting window itself is not compared,
// only what lies below it.
std::optional<Window> findBelow(Display* display, Window window, const QString& title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // Skipping an unviewable child drops its whole subtree, which loses nothing: a window is
        // viewable only when all its ancestors are mapped.
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (nameOf(display, children[i]) == title)
            found = children[i];
        else
            found = findBelow(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}
}  // namespace

std::optional<Window> findMapped(Display* display, const QString& title)
{
    return findBelow(display, DefaultRootWindow(display), title);
}

void askToClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. It is only
    // a request, so a caller that needs the window gone has to wait for that.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

QRect geometryOf(Display* display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    // The attributes hold a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin gives root coordinates: borderless, at (4, 24) in
    // a frame at (100, 50), it yields (104, 74).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

QImage grabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

}  // namespace x_windows
