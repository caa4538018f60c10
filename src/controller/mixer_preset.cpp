/*
 * Turns a mixer type into FM and SSG levels on the controller. Types 0 and 1 read the levels from
 * the configuration or the module, while the others are looked up in a fixed table.
 */
#include "controller/mixer_preset.hpp"

#include <QtGlobal>
#include "controller/halvor_quintet.hpp"
#include "settings/configuration.hpp"

std::optional<MixerPreset> fixedMixerPreset(int mixerType)
{
    switch (mixerType) {
    case 2:
        // QT_TRANSLATE_NOOP only marks the caption for extraction and yields the untranslated
        // literal, so whoever shows it has to translate it.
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

void applyModuleMixerLevels(HalvorQuintet& controller, const Configuration& configuration)
{
    const int type = controller.getModuleMixerType();
    if (type == 0) {
        controller.setFMVolume(configuration.getMixerVolumeFM());
        controller.setSSGVolume(configuration.getMixerVolumeSSG());
    } else if (type == 1) {
        controller.setFMVolume(controller.getModuleCustomMixerFMLevel());
        controller.setSSGVolume(controller.getModuleCustomMixerSSGLevel());
    } else if (const auto preset = fixedMixerPreset(type)) {
        // Type 3, for example, sets FM to 0.0 and SSG to -3.0; a type without an entry reaches
        // neither setter.
        controller.setFMVolume(preset->fmLevel);
        controller.setSSGVolume(preset->ssgLevel);
    }
}
