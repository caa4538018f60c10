#pragma once

/// The target flags of a VGM or S98 export and what such a target can play of a
/// module. The low four bits name the FM chip, bit 4 or 5 a separate SSG chip.
class ExportTarget
{
public:
    static constexpr int ym2608 = 0x01;
    static constexpr int ym2612 = 0x02;
    static constexpr int ym2203 = 0x04;
    static constexpr int ym2610b = 0x08;  ///< VGM only
    static constexpr int noFm = 0x00;
    static constexpr int fmMask = 0x0F;
    static constexpr int ay8910Ssg = 0x10;
    static constexpr int ym2149Ssg = 0x20;
    static constexpr int internalSsg = 0x00;
    static constexpr int ssgMask = 0x30;

    explicit ExportTarget(int flags) : flags(flags) {}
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
