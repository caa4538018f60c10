/*
 * Watches two objects with one event filter: the editor window, to record which note keys it
 * holds, and the focused child, to divert note keys to the window. Focus changes move the child
 * filter along. A diverted key is sent to the window synchronously and so passes this same filter
 * again, which is where the held keys are updated for direct and diverted keys alike.
 */
#include "gui/instrument_editor/jam_key_router.hpp"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <utility>

namespace
{
// Read-only fields and combo boxes that cannot be edited give false, so note keys still play while
// they have the focus.
bool takesTypedText(const QWidget& child)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&child)) return !line->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(&child)) return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(&child)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&child)) return !plain->isReadOnly();
    return false;
}

/// The keys a spin box acts on: it types numbers, steps and edits its text.
bool spinBoxKey(int key)
{
    // The number row and the keypad share these key codes, so both stay with the spin box.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return true;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Minus:
    case Qt::Key_Plus:
        return true;
    default:
        return false;
    }
}

bool usesKey(const QWidget& child, const QKeyEvent& event)
{
    // Shift is left out of this test, so a note key pressed with Shift can still go to the window.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    if (takesTypedText(child)) return true;
    return qobject_cast<const QAbstractSpinBox*>(&child) && spinBoxKey(event.key());
}
}  // namespace

JamKeyRouter::JamKeyRouter(QWidget& ownWindow, std::function<bool(int key)> noteKeyTest)
    : window(ownWindow), isNoteKey(std::move(noteKeyTest))
{
    window.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    // The signal reports changes only; a child that already has the focus must be picked up here.
    followFocus(QApplication::focusWidget());
}

// The window is held by plain reference and must still exist here; the child is a QPointer, which
// turns null if it was deleted earlier.
JamKeyRouter::~JamKeyRouter()
{
    if (focusedChild) focusedChild->removeEventFilter(this);
    window.removeEventFilter(this);
}

void JamKeyRouter::followFocus(QWidget* now)
{
    if (focusedChild) focusedChild->removeEventFilter(this);
    // The window itself is excluded because it has its own filter with another role. Focus outside
    // the window, or none at all, leaves no child to watch.
    focusedChild = now && now != &window && window.isAncestorOf(now) ? now : nullptr;
    if (focusedChild) focusedChild->installEventFilter(this);
}

bool JamKeyRouter::goesToWindow(const QWidget& child, const QKeyEvent& event) const
{
    const bool held = heldKeys.count(event.key()) > 0;
    // Comes before the child's own claim on the key: if a note starts on a list and the focus then
    // moves to a text field, the release still reaches the window. A fresh press is not covered
    // and takes the normal test below.
    if (held && (event.type() == QEvent::KeyRelease || event.isAutoRepeat())) return true;
    return !usesKey(child, event) && isNoteKey(event.key());
}

bool JamKeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (watched == &window) {
        // The window plays what reaches it; which notes it holds decides where releases go.
        if (!key.isAutoRepeat() && isNoteKey(key.key())) {
            if (type == QEvent::KeyPress)
                heldKeys.insert(key.key());
            else
                heldKeys.erase(key.key());
        }
        return false;
    }
    if (watched != focusedChild || !goesToWindow(*focusedChild, key)) return false;
    // Returns after the window has handled the event, with heldKeys already updated by the nested
    // call of this filter.
    QCoreApplication::sendEvent(&window, event);
    event->accept();  // handled: it goes no further up from the child
    return true;
}
