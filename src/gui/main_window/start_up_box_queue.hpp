#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

/// The boxes raised while a window starts up. A box raised while the window is built
/// would stand behind it, or on the Welcome box: such a box waits here until the window
/// has shown and the Welcome box has closed. The queue is a child of its window, so that
/// a box function given only its parent widget finds it.
///
/// While a modal box holds the window, the window takes no close request and no key. So
/// that a person can always see what holds it, the box is raised and activated whenever
/// it comes up over the window and whenever the window itself is activated meanwhile (as
/// a window manager does when the box before it closes, or on a click into the window).
class StartUpBoxQueue : public QObject
{
    Q_OBJECT

public:
    explicit StartUpBoxQueue(QWidget& ownWindow);

    /// The queue of `window`; nullptr when it has none (or `window` is null).
    static StartUpBoxQueue* of(QWidget* window);

    /// Keeps `show` for later while the window starts up (from construction until
    /// showHeld); false: the caller shows the box now. A window that was built but never
    /// shown (built for a check) shows its later boxes at once.
    bool hold(const std::function<void()>& show);
    /// The window's constructor has returned.
    void endConstruction();

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    /// Shows the held boxes in the order they came; from here on every box shows at once.
    void showHeld();

private:
    QWidget& window;
    bool raiseQueued = false;
    bool constructing = true;
    bool startUpBoxesShown = false;
    std::vector<std::function<void()>> heldStartUpBoxes;

    void raiseModalBox();
};
