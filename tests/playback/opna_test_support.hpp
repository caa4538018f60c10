#pragma once

// A real chip object over a model that records every register write, so that the
// controller's register traces can be checked write by write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "chip/linear_resampler.hpp"
#include "chip/opna.hpp"
#include "chip/ym2608_interface.hpp"
#include "instrument/instruments_manager.hpp"
#include "playback/opna_controller.hpp"

namespace opna_test
{
constexpr int chipClock = 7987200;
constexpr int fmRate = chipClock / 144;
constexpr std::uint64_t dramSize = 0x40000;

struct Write
{
    std::uint32_t address;
    int value;

    bool operator==(const Write& other) const { return address == other.address && value == other.value; }
};

inline std::ostream& operator<<(std::ostream& out, const Write& write)
{
    return out << std::hex << "{0x" << write.address << ", 0x" << write.value << "}" << std::dec;
}

using Writes = std::vector<Write>;

/// The writes the recording model saw. The chip sends what the controller queues with
/// its next mix (or tick outside a stream); a test that reads right after a call
/// wants what the call wrote, so every read first sends what the chip still queues.
class RecordedWrites : public Writes
{
public:
    /// Set by makeRecordingChip while the chip lives.
    std::function<void()> sendQueued;

    iterator begin()
    {
        send();
        return Writes::begin();
    }
    const_iterator begin() const
    {
        send();
        return Writes::begin();
    }
    // Sends as begin does: whichever of the two a caller takes first sends everything.
    iterator end()
    {
        send();
        return Writes::end();
    }
    const_iterator end() const
    {
        send();
        return Writes::end();
    }
    size_type size() const
    {
        send();
        return Writes::size();
    }
    bool empty() const
    {
        send();
        return Writes::empty();
    }
    const Write& front() const
    {
        send();
        return Writes::front();
    }
    const Write& back() const
    {
        send();
        return Writes::back();
    }
    /// Forgets what was written so far, queued writes included.
    void clear()
    {
        send();
        Writes::clear();
    }
    /// Every write so far.
    const Writes& all() const
    {
        send();
        return *this;
    }
    /// Every write so far, which are forgotten here.
    Writes takeAll()
    {
        send();
        Writes taken;
        taken.swap(*this);
        return taken;
    }

private:
    void send() const
    {
        if (sendQueued) sendQueued();
    }
};

/// What the recording model saw, and what it renders; shared with the test since
/// the chip owns the model.
struct ModelProbe
{
    RecordedWrites writes;
    int resets = 0;
    /// Left FM samples rendered count up from here (the right ones are negated);
    /// SSG renders silence.
    std::int32_t nextFMSample = 0;

    /// The resets so far, the queued ones included.
    int resetCount()
    {
        writes.all();
        return resets;
    }
};

class RecordingYm2608 final : public chip::Ym2608Interface
{
public:
    explicit RecordingYm2608(std::shared_ptr<ModelProbe> newProbe) : probe(std::move(newProbe)) {}
    // Goes with its chip: the probe's reads no longer reach it.
    ~RecordingYm2608() override { probe->writes.sendQueued = nullptr; }

