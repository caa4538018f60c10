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

    /// Fills the configuration from the settings file. Keys the file lacks keep the present
    /// values; values the program cannot run with (a zero sample rate, an unknown emulator,
    /// ...) take their defaults. Keys of older versions are carried over and removed from
    /// the file. Returns true when the file was read. Otherwise:
    /// - no settings file (the first launch): false; nothing changes, `failure` neither;
    /// - a file that cannot be opened or copied whole into the temporary folder, or a
    ///   damaged one that cannot be kept beside itself: false; the configuration is left as
    ///   it is and `failure` names the file and the reason;
    /// - an exception while the keys are read: false; the fields read before it keep their
    ///   new values and `failure` gets its text.
    /// A damaged file (see SettingsFileTransaction) is read as far as it is readable and
    /// counts as read: it is kept beside itself, the settings it still held replace it in a
    /// clean form, and `damage` says so, naming both files.
    static bool loadConfiguration(std::weak_ptr<Configuration> configuration, QString* failure = nullptr,
                                  QString* damage = nullptr);

    /// Writes every setting into the settings file, which is replaced in one step; keys it
    /// does not write (the colour palette, keys of older versions) stay. False when the file
    /// could not be written or writing stopped on an error (for example a shortcut without
    /// a stored name); in that case the keys set before the error are still saved. The
    /// reason, naming the file, goes to `failure`.
    static bool saveConfiguration(std::weak_ptr<Configuration> configuration, QString* failure = nullptr);
};
