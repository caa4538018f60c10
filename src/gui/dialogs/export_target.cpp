/*
 * Derives what a target can play from its flags.
 */
#include "gui/dialogs/export_target.hpp"

int ExportTarget::fmChannelCount() const
{
    switch (flags & fmMask) {
    case noFm:
        return 0;
    case ym2203:
        return 3;
    default:
        return 6;
    }
}

bool ExportTarget::supportsSsg() const
{
    // A chip without its own SSG, such as the YM2612, depends on the separate SSG bits tested
    // last.
    const int fm = flags & fmMask;
    if (fm == ym2608 || fm == ym2203 || fm == ym2610b) return true;
    return (flags & ssgMask) != 0;
}

bool ExportTarget::supportsRhythm() const { return (flags & fmMask) == ym2608; }

bool ExportTarget::supportsAdpcm() const { return (flags & fmMask) == ym2608; }
