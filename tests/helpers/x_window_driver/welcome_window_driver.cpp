// Plays the first minute of a first launch as a person would, on an X server with a
// window manager:
//   hq_x_welcome_driver <main title> <icon.png> <welcome grab.png>
//   hq_x_welcome_driver --wait-for-window-manager   (returns once one runs)
// Waits for the main window and the Welcome box, checks that the box stands above the
// window and shows the icon (saving a grab of it), closes it with the window manager's
// close request, closes any box that follows, and then works in the main window with the
// mouse and the keyboard: a click into the pattern editor, edit mode, a note (the title
// gets its modified mark) and undo (the mark goes). Last it asks the window to close.
// Qt's headers come before Xlib's, whose macros (Bool, Status) clash with them.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>
#include "helpers/image_search.hpp"
#include "x_windows.hpp"
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace x_windows;

namespace
{
bool waitFor(const std::function<bool()>& condition, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        QThread::msleep(100);
    }
    return condition();
}

/// The program windows from the bottom of the stack to the top, as the window manager
/// keeps them; empty without a window manager.
std::vector<Window> stackingOrder(Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<Window> windows;
    const Atom property = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_WINDOW, &type, &format,
                           &count, &left, &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data) XFree(data);
    return windows;
}

/// Whether `upper` stands above `lower`: the windows or the frames holding them.
bool isAbove(Display* display, Window upper, Window lower)
{
    const std::vector<Window> order = stackingOrder(display);
    auto indexOf = [&order](Window window) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == window) return static_cast<long>(i);
        return -1L;
    };
    const long up = indexOf(upper), low = indexOf(lower);
    return up >= 0 && low >= 0 && up > low;
}

void press(Display* display, std::initializer_list<KeySym> keys)
{
    for (KeySym key : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, CurrentTime);
    XFlush(display);
    QThread::msleep(150);
}

void click(Display* display, QPoint at)
{
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    QThread::msleep(300);
}

bool hasWindowManager(Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data) == Success &&
                       data && count == 1;
    if (data) XFree(data);
    return found;
}

int fail(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    return 1;
}
}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--wait-for-window-manager") {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return fail("no X display");
        const bool found = waitFor([display] { return hasWindowManager(display); }, 20);
        XCloseDisplay(display);
        return found ? 0 : fail("no window manager came up");
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: hq_x_welcome_driver <main title> <icon.png> <welcome grab.png>\n");
        return 2;
    }
    const QString mainTitle = QString::fromLocal8Bit(argv[1]);
    const QImage icon(QString::fromLocal8Bit(argv[2]));
    const QString welcomeGrab = QString::fromLocal8Bit(argv[3]);
    if (icon.isNull()) return fail("cannot read the icon");
    Display* display = XOpenDisplay(nullptr);
    if (!display) return fail("no X display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return fail("the X server has no XTEST");

    std::optional<Window> main, welcome;
    if (!waitFor(
            [&] {
                main = findMapped(display, mainTitle);
                welcome = findMapped(display, "Welcome");
                return main && welcome;
            },
            60))
        return fail(main ? "the Welcome box never showed" : "the main window never showed");
    // The window manager may restack once more when the box takes the focus.
    QThread::msleep(1000);
    if (stackingOrder(display).empty()) return fail("no window manager keeps a stacking order");
    if (!isAbove(display, *welcome, *main)) return fail("the Welcome box stands behind the main window");

    const QRect box = geometryOf(display, *welcome);
    const QImage boxImage = grabScreen().copy(box);
    if (boxImage.isNull() || !boxImage.save(welcomeGrab)) return fail("cannot save the grab of the Welcome box");
    std::printf("Welcome box %dx%d at %d,%d, grab %s\n", box.width(), box.height(), box.x(), box.y(), argv[3]);
    if (!showsImage(boxImage, icon)) return fail("the Welcome box does not show the program's icon");

    askToClose(display, *welcome);
    if (!waitFor([&] { return !findMapped(display, "Welcome"); }, 10)) return fail("the Welcome box did not close");
    // Boxes held back during the start-up come now (none is expected on the test server).
    for (int quiet = 0; quiet < 10;) {
        bool closed = false;
        for (const char* title : {"Error", "Warning"})
            if (auto other = findMapped(display, title)) {
                std::printf("closing a box titled %s\n", title);
                askToClose(display, *other);
                closed = true;
            }
        quiet = closed ? 0 : quiet + 1;
        QThread::msleep(150);
    }

    // The mouse and the keyboard reach the window at once: the focus goes to the
    // instrument list, a click puts it into the pattern editor, whose edit mode takes a note.
    // (With the focus still in the list, the note would only sound.)
    const QRect area = geometryOf(display, *main);
    click(display, QPoint(area.center().x(), area.bottom() - 4));  // the status bar: activates the window
    press(display, {XK_F4});
    click(display, QPoint(area.center().x(), area.top() + area.height() * 4 / 5));
    press(display, {XK_Tab});  // from wherever the click landed to the note of the next track
    press(display, {XK_space});
    press(display, {XK_z});
    const QString modified = QString(mainTitle).replace(mainTitle.indexOf(' '), 0, "*");
    if (!waitFor([&] { return nameOf(display, *main) == modified; }, 10)) {
        std::fprintf(stderr, "title \"%s\"\n", nameOf(display, *main).toLocal8Bit().constData());
        grabScreen().save(QString(welcomeGrab).replace(".png", "_then_keys.png"));
        return fail("the click and the keys did not put a note into the pattern");
    }
    press(display, {XK_Control_L, XK_z});
    if (!waitFor([&] { return nameOf(display, *main) == mainTitle; }, 10)) return fail("undo did not reach the window");
    std::printf("the window took a click, edit mode, a note and undo right after the Welcome box\n");

    askToClose(display, *main);
    XCloseDisplay(display);
    return 0;
}
