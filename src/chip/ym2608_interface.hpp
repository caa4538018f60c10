#pragma once

#include <cstdint>

namespace chip
{
/// The seam between the chip object and a software model of the YM2608.
///
/// A model renders FM, rhythm and ADPCM-B output at clock / 144 and SSG output at
/// clock / 32, and keeps an ADPCM-B memory of the size given at start. Writes go
/// through the chip's four bus lines: address and data of port 0, address and data
/// of port 1.
class Ym2608Interface
{
public:
    virtual ~Ym2608Interface() = default;

    /// Makes the model. Writes the SSG rate (clock / 32) to `ssgRate` before anything
    /// can fail; returns the FM rate (clock / 144), or 0 when the model could not be made.
    virtual int start(int clock, int& ssgRate, int dramSize) = 0;
    /// Releases the model.
    virtual void stop() = 0;
    /// Resets the model to its power-on state (the ADPCM memory keeps its contents).
    virtual void reset() = 0;

    virtual void writeAddressPort0(std::uint8_t address) = 0;
    virtual void writeAddressPort1(std::uint8_t address) = 0;
    virtual void writeDataPort0(std::uint8_t value) = 0;
    virtual void writeDataPort1(std::uint8_t value) = 0;
    /// Reads the data register of port 0 at the address last latched.
    virtual int readData() = 0;

    /// Renders n samples of FM, rhythm and ADPCM-B at the FM rate.
    virtual void mixFM(std::int32_t* left, std::int32_t* right, int n) = 0;
    /// Renders n samples of SSG at the SSG rate.
    virtual void mixSSG(std::int32_t* left, std::int32_t* right, int n) = 0;

    /// Every part heard: FM channels 1-6 (bits 0-5), SSG A-C (6-8), the rhythm voices
    /// BD, SD, TOP, HH, TOM, RIM (9-14), ADPCM-B (15).
    static constexpr std::uint32_t allOutputs = 0xFFFF;
    /// Silences the parts whose bits are clear at the output; they go on running, so
    /// the others sound as in the full mix. A model without the means ignores it.
    virtual void setOutputMask(std::uint32_t mask) { static_cast<void>(mask); }
};
}  // namespace chip
