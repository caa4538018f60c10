/*
 * Holds the fixed tables from which the General page can be built without code for each switch: a
 * caption, a description and a pair of Configuration member pointers per row. A caller walks the
 * table, translates the texts, reads a flag through get and writes it back through set on a
 * Configuration object of its own. Nothing here touches a configuration or keeps state beyond the
 * constant tables. The notation systems form a second, smaller table of names and numbers.
 */
#include "gui/dialogs/configuration/general_settings.hpp"

#include <QtGlobal>
#include "settings/configuration.hpp"

namespace
{
using C = Configuration;
}

// A row is applied with the pointer-to-member syntax: (config.*row.get)() reads the flag and
// (config.*row.set)(value) stores it. Row 2, for example, reads getShowRowNumberInHex and writes
// setShowRowNumberInHex. All getters share one type and all setters another, so the compiler
// accepts a row that pairs the getter of one flag with the setter of another; check both names
// when adding or copying a row.
const std::array<GeneralSetting, generalSettingCount>& generalSettings()
{
    // QT_TRANSLATE_NOOP only marks a literal for Qt's translation tools and yields it unchanged,
    // so the table can be built before any translator is loaded. The display code must look the
    // text up in the same context, and a reworded text no longer matches its existing
    // translations. Descriptions split over several literals are joined by the compiler, so the
    // space at the join has to be inside one of them.
    static const std::array<GeneralSetting, generalSettingCount> table{{
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Warp cursor"),
         QT_TRANSLATE_NOOP("ConfigurationDialog", "Warp the cursor around the edges of the pattern editor."),
         &C::getWarpCursor, &C::setWarpCursor},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Warp across orders"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Move to previous or next order when reaching top or bottom in the pattern editor."),
         &C::getWarpAcrossOrders, &C::setWarpAcrossOrders},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Show row numbers in hex"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Display row numbers and the playback position on the status bar in hexadecimal."),
         &C::getShowRowNumberInHex, &C::setShowRowNumberInHex},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Preview previous/next orders"),
         QT_TRANSLATE_NOOP("ConfigurationDialog", "Preview previous and next orders in the pattern editor."),
         &C::getShowPreviousNextOrders, &C::setShowPreviousNextOrders},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Backup modules"),
         QT_TRANSLATE_NOOP("ConfigurationDialog", "Create a backup copy of the existing file when saving a module."),
         &C::getBackupModule, &C::setBackupModule},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Don't select on double click"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Don't select the whole track when double-clicking in the pattern editor."),
         &C::getDontSelectOnDoubleClick, &C::setDontSelectOnDoubleClick},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Reverse FM volume order"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Reverse the order of FM volume so that 00 is the quietest in the pattern editor."),
         &C::getReverseFMVolumeOrder, &C::setReverseFMVolumeOrder},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Move cursor to right"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Move the cursor to right after entering effects in the pattern editor."),
         &C::getMoveCursorToRight, &C::setMoveCursorToRight},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Retrieve channel state"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Reconstruct the current channel's state from previous orders upon playing."),
         &C::getRetrieveChannelState, &C::setRetrieveChannelState},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Enable translation"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Translate to your language from the next launch. See readme to check supported languages."),
         &C::getEnableTranslation, &C::setEnableTranslation},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Show FM detune as signed"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Display FM detune values as signed numbers in the FM envelope editor."),
         &C::getShowFMDetuneAsSigned, &C::setShowFMDetuneAsSigned},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Fill 00 to effect value"),
         QT_TRANSLATE_NOOP("ConfigurationDialog", "Fill 00 to effect value column upon entering effect id."),
         &C::getFill00ToEffectValue, &C::setFill00ToEffectValue},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Move cursor by horizontal scroll"),
         QT_TRANSLATE_NOOP("ConfigurationDialog", "Move the cursor position by cell with horizontal scroll bar in the "
                                                  "order list and the pattern editor."),
         &C::getMoveCursorByHScroll, &C::setMoveCursorByHScroll},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Overwrite unused&unedited property"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Overwrite unused and unedited instrument properties on creating new properties. When "
                           "disabled, override unused properties regardless of editing."),
         &C::getOverwriteUnusedUnedited, &C::setOverwriteUnusedUnedited},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Write only used samples"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Send only ADPCM samples used by instruments to the ADPCM memory. Recommend to turn off if "
                           "you change ADPCM samples frequently due to take the high rewriting cost."),
         &C::getWriteOnlyUsedSamples, &C::setWriteOnlyUsedSamples},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Reflect instrument number change"),
         QT_TRANSLATE_NOOP("ConfigurationDialog",
                           "Correspond the instrument number in patterns when the instrument changes its number."),
         &C::getReflectInstNumChange, &C::setReflectInstNumChange},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Fix jamming volume"),
         QT_TRANSLATE_NOOP("ConfigurationDialog", "Set maximum volume during jam mode. When unchecked, the volume is "
                                                  "changed by the volume spinbox."),
         &C::getFixJammingVolume, &C::setFixJammingVolume},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Mute hidden tracks"),
         QT_TRANSLATE_NOOP("ConfigurationDialog", "Mute hidden tracks when visibility of tracks is changed."),
         &C::getMuteHiddenTracks, &C::setMuteHiddenTracks},
        {QT_TRANSLATE_NOOP("ConfigurationDialog", "Restore track visibility"),
         QT_TRANSLATE_NOOP("ConfigurationDialog", "Restore the previous track visibility on startup."),
         &C::getRestoreTrackVisibility, &C::setRestoreTrackVisibility},
    }};
    // The size is fixed by generalSettingCount: a twentieth row does not compile until the
    // constant is raised, while a removed row without lowering it leaves a last entry of null
    // pointers, which a caller would go on to use.
    return table;
}

// These names are marked in the context "NotationSystem", not "ConfigurationDialog" as the
// switches are; looked up in the dialog's context they would not find their translations.
const std::array<NotationSystemEntry, 2>& notationSystemEntries()
{
    // The number is stored beside the name, so a caller can take it from the entry instead of
    // relying on the position. At present both agree: index 0 carries 0 and index 1 carries 1.
    static const std::array<NotationSystemEntry, 2> table{{
        {QT_TRANSLATE_NOOP("NotationSystem", "English"), 0},
        {QT_TRANSLATE_NOOP("NotationSystem", "German"), 1},
    }};
    // The table is a function-local static, so the reference stays valid after the call and
    // repeated calls give the same array.
    return table;
}
