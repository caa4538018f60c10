#pragma once

#include <optional>

/// The output levels of the machine a module was made for, by the module's mixer type.
/// Type 0 takes the configured levels and type 1 the module's own; those two have no
/// fixed levels here.
struct MixerPreset
{
    double fmLevel;       ///< dB
    double ssgLevel;      ///< dB
    const char* caption;  ///< status-bar text, to be translated in the context "MainWindow"
};

/// The fixed levels of mixer types 2 to 5; nothing for any other type.
std::optional<MixerPreset> fixedMixerPreset(int mixerType);
