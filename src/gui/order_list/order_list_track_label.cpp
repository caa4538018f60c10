/*
 * Chooses the label by sound source and then by the channel within it, with an empty string for
 * whatever matches neither.
 */
#include "gui/order_list/order_list_track_label.hpp"

#include <QStringList>

QString orderListTrackLabel(SongType type, const TrackDescriptor& track)
{
    const int channel = track.channelInSource;
    switch (track.source) {
    case SoundSource::FM:
        if (type == SongType::FM3CH_EXPANDED) {
            // The operators of the third channel: OP1 on channel 2, OP2 to OP4 on 6 to 8.
            if (channel == 2) return QStringLiteral("OP1");
            // Subtracting 4 turns channels 6 to 8 into 2 to 4; channels 0, 1 and 3 to 5 go on to
            // the plain FM labels.
            if (channel >= 6 && channel <= 8) return QStringLiteral("OP%1").arg(channel - 4);
        }
        return channel >= 0 && channel < 6 ? QStringLiteral("FM%1").arg(channel + 1) : QString();
    case SoundSource::SSG:
        return channel >= 0 && channel < 3 ? QStringLiteral("SG%1").arg(channel + 1) : QString();
    case SoundSource::RHYTHM: {
        // The position in the list is the channel number, so the order matters.
        static const QStringList drums{"BD", "SD", "TOP", "HH", "TOM", "RIM"};
        return channel >= 0 && channel < drums.size() ? drums[channel] : QString();
    }
    case SoundSource::ADPCM:
        return channel == 0 ? QStringLiteral("AP") : QString();
    }
    return QString();
}
