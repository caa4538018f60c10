#include "gui/main_window/start_up_box_queue.hpp"

#include <QWidget>

StartUpBoxQueue::StartUpBoxQueue(QWidget& newWindow) : QObject(&newWindow), window(newWindow) {}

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
    startUpBoxesShown = true;
    const std::vector<std::function<void()>> boxes = std::move(heldStartUpBoxes);
    heldStartUpBoxes.clear();
    for (const auto& show : boxes)
        show();
}
