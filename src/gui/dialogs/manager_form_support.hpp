#pragma once

#include <functional>
#include "gui/dialogs/row_texts.hpp"

class QKeySequence;
class QListWidget;
class QSpinBox;
class QWidget;

/// What the bookmark and key-signature forms share: their window, their position
/// editors and their list keys.
namespace manager_form
{
/// A song holds at most this many bookmarks or key signatures made by the forms.
constexpr int maxEntries = 127;
/// The highest order and step a position editor takes: what a song holds and a module
/// file stores.
constexpr int maxPosition = 255;

/// A tool window with a title bar and a close button only, on top of other windows.
void setToolWindowFlags(QWidget& form);
/// A key that acts only while the list has the keyboard focus (other widgets of the
/// form keep the key's ordinary meaning).
void addListKey(QListWidget& list, const QKeySequence& key, std::function<void()> action);
/// An order or step editor from 0 to maxPosition.
QSpinBox* makePositionSpinBox(const char* objectName);
/// Writes the spin box's value in the format's base.
void setRadix(QSpinBox& spinBox, RowNumberFormat format);
}  // namespace manager_form
