/*
 * Names tracks for display and carries a choice of visible tracks over when the song type changes.
 * The two functions are independent and keep no state. They number the third FM channel
 * differently: the naming works on channels of a sound source, where its operators are 2, 6, 7 and
 * 8, the conversion on track numbers, where they are 2 to 5.
 */
#include "gui/display_names/track_names.hpp"

QString getTrackName(SongType type, SoundSource source, int channel)
{
    switch (source) {
    case SoundSource::FM:
        if (type == SongType::STANDARD) return QString("FM%1").arg(channel + 1);
        if (type == SongType::FM3CH_EXPANDED) {
            // The operators of the third FM channel are not adjacent here; channels 0, 1, 3, 4 and
            // 5 keep their plain names, so channel 3 is "FM4".
            switch (channel) {
            case 2:
                return "FM3-OP1";
            case 6:
                return "FM3-OP2";
            case 7:
                return "FM3-OP3";
            case 8:
                return "FM3-OP4";
            default:
                return QString("FM%1").arg(channel + 1);
            }
        }
        return {};
    case SoundSource::SSG:
        return QString("SSG%1").arg(channel + 1);
    case SoundSource::RHYTHM:
        switch (channel) {
        case 0:
            return "Bass drum";
        case 1:
            return "Snare drum";
        case 2:
            return "Top cymbal";
        case 3:
            return "Hi-hat";
        case 4:
            return "Tom";
        case 5:
            return "Rim shot";
        default:
            return {};
        }
    case SoundSource::ADPCM:
        return "ADPCM";
    }
    return {};
}

std::vector<int> adaptVisibleTracks(const std::vector<int>& tracks, SongType from, SongType to)
{
    if (from == to) return tracks;
    // The third FM channel is track 2 in a standard song and tracks 2-5 in an expanded one.
    constexpr int operatorTracks = 3;
    std::vector<int> result;
    // Opening track 2 into four adds three entries, so one such track fits without a second
    // allocation.
    result.reserve(tracks.size() + operatorTracks);
    if (from == SongType::FM3CH_EXPANDED) {
        // Any visible operator track makes the whole channel visible, once: 0, 3, 5, 6 becomes 0,
        // 2, 3.
        bool fm3Written = false;
        for (int track : tracks) {
            if (track < 2) {
                result.push_back(track);
            } else if (track <= 5) {
                if (!fm3Written) result.push_back(2);
                fm3Written = true;
            } else {
                result.push_back(track - operatorTracks);
            }
        }
    } else {
        for (int track : tracks) {
            if (track < 2) {
                result.push_back(track);
            } else if (track == 2) {
                // All four operators become visible, even if fewer were before an earlier
                // conversion to standard: 0, 2, 3 becomes 0, 2, 3, 4, 5, 6.
                for (int op = 2; op <= 5; ++op)
                    result.push_back(op);
            } else {
                result.push_back(track + operatorTracks);
            }
        }
    }
    return result;
}
