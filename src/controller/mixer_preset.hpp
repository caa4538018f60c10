#pragma once

#include <optional>

class Configuration;
class HalvorQuintet;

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

/// Gives the controller the FM and SSG levels that its module's mixer type asks for: the
/// configured levels (type 0), the module's own (type 1) or the fixed levels of a machine
/// (types 2 to 5); any other type leaves the levels as they are. Whatever plays or renders
/// a loaded module does this first, so that the window and the command line sound alike.
void applyModuleMixerLevels(HalvorQuintet& controller, const Configuration& configuration);
