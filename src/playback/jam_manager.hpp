#pragma once

#include <deque>
#include <unordered_map>
#include <vector>
#include "model/sound_source.hpp"
#include "playback/jam_key_info.hpp"
#include "playback/note_pitch.hpp"
#include "playback/jam_key.hpp"

/// Spreads the jam notes held at once over the channels of a sound source (FM,
/// SSG, ADPCM; rhythm keys go straight to their drums). A new key takes the next
/// free channel; a key pressed again re-keys its own channel; a key beyond the free
/// channels takes the channel of the oldest sounding key of its source, which the
/// caller keys off first. In monophonic mode each source has a single "free"
/// token, and notes play on the channel the caller names (the cursor's track).
///
/// No two sounding keys ever share a channel, also across a reset: keys held while
/// the mode changes keep their channels, and only the others are handed out.
///
/// GUI thread only; the caller drives the YM2608 controller on the channels given
/// back, under the song player's lock.
class JamManager
{
public:
    JamManager();

    bool isJamMode() const { return jamMode; }
    void setJamMode(bool enabled) { jamMode = enabled; }
    bool isPolyphonic() const { return polyphonic; }
    /// Call reset() after changing it.
    void setPolyphonic(bool enabled) { polyphonic = enabled; }

    /// Rebuilds the free channels for the current mode; the sounding keys stay.
    void reset();

    /// Element 0 is the key to key on, with its channel; element 1, when present,
    /// is a sounding key of the same source to key off first. A source other than
    /// FM, SSG and ADPCM throws std::out_of_range.
    std::vector<JamKeyInfo> keyOn(JamKey key, int channel, SoundSource source, int keyNumber);
    /// The released key with its channel and source, or a record with channel -1
    /// when no such key sounds.
    JamKeyInfo keyOff(JamKey key, int keyNumber);

private:
    bool jamMode;
    bool polyphonic;
    std::vector<JamKeyInfo> keyOnTable;  // oldest first
    std::unordered_map<SoundSource, std::deque<int>> freeChannels;

    bool isSounding(SoundSource source, int channel) const;
    bool hasSoundingKeyOf(SoundSource source) const;
    /// The oldest sounding key of the source, preferring one on `channel` in
    /// monophonic mode, where the new key will play there.
    std::vector<JamKeyInfo>::iterator takeOverTarget(SoundSource source, int channel);
    std::vector<JamKeyInfo> replace(std::vector<JamKeyInfo>::iterator old, JamKeyInfo next);
};

/// The note of a computer-keyboard jam key in the octave: the upper row starts one
/// octave above the lower one. Marked for normalising, since the top keys may pass
/// the highest octave. A key outside LowC to HighHighD throws std::invalid_argument
/// "invalid jam key".
NotePitch jamKeyToNote(int octave, JamKey key);
/// A MIDI key plays its own note number; other keys as jamKeyToNote.
NotePitch jamKeyInfoToNote(const JamKeyInfo& info, int octave);
