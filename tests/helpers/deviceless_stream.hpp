#pragma once

// An audio stream without a device: whoever calls generate plays its audio thread, as
// a device's callback thread would.

#include "audio/audio_stream.hpp"

class DevicelessStream : public AudioStream
{
public:
    void shutdown() override {}
    QStringList getAvailableBackends() const override { return {}; }
    QString getCurrentBackend() const override { return {}; }
    QStringList getAvailableDevices() const override { return {}; }
    QStringList getAvailableDevices(const QString&) const override { return {}; }
    QString getDefaultOutputDevice() const override { return {}; }
    QString getDefaultOutputDevice(const QString&) const override { return {}; }
};
