#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "chip/chip.hpp"
#include "chip/real_chip_entry.hpp"
#include "chip/register_write_queue.hpp"
#include "chip/simple_real_chip_interface.hpp"
#include "chip/ym2608_interface.hpp"

namespace chip
{
/// The YM2608: register writes go to a software model (or, while an export runs, to a
/// register-write logger instead) and to the real chip when one is connected. The
/// model's FM/rhythm/ADPCM output (clock / 144) and SSG output (clock / 32) are
/// brought to the output rate and mixed with their levels into 16-bit stereo.
class OPNA final : public Chip
{
public:
    static constexpr int emulatorBlock = 0;       // writes at once, one update per block
    static constexpr int emulatorSampleStep = 1;  // writes queued, stepped sample by sample

    /// Makes the model of the given kind; an unknown kind is reported on standard
    /// error and the default one is used.
    OPNA(int emulatorKind, int newClock, int newRate, std::uint64_t newMaxDuration, std::uint64_t newDramSize,
         std::unique_ptr<AbstractResampler> newResamplerFM, std::unique_ptr<AbstractResampler> newResamplerSSG,
         std::shared_ptr<AbstractRegisterWriteLogger> newLogger = nullptr);
    /// Runs over a model made by the caller.
    OPNA(std::unique_ptr<Ym2608Interface> model, int newClock, int newRate, std::uint64_t newMaxDuration,
         std::uint64_t newDramSize, std::unique_ptr<AbstractResampler> newResamplerFM,
         std::unique_ptr<AbstractResampler> newResamplerSSG,
         std::shared_ptr<AbstractRegisterWriteLogger> newLogger = nullptr);
    ~OPNA() override;

    /// At once, under the lock, after the writes still queued.
    void reset() override;
    /// At once, under the lock, after the writes still queued.
    void setRegister(std::uint32_t address, std::uint8_t value) override;
    /// Queues the write without taking the lock (one thread at a time may queue; the
    /// controller queues under the playback lock). Queued writes reach the model, the
    /// logger and the real chip in order, with the next mix, sendQueuedRegisters,
    /// flushQueuedRegisters, reset or direct write. A full queue is sent at once,
    /// waiting for the lock.
    void queueRegister(std::uint32_t address, std::uint8_t value);
    /// A reset queued as a write is: it happens in its place among them.
    void queueReset();
    /// Sends the queued writes when the lock is free; false, leaving them for whoever
    /// takes the lock next, when another thread holds it.
    bool sendQueuedRegisters();
    /// Sends the queued writes, waiting for the lock.
    void flushQueuedRegisters();
    /// Writes queued before reach the logger (or the model) they were made for.
    void setRegisterWriteLogger(std::shared_ptr<AbstractRegisterWriteLogger> writeLogger);
    /// Latches the address on its port and reads the data register of port 0.
    int getRegister(std::uint32_t address) override;
    /// Sends what is queued, then renders. Never waits: while another thread holds the
    /// lock (a rate change, a full queue sent at once) the frames are silence and the
    /// queue waits for the next mix.
    void mix(std::int16_t* stream, std::size_t nSamples) override;

    /// Which parts of the model reach the mix (Ym2608Interface::setOutputMask); the
    /// rest keep running unheard. A real chip plays everything.
    void setOutputMask(std::uint32_t mask);

    /// Levels in dB, without the lock; one whose gain is not finite (NaN, huge) is
    /// refused.
    void setVolumeFM(double dB);
    /// Also sets the SSG level of a connected real chip (under the lock: the stream is
    /// stopped while a real chip plays).
    void setVolumeSSG(double dB);

    std::uint64_t getDRAMSize() const { return dramSize; }

    /// Makes the real-chip interface of the kind (SimpleRealChipInterface::TYPE_*,
    /// anything else none) and connects it through the entry; returns what the
    /// interface's connection returns. An interface of the same kind is reused.
    bool connectToRealChip(int kind, std::unique_ptr<RealChipEntry> entry);
    /// Both on the thread that connects (the GUI thread), which alone replaces the
    /// interface: no lock.
    int getRealChipType() const;
    bool hasConnectedToRealChip() const;

private:
    std::unique_ptr<Ym2608Interface> emulator;
    std::uint64_t dramSize;
    std::unique_ptr<SimpleRealChipInterface> realChip;
    // The model could be made (its FM rate is not 0): otherwise it is left alone and
    // renders silence.
    bool hasModel;
    RegisterWriteQueue queue;

    void start();
    /// All three with the lock held.
    void sendQueued();
    void route(std::uint32_t address, std::uint8_t value);
    void resetNow();
    /// The longest piece one render may be, so that no count overruns a buffer.
    std::size_t framesPerPiece() const;
    void mixPiece(std::int16_t* stream, std::size_t frames);
    /// Renders `frames` output frames of one part and gives back where they are.
    AbstractResampler::ConstChannels renderPart(bool fmPart, std::size_t frames);
};
}  // namespace chip
