#pragma once

#include <QString>

class QWidget;

/// The chosen save path with `extension` appended when it does not end with it (compared
/// case-sensitively, so "a.WAV" becomes "a.WAV.wav"). The file dialog asked about
/// replacing only the name the user typed: when the appended name is an existing file,
/// a box titled `caption` asks first, and a No gives an empty path.
QString withExtensionConfirmed(QWidget* parent, const QString& caption, const QString& path, const QString& extension);
