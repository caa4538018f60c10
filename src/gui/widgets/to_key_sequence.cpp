/*
 * Parses the text by the platform's own key naming.
 */
#include "gui/widgets/to_key_sequence.hpp"

#include <QString>

QKeySequence toKeySequence(const std::string& text)
{
    return QKeySequence(QString::fromStdString(text), QKeySequence::NativeText);
}
