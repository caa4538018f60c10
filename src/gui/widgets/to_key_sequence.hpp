#pragma once

#include <QKeySequence>
#include <string>

/// A configured key text (UTF-8, in the native text form such as "Ctrl+Shift+F5") as a
/// key sequence; an empty or unreadable text gives an empty sequence.
QKeySequence toKeySequence(const std::string& text);
