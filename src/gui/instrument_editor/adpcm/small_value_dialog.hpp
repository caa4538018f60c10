#pragma once

#include <QString>

class QDialog;
class QSpinBox;

/// Lays out a small dialog of one labelled spin box above OK and Cancel, with the
/// size and title-bar buttons the sample editor's dialogs share.
QSpinBox* buildSmallValueDialog(QDialog& dialog, const QString& title, const QString& label,
                                const QString& spinBoxName);
