#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <set>

class QKeyEvent;
class QWidget;

/// Lets the note keys of an instrument editor window play whichever child has the focus.
/// A key of the note-entry layout pressed on the focused child goes to the window, which
/// plays it as its own key handling does, unless the child uses that key itself: a text
/// field that takes typed text keeps every key; a spin box keeps its digits, signs,
/// arrows, Page Up and Page Down and editing keys. With Ctrl, Alt or Meta held a key stays
/// with the child. A note key whose press the window played has its release (and its
/// automatic repeats) sent to the window too, wherever the focus went meanwhile, so that
/// no note is left sounding.
class JamKeyRouter : public QObject
{
public:
    /// `noteKeyTest` tells whether a Qt key code (without modifiers) plays a note in the
    /// window now.
    JamKeyRouter(QWidget& ownWindow, std::function<bool(int key)> noteKeyTest);
    ~JamKeyRouter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window;
    std::function<bool(int)> isNoteKey;
    QPointer<QWidget> focusedChild;
    /// Note keys whose press reached the window and whose release has not yet.
    std::set<int> heldKeys;

    void followFocus(QWidget* now);
    bool goesToWindow(const QWidget& child, const QKeyEvent& event) const;
};
