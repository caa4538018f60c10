/*
 * Drops an object's MetaCall events before delivery and passes others on.
 */
#include "gui/main_window/queued_call_blocker.hpp"

#include <QEvent>

bool QueuedCallBlocker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MetaCall) return true;
    return QObject::eventFilter(watched, event);
}
