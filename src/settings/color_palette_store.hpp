#pragma once

#include <QSettings>
#include <QString>
#include "settings/color_palette.hpp"

/// Keeps the colour scheme of a ColorPalette (its instrument list, order list, pattern
/// editor and oscilloscope colours) in an INI settings file: the per-user settings file
/// or a colour-scheme file. Colours are stored as #AARRGGBB.
class ColorPaletteStore
{
public:
    ColorPaletteStore() = delete;

    /// Writes the 52 scheme colours into the open settings.
    static void savePaletteToSettings(QSettings& settings, const ColorPalette& palette);
    /// Reads the 52 scheme colours; a colour the settings lack, or whose text names no
    /// colour, stays as it is.
    static void loadPaletteFromSettings(QSettings& settings, ColorPalette& palette);

    /// Saves to the INI file at path, or to the per-user settings file when path is empty;
    /// the file is replaced in one step and keeps its other keys. False when it could not
    /// be written.
    static bool savePalette(const ColorPalette& palette, const QString& path = QString());
    /// Loads from the INI file at path, or from the per-user settings file when path is
    /// empty. A missing file changes nothing and is no failure; false when the file exists
    /// but cannot be read.
    static bool loadPalette(ColorPalette& palette, const QString& path = QString());
};
