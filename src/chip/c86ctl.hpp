#pragma once

#include "chip/c86ctl_api.hpp"
#include "chip/simple_real_chip_interface.hpp"

/// A YM2608 module reached through the C86CTL library: the first chip whose module
/// is a YM2608 board.
class C86ctl final : public SimpleRealChipInterface
{
public:
    C86ctl() = default;
    ~C86ctl() override;

    bool createInstance(std::unique_ptr<RealChipEntry> entry) override;
    int getType() const override { return typeC86ctl; }
    bool hasConnected() const override { return base != nullptr; }
    void reset() override;
    void setRegister(std::uint32_t address, std::uint8_t value) override;
    /// The board's SSG level: 0 dB is 59, -3 dB 38, clamped to 0 to 255.
    void setSSGVolume(double dB) override;

    /// The board level sent for a level in dB.
    static std::uint8_t ssgVolumeLevel(double dB);

private:
    // Held together: when `base` is held, so are `chip` and `module`.
    C86ctlBase* base = nullptr;
    C86ctlRealChip* chip = nullptr;
    C86ctlModule* module = nullptr;

    bool connect(C86ctlEntryFunction entryFunction);
    void disconnect();
};