    int start(int clock, int& ssgRate, int) override
    {
        ssgRate = clock / 32;
        return clock / 144;
    }
    void stop() override {}
    void reset() override { ++probe->resets; }
    void writeAddressPort0(std::uint8_t address) override { latched = address; }
    void writeAddressPort1(std::uint8_t address) override { latched = 0x100u | address; }
    void writeDataPort0(std::uint8_t value) override { probe->writes.push_back({latched, value}); }
    void writeDataPort1(std::uint8_t value) override { probe->writes.push_back({latched, value}); }
    int readData() override { return 0; }
    void mixFM(std::int32_t* left, std::int32_t* right, int n) override
    {
        for (int i = 0; i < n; ++i) {
            left[i] = probe->nextFMSample++;
            right[i] = -left[i];
        }
    }
    void mixSSG(std::int32_t* left, std::int32_t* right, int n) override
    {
        std::fill_n(left, n, 0);
        std::fill_n(right, n, 0);
    }

private:
    std::shared_ptr<ModelProbe> probe;
    std::uint32_t latched = 0;
};

/// A chip over a recording model whose reads of the probe first send what the chip
/// queues.
inline std::unique_ptr<chip::OPNA> makeRecordingChip(std::shared_ptr<ModelProbe> probe, int rate = fmRate,
                                                     std::uint64_t duration = 40)
{
    auto chip = std::make_unique<chip::OPNA>(std::make_unique<RecordingYm2608>(probe), chipClock, rate, duration,
                                             dramSize, std::make_unique<chip::LinearResampler>(),
                                             std::make_unique<chip::LinearResampler>());
    probe->writes.sendQueued = [sender = chip.get()] { sender->flushQueuedRegisters(); };
    return chip;
}

/// A controller whose chip records its writes. The output rate is the FM rate, so
/// FM samples reach the output unresampled, and the levels pass them unscaled.
struct RecordedController
{
    std::shared_ptr<ModelProbe> probe = std::make_shared<ModelProbe>();
    std::unique_ptr<OPNAController> controller;

    explicit RecordedController(SongType mode = SongType::STANDARD)
    {
        controller = std::make_unique<OPNAController>(makeRecordingChip(probe));
        controller->setMasterVolume(100);
        controller->setMasterVolumeFM(7.5);
        controller->setMasterVolumeSSG(7.5);
        if (mode != SongType::STANDARD) controller->setMode(mode);
        probe->writes.clear();
    }

    OPNAController* operator->() { return controller.get(); }

    /// The writes since the last call.
    Writes take() { return probe->writes.takeAll(); }

    /// The writes since the last call to one register (or, with `last`, a range).
    Writes takeOf(std::uint32_t first, std::uint32_t last = 0)
    {
        if (last == 0) last = first;
        Writes selected;
        for (const Write& write : take())
            if (write.address >= first && write.address <= last) selected.push_back(write);
        return selected;
    }
};

/// An instruments manager with helpers that make instruments of each kind.
struct Instruments
{
    std::shared_ptr<InstrumentsManager> manager = std::make_shared<InstrumentsManager>(true);

    template <class Kind>
    std::shared_ptr<Kind> make(int number, InstrumentType type)
    {
        manager->createInstrument(number, type, "");
        return std::dynamic_pointer_cast<Kind>(manager->getInstrumentSharedPtr(number));
    }
    std::shared_ptr<InstrumentFM> fm(int number) { return make<InstrumentFM>(number, InstrumentType::FM); }
    std::shared_ptr<InstrumentSSG> ssg(int number) { return make<InstrumentSSG>(number, InstrumentType::SSG); }
    std::shared_ptr<InstrumentADPCM> adpcm(int number) { return make<InstrumentADPCM>(number, InstrumentType::ADPCM); }
    std::shared_ptr<InstrumentDrumkit> drumkit(int number)
    {
        return make<InstrumentDrumkit>(number, InstrumentType::DRUMKIT);
    }
};

inline NotePitch note(int octave, int semitone, int fine = 0)
{
    NotePitch pitch;
    pitch.octave = octave;
    pitch.note = semitone;
    pitch.fine = fine;
    return pitch;
}
inline double rms(const std::vector<double>& signal)
{
    double sum = 0.0;
    for (double v : signal)
        sum += v * v;
    return std::sqrt(sum / static_cast<double>(signal.size()));
}

/// Fundamental frequency (Hz at `rate` frames a second) from the rising crossings of the mean, each placed by
/// linear interpolation between samples.
inline double measuredFrequency(std::vector<double> signal, double rate)
{
    double mean = 0.0;
    for (double v : signal)
        mean += v;
    mean /= static_cast<double>(signal.size());
    for (double& v : signal)
        v -= mean;

    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < signal.size(); ++i) {
        if (signal[i - 1] < 0.0 && signal[i] >= 0.0) {
            const double t = static_cast<double>(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (first < 0.0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) / (last - first) * rate;
}

}  // namespace opna_test
