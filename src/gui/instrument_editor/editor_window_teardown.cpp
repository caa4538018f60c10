/*
 * Silences the window itself, then disconnects its descendants, nested ones included, from it.
 */
#include "gui/instrument_editor/editor_window_teardown.hpp"
#include <QWidget>

void detachForTeardown(QWidget& window)
{
    window.blockSignals(true);
    for (QObject* child : window.findChildren<QObject*>())
        QObject::disconnect(child, nullptr, &window, nullptr);
}
