#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <X11/Xlib.h>
#include <optional>

/// What the X drivers of the start-up tests ask of an X server, with or without a window
/// manager (which puts each program window into a frame of its own).
namespace x_windows
{
QString nameOf(Display* display, Window window);
/// A viewable window with the title, searched through the whole tree.
std::optional<Window> findMapped(Display* display, const QString& title);
/// Asks the window to close as a window manager's close button does.
void askToClose(Display* display, Window window);
/// The window's area on the screen.
QRect geometryOf(Display* display, Window window);
/// The whole screen as it is now.
QImage grabScreen();
}  // namespace x_windows
