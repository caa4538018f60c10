/*
 * Collects the callbacks that show boxes during start-up and runs them later as one batch, and
 * watches the window's events to bring a modal box in front of it. The event filter works apart
 * from the held list, before and after that batch.
 */
#include "gui/main_window/start_up_box_queue.hpp"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

StartUpBoxQueue::StartUpBoxQueue(QWidget& ownWindow) : QObject(&ownWindow), window(ownWindow)
{
    window.installEventFilter(this);
}

StartUpBoxQueue* StartUpBoxQueue::of(QWidget* window)
{
    return window ? window->findChild<StartUpBoxQueue*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool StartUpBoxQueue::hold(const std::function<void()>& show)
{
    if (startUpBoxesShown || !(constructing || window.isVisible())) return false;
    heldStartUpBoxes.push_back(show);
    return true;
}

void StartUpBoxQueue::endConstruction() { constructing = false; }

void StartUpBoxQueue::showHeld()
{
    // Set before the callbacks run, so that a box raised from inside one of them is refused by
    // hold and shown at once instead of joining a list already taken.
    startUpBoxesShown = true;
    const std::vector<std::function<void()>> boxes = std::move(heldStartUpBoxes);
    heldStartUpBoxes.clear();
    for (const auto& show : boxes)
        show();
}

bool StartUpBoxQueue::eventFilter(QObject* watched, QEvent* event)
{
    const bool held = event->type() == QEvent::WindowBlocked ||
                      (event->type() == QEvent::WindowActivate && QApplication::activeModalWidget());
    // Several such events before the timer fires lead to one raise; raiseModalBox clears the flag.
    // The box may have closed by then, so it looks the box up anew.
    if (watched == &window && held && !raiseQueued) {
        // Once the box has come up and the window system has handled the activation.
        raiseQueued = true;
        QTimer::singleShot(0, this, &StartUpBoxQueue::raiseModalBox);
    }
    return QObject::eventFilter(watched, event);
}

void StartUpBoxQueue::raiseModalBox()
{
    raiseQueued = false;
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box == &window || !box->isVisible()) return;
    box->raise();
    box->activateWindow();
}
