// Drives a program's windows on an X server as a person with a window manager would:
//   hq_x_window_driver <main title> <screenshot.png> [title to dismiss]...
// Waits for the main window to be mapped, closes every dismissable window that shows up
// (the welcome box, message boxes), saves a screenshot, checks that the main window is
// drawn (not the bare background), then asks the main window to close.
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <optional>
#include "x_windows.hpp"

using namespace x_windows;

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: hq_x_window_driver <main title> <screenshot.png> [dismiss title]...\n");
        return 2;
    }
    const QString mainTitle = QString::fromLocal8Bit(argv[1]);
    const QString screenshot = QString::fromLocal8Bit(argv[2]);
    QStringList dismiss;
    for (int i = 3; i < argc; ++i)
        dismiss << QString::fromLocal8Bit(argv[i]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<Window> main;
    QStringList dismissed;
    auto dismissAll = [&] {
        for (const QString& title : dismiss)
            if (auto box = findMapped(display, title)) {
                askToClose(display, *box);
                dismissed << title;
            }
    };
    while (std::chrono::steady_clock::now() < deadline) {
        dismissAll();
        if (!main) main = findMapped(display, mainTitle);
        if (main) {
            QThread::msleep(1500);  // let the window and its boxes settle
            dismissAll();
            QThread::msleep(500);
            // A box still up (a modal one blocks closing the window) waits for the next round.
            bool boxShown = false;
            for (const QString& title : dismiss)
                boxShown = boxShown || findMapped(display, title).has_value();
            if (!boxShown) break;
        }
        QThread::msleep(100);
    }
    if (!main) {
        std::fprintf(stderr, "the window \"%s\" never showed\n", argv[1]);
        return 1;
    }
    for (const QString& title : dismissed)
        std::printf("dismissed %s\n", title.toLocal8Bit().constData());

    const QImage image = grabScreen();
    if (image.isNull() || !image.save(screenshot)) {
        std::fprintf(stderr, "cannot save the screenshot %s\n", argv[2]);
        return 1;
    }
    // The main window is drawn: most of it differs from the bare screen around it (the
    // pattern editor's background may be as dark), and its menu bar and panels are light.
    const QRect area = geometryOf(display, *main).intersected(image.rect());
    const QRgb bare = image.pixel(0, 0);
    long drawn = 0, light = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4) {
            if (image.pixel(x, y) != bare) ++drawn;
            if (image.pixelColor(x, y).lightness() > 160) ++light;
        }
    const long probed = (area.width() / 4 + 1) * (area.height() / 4 + 1);
    std::printf("window %dx%d at %d,%d, %ld of %ld probes drawn\n", area.width(), area.height(), area.x(), area.y(),
                drawn, probed);
    if (area.isEmpty() || area.contains(0, 0) || drawn * 2 < probed || light * 5 < probed) {
        std::fprintf(stderr, "the window is not drawn\n");
        return 1;
    }
    askToClose(display, *main);
    XCloseDisplay(display);
    return 0;
}
