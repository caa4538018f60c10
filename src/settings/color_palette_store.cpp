/*
 * Saves and loads the colour scheme by walking one key table: listSchemeColors pairs each settings
 * key with a pointer to that colour inside the caller's palette, so both directions use the same
 * keys. A file save or load first settles which file is meant, opens a SettingsFileTransaction on
 * it and passes its settings to savePaletteToSettings or loadPaletteFromSettings. Saving takes
 * effect with the commit at its end; loading makes no commit. Exceptions end in savePalette and
 * loadPalette, which turn them into a reported failure.
 */
#include "settings/color_palette_store.hpp"

#include <type_traits>
#include <vector>
#include <QFileInfo>
#include "settings/settings_file_transaction.hpp"
#include "settings/settings_reading.hpp"

namespace
{
/// The scheme colours of a palette with their settings keys, group by group in the order
/// they are saved. Palette is ColorPalette or const ColorPalette.
template <typename Palette>
auto listSchemeColors(Palette& p)
{
    using Color = std::remove_reference_t<decltype((p.oscilloscope.background))>;  // const QColor for a const palette
    // These references take on the constness of the palette, so the pointers below match Color.
    // They point into the caller's object: the list must not outlive the palette.
    auto& pe = p.patternEditor;
    auto& ol = p.orderList;
    auto& il = p.instrumentList;
    auto& os = p.oscilloscope;
    // A colour left out here is neither saved nor loaded, and after a key is renamed, loading
    // passes over the value an existing file holds under the old name. The group prefix is needed:
    // "background" occurs in all four groups.
    return std::vector<SchemeColor<Color>>{
        {"PatternEditor/defaultStepText", &pe.defaultStepText},
        {"PatternEditor/defaultStepBackground", &pe.defaultStepBackground},
        {"PatternEditor/highlightedStep1Background", &pe.highlightedStep1Background},
        {"PatternEditor/highlightedStep2Background", &pe.highlightedStep2Background},
        {"PatternEditor/currentStepText", &pe.currentStepText},
        {"PatternEditor/currentStepBackground", &pe.currentStepBackground},
        {"PatternEditor/currentEditingStepBackground", &pe.currentEditingStepBackground},
        {"PatternEditor/currentCellBackground", &pe.currentCellBackground},
        {"PatternEditor/currentPlayingStepBackground", &pe.currentPlayingStepBackground},
        {"PatternEditor/selectionBackground", &pe.selectionBackground},
        {"PatternEditor/hoveredCellBackground", &pe.hoveredCellBackground},
        {"PatternEditor/defaultStepNumber", &pe.defaultStepNumber},
        {"PatternEditor/highlightedStep1Number", &pe.highlightedStep1Number},
        {"PatternEditor/highlightedStep2Number", &pe.highlightedStep2Number},
        {"PatternEditor/noteText", &pe.noteText},
        {"PatternEditor/instrumentText", &pe.instrumentText},
        {"PatternEditor/volumeText", &pe.volumeText},
        {"PatternEditor/effectText", &pe.effectText},
        {"PatternEditor/errorText", &pe.errorText},
        {"PatternEditor/headerText", &pe.headerText},
        {"PatternEditor/headerBackground", &pe.headerBackground},
        {"PatternEditor/mask", &pe.mask},
        {"PatternEditor/border", &pe.border},
        {"PatternEditor/headerBorder", &pe.headerBorder},
        {"PatternEditor/mute", &pe.mute},
        {"PatternEditor/unmute", &pe.unmute},
        {"PatternEditor/background", &pe.background},
        {"PatternEditor/marker", &pe.marker},
        {"PatternEditor/unfocusedShadow", &pe.unfocusedShadow},
        {"OrderList/defaultRowText", &ol.defaultRowText},
        {"OrderList/defaultRowBackground", &ol.defaultRowBackground},
        {"OrderList/currentRowText", &ol.currentRowText},
        {"OrderList/currentRowBackground", &ol.currentRowBackground},
        {"OrderList/currentEditingRowBackground", &ol.currentEditingRowBackground},
        {"OrderList/currentCellBackground", &ol.currentCellBackground},
        {"OrderList/currentPlayingRowBackground", &ol.currentPlayingRowBackground},
        {"OrderList/selectionBackground", &ol.selectionBackground},
        {"OrderList/hoveredCellBackground", &ol.hoveredCellBackground},
        {"OrderList/rowNumber", &ol.rowNumber},
        {"OrderList/headerText", &ol.headerText},
        {"OrderList/headerBackground", &ol.headerBackground},
        {"OrderList/border", &ol.border},
        {"OrderList/headerBorder", &ol.headerBorder},
        {"OrderList/background", &ol.background},
        {"OrderList/unfocusedShadow", &ol.unfocusedShadow},
        {"InstrumentList/defaultText", &il.defaultText},
        {"InstrumentList/background", &il.background},
        {"InstrumentList/selectedBackground", &il.selectedBackground},
        {"InstrumentList/hoveredBackground", &il.hoveredBackground},
        {"InstrumentList/selectedHoveredBackground", &il.selectedHoveredBackground},
        {"Oscilloscope/background", &os.background},
        {"Oscilloscope/foreground", &os.foreground},
    };
}

}  // namespace

