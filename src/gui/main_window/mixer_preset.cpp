/*
 * Maps a mixer type to fixed output levels and a caption; QT_TRANSLATE_NOOP only marks the caption
 * for translation, so the text is translated when it is shown.
 */
#include "gui/main_window/mixer_preset.hpp"

#include <QtGlobal>

std::optional<MixerPreset> fixedMixerPreset(int mixerType)
{
    switch (mixerType) {
    case 2:
        return MixerPreset{0.0, -5.5, QT_TRANSLATE_NOOP("MainWindow", "PC-9821 with PC-9801-86")};
    case 3:
        return MixerPreset{0.0, -3.0, QT_TRANSLATE_NOOP("MainWindow", "PC-9821 with Speak Board")};
    case 4:
        return MixerPreset{0.0, 1.5, QT_TRANSLATE_NOOP("MainWindow", "PC-88VA2")};
    case 5:
        return MixerPreset{0.0, 2.5, QT_TRANSLATE_NOOP("MainWindow", "NEC PC-8801mkIISR")};
    default:
        return std::nullopt;
    }
}
