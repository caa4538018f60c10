#pragma once

#include <memory>
#include <QString>
#include "settings/configuration.hpp"

/// Keeps the Configuration in the per-user INI settings file (organisation and application
/// "HalvorQuintet"). It holds no state: each call opens the file afresh.
class ConfigurationStore
{
public:
    ConfigurationStore() = delete;

    /// Fills the configuration from the settings file. False when there is no settings file
    /// (the first launch: nothing is read) or reading failed (the fields read so far keep
    /// their new values). Keys the file lacks keep the present values; values the program
    /// cannot run with (a zero sample rate, an unknown emulator, ...) take their defaults.
    /// Keys of older versions are carried over and removed from the file. A file that
    /// exists but cannot be read (or copied whole into the temporary folder) leaves the
    /// configuration as it is and puts the reason, naming the file, in `failure`; a missing
    /// file leaves `failure` as it is.
    static bool loadConfiguration(std::weak_ptr<Configuration> configuration, QString* failure = nullptr);

    /// Writes every setting into the settings file, which is replaced in one step; keys it
    /// does not write (the colour palette, keys of older versions) stay. False when the file
    /// could not be written or writing stopped on an error (for example a shortcut without
    /// a stored name); in that case the keys set before the error are still saved. The
    /// reason, naming the file, goes to `failure`.
    static bool saveConfiguration(std::weak_ptr<Configuration> configuration, QString* failure = nullptr);
};
