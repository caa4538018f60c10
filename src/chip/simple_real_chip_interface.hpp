#pragma once

#include <cstdint>
#include <memory>

#include "chip/real_chip_entry.hpp"

/// A real YM2608 reached through a vendor library. This base stands for "no real
/// chip": it never connects and ignores every write, so the chip object can always
/// hold one.
class SimpleRealChipInterface
{
public:
    static constexpr int typeNone = 0;
    static constexpr int typeScci = 1;
    static constexpr int typeC86ctl = 2;

    SimpleRealChipInterface() = default;
    virtual ~SimpleRealChipInterface() = default;

    SimpleRealChipInterface(const SimpleRealChipInterface&) = delete;
    SimpleRealChipInterface& operator=(const SimpleRealChipInterface&) = delete;

    /// Takes the holder over and frees it. With an entry function, connects through
    /// it and reports whether a chip was found; without one, disconnects. The base
    /// always succeeds without connecting.
    virtual bool createInstance(std::unique_ptr<RealChipEntry> entry);
    virtual int getType() const { return typeNone; }
    virtual bool hasConnected() const { return false; }
    virtual void reset() {}
    /// `address` is 9 bits: bit 8 selects port 1.
    virtual void setRegister(std::uint32_t address, std::uint8_t value);
    virtual void setSSGVolume(double dB);
};
