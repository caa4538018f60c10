#pragma once

#include <QSettings>
#include <QString>
#include <vector>
#include "settings/color_palette.hpp"

/// One colour of the scheme with its settings key ("group/key"). Color is QColor, or
/// const QColor for a const palette.
template <typename Color>
struct SchemeColor
{
    const char* key;
    Color* color;
};

/// Keeps the colour scheme of a ColorPalette (its instrument list, order list, pattern
/// editor and oscilloscope colours) in an INI settings file: the per-user settings file
/// or a colour-scheme file. Colours are stored as #AARRGGBB.
class ColorPaletteStore
{
public:
    ColorPaletteStore() = delete;

    /// The 52 scheme colours of the palette, group by group (PatternEditor, OrderList,
    /// InstrumentList, Oscilloscope) in the order they are saved.
    static std::vector<SchemeColor<QColor>> schemeColors(ColorPalette& palette);
    static std::vector<SchemeColor<const QColor>> schemeColors(const ColorPalette& palette);

    /// Writes the 52 scheme colours into the open settings.
    static void savePaletteToSettings(QSettings& settings, const ColorPalette& palette);
    /// Reads the 52 scheme colours; a colour the settings lack, or whose text names no
    /// colour, stays as it is.
    static void loadPaletteFromSettings(QSettings& settings, ColorPalette& palette);

    /// Saves to the INI file at path, or to the per-user settings file when path is empty;
    /// the file is replaced in one step and keeps its other keys. False when it could not
    /// be written, with the reason, naming the file, in `failure`.
    static bool savePalette(const ColorPalette& palette, const QString& path = QString(), QString* failure = nullptr);
    /// Loads from the INI file at path, or from the per-user settings file when path is
    /// empty. A missing file changes nothing and is no failure; false when the file exists
    /// but cannot be read or is damaged (see SettingsFileTransaction), with the reason,
    /// naming the file, in `failure`; the palette is then left as it is, and so is the file.
    static bool loadPalette(ColorPalette& palette, const QString& path = QString(), QString* failure = nullptr);
};
