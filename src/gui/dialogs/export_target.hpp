#pragma once

#include "chip/abstract_register_write_logger.hpp"

/// The target flags of a VGM or S98 export and what such a target can play of a
/// module. The low four bits name the FM chip, bit 4 or 5 a separate SSG chip.
class ExportTarget
{
public:
    using Logger = chip::AbstractRegisterWriteLogger;
    static constexpr int ym2608 = Logger::fmYm2608;
    static constexpr int ym2612 = Logger::fmYm2612;
    static constexpr int ym2203 = Logger::fmYm2203;
    static constexpr int ym2610b = Logger::fmYm2610b;  ///< VGM only
    static constexpr int noFm = Logger::fmNone;
    static constexpr int fmMask = Logger::fmChips;
    static constexpr int ay8910Ssg = Logger::ssgAy8910;
    static constexpr int ym2149Ssg = Logger::ssgYm2149;
    static constexpr int internalSsg = 0;
    static constexpr int ssgMask = ay8910Ssg | ym2149Ssg;

    explicit ExportTarget(int newFlags) : flags(newFlags) {}
    int getFlags() const { return flags; }

    /// 6, or 3 on a YM2203, or 0 without an FM chip.
    int fmChannelCount() const;
    /// The FM chip's own SSG (YM2608, YM2203, YM2610B) or a separate SSG chip.
    bool supportsSsg() const;
    bool supportsRhythm() const;
    bool supportsAdpcm() const;

private:
    int flags;
};