std::vector<SchemeColor<QColor>> ColorPaletteStore::schemeColors(ColorPalette& palette)
{
    return listSchemeColors(palette);
}

// Chosen when saving, where the palette is const: the template then yields pointers to const
// QColor, through which no colour can be changed.
std::vector<SchemeColor<const QColor>> ColorPaletteStore::schemeColors(const ColorPalette& palette)
{
    return listSchemeColors(palette);
}

namespace
{
QString targetPath(const QString& path)
{
    // Saving and loading both come through here, so an empty path means the same file in either
    // direction.
    return path.isEmpty() ? SettingsFileTransaction::userFilePath("HalvorQuintet") : path;
}
}  // namespace

void ColorPaletteStore::savePaletteToSettings(QSettings& settings, const ColorPalette& palette)
{
    for (const auto& entry : schemeColors(palette)) {
        // HexArgb keeps the alpha, which the default format of name() drops: the pattern selection
        // colour (100, 100, 200, alpha 192) is stored as #c06464c8.
        settings.setValue(entry.key, entry.color->name(QColor::HexArgb));
    }
}

void ColorPaletteStore::loadPaletteFromSettings(QSettings& settings, ColorPalette& palette)
{
    // The palette is not const here, so the pointers allow each colour to be replaced in place.
    for (const auto& entry : schemeColors(palette)) {
        if (!settings.contains(entry.key)) continue;
        const QVariant stored = settings.value(entry.key);
        // A variant that already holds a QColor is taken directly; other types are parsed as text,
        // where a six-digit #RRGGBB gives an opaque colour.
        const QColor color =
            stored.typeId() == QMetaType::QColor ? stored.value<QColor>() : QColor::fromString(settingsText(stored));
        // One unreadable entry is passed over alone; the entries after it are still loaded.
        if (color.isValid()) *entry.color = color;
    }
}

bool ColorPaletteStore::savePalette(const ColorPalette& palette, const QString& path, QString* failure)
{
    try {
        SettingsFileTransaction file(targetPath(path));
        savePaletteToSettings(file.settings(), palette);
        // The failure is reported only when commit returns false, since || stops at the first
        // true.
        return file.commit() || reportSettingsFailure(failure, file.errorString());
    } catch (const std::exception& e) {
        return reportSettingsFailure(failure, QString::fromUtf8(e.what()));
    } catch (...) {
        // Something thrown that is no std::exception carries no text to pass on, so the reason
        // given is empty.
        return reportSettingsFailure(failure, QString());
    }
}

bool ColorPaletteStore::loadPalette(ColorPalette& palette, const QString& path, QString* failure)
{
    try {
        const QString source = targetPath(path);
        // Tested before the transaction is opened, so that a missing file counts as success with
        // the palette untouched.
        if (!QFileInfo::exists(source)) return true;
        SettingsFileTransaction file(source);
        // Colours read from before the damage would mix with the present ones unasked.
        if (!file.damage().isEmpty()) return reportSettingsFailure(failure, file.damage());
        // Reached only once the file is known to be undamaged, because this call changes the
        // caller's palette colour by colour and cannot be undone.
        loadPaletteFromSettings(file.settings(), palette);
        return true;
    } catch (const std::exception& e) {
        return reportSettingsFailure(failure, QString::fromUtf8(e.what()));
    } catch (...) {
        return reportSettingsFailure(failure, QString());
    }
}
