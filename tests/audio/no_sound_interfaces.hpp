#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <unistd.h>

#include "audio/audio_stream_rtaudio.hpp"
#include "audio/scoped_environment.hpp"

/// For its lifetime, points JACK and PulseAudio at servers that do not exist, so that no
/// interface has a device unless the machine has a sound card; and tells what the audio
/// stream then says of each interface it tries.
class NoSoundInterfaces
{
public:
    explicit NoSoundInterfaces(const std::string& scratchFolder)
        : noJack("JACK_DEFAULT_SERVER", absentJackServer()),
          noPulse("PULSE_SERVER", "unix:" + scratchFolder + "/no-pulse-server")
    {
        static const std::map<QString, QString> reasonOf = {
            {"Jack", "no server running"}, {"Pulse", "no server"}, {"ALSA", "no sound card"}, {"OSS", "no sound card"}};
        AudioStreamRtAudio probe;
        for (const QString& backend : probe.getAvailableBackends()) {
            if (!probe.getAvailableDevices(backend).isEmpty()) withDevice = backend;
            const auto reason = reasonOf.find(backend);
            reasons.append(backend + ": " +
                           (reason != reasonOf.end() ? reason->second : "(an interface unknown here)"));
        }
    }

    /// A JACK server name that no server runs under.
    static std::string absentJackServer() { return "hq-no-such-server-" + std::to_string(::getpid()); }

    /// An interface that has a device all the same (a sound card on this machine), or empty.
    const QString& interfaceWithADevice() const { return withDevice; }
    /// "Jack: no server running; Pulse: no server; ALSA: no sound card", in the stream's order.
    QString expectedReasons() const { return reasons.join("; "); }

private:
    ScopedEnvironment noJack;
    ScopedEnvironment noPulse;
    QString withDevice;
    QStringList reasons;
};
