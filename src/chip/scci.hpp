#pragma once

#include "chip/scci_api.hpp"
#include "chip/simple_real_chip_interface.hpp"

/// A YM2608 lent by the SCCI library. The SSG level does not reach an SCCI chip.
class Scci final : public SimpleRealChipInterface
{
public:
    static constexpr std::uint32_t chipClock = 7987200;

    Scci() = default;
    ~Scci() override;

    bool createInstance(std::unique_ptr<RealChipEntry> entry) override;
    int getType() const override { return typeScci; }
    bool hasConnected() const override { return manager != nullptr; }
    void reset() override;
    void setRegister(std::uint32_t address, std::uint8_t value) override;

private:
    ScciSoundInterfaceManager* manager = nullptr;
    ScciSoundChip* chip = nullptr;

    void disconnect();
};
