#include "playback/jam_manager.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace
{
struct SourceChannels
{
    SoundSource source;
    int count;
};

// FM always gets six: jam notes use the hardware channels, also in songs whose
// third channel is split into operator tracks.
constexpr std::array<SourceChannels, 3> jamSources = {{
    {SoundSource::FM, 6},
    {SoundSource::SSG, 3},
    {SoundSource::ADPCM, 1},
}};

int channelCountOf(SoundSource source)
{
    for (const SourceChannels& entry : jamSources)
        if (entry.source == source) return entry.count;
    return 0;
}
}  // namespace

JamManager::JamManager() : jamMode(true), polyphonic(true) { reset(); }

bool JamManager::isSounding(SoundSource source, int channel) const
{
    return std::any_of(keyOnTable.begin(), keyOnTable.end(), [&](const JamKeyInfo& info) {
        return info.source == source && info.channelInSource == channel;
    });
}

bool JamManager::hasSoundingKeyOf(SoundSource source) const
{
    return std::any_of(keyOnTable.begin(), keyOnTable.end(),
                       [source](const JamKeyInfo& info) { return info.source == source; });
}

void JamManager::reset()
{
    for (const SourceChannels& entry : jamSources) {
        std::deque<int>& queue = freeChannels[entry.source];
        if (polyphonic) {
            // Channels of keys still held are not free: handing them out would put
            // two keys on one channel, and the older one's release would silence
            // the newer note.
            queue.clear();
            for (int channel = 0; channel < entry.count; ++channel)
                if (!isSounding(entry.source, channel)) queue.push_back(channel);
        } else {
            // One token of "free" per source; a key still held keeps it.
            const int token = queue.empty() ? 0 : queue.front();
            queue.clear();
            if (!hasSoundingKeyOf(entry.source)) queue.push_back(token);
        }
    }
}

std::vector<JamKeyInfo>::iterator JamManager::takeOverTarget(SoundSource source, int channel)
{
    if (!polyphonic) {
        const auto onChannel = std::find_if(keyOnTable.begin(), keyOnTable.end(), [&](const JamKeyInfo& info) {
            return info.source == source && info.channelInSource == channel;
        });
        if (onChannel != keyOnTable.end()) return onChannel;
    }
    return std::find_if(keyOnTable.begin(), keyOnTable.end(),
                        [source](const JamKeyInfo& info) { return info.source == source; });
}

std::vector<JamKeyInfo> JamManager::replace(std::vector<JamKeyInfo>::iterator old, JamKeyInfo next)
{
    std::vector<JamKeyInfo> result{next, *old};
    keyOnTable.erase(old);
    keyOnTable.push_back(next);
    return result;
}

std::vector<JamKeyInfo> JamManager::keyOn(JamKey key, int channel, SoundSource source, int keyNumber)
{
    JamKeyInfo next{key, channel, source, keyNumber};
    std::deque<int>& queue = freeChannels.at(source);

    // A keyboard key pressed again re-keys its own channel, also when every channel
    // is taken (taking the oldest key's channel instead would leave the first press
    // sounding after the release). MIDI keys are told apart by their note only when
    // released, so each press takes a channel of its own.
    if (key != JamKey::MIDI_KEY) {
        const auto same = std::find_if(keyOnTable.begin(), keyOnTable.end(), [&](const JamKeyInfo& info) {
            return info.key == key && info.source == source;
        });
        if (same != keyOnTable.end()) {
            if (polyphonic) next.channelInSource = same->channelInSource;
            return replace(same, next);
        }
    }

    if (queue.empty()) {
        const auto oldest = takeOverTarget(source, channel);
        if (oldest != keyOnTable.end()) {
            if (polyphonic) next.channelInSource = oldest->channelInSource;
            return replace(oldest, next);
        }
    } else {
        if (polyphonic) next.channelInSource = queue.front();
        queue.pop_front();
    }
    keyOnTable.push_back(next);
    return {next};
}

JamKeyInfo JamManager::keyOff(JamKey key, int keyNumber)
{
    const auto found = std::find_if(keyOnTable.begin(), keyOnTable.end(), [&](const JamKeyInfo& info) {
        return key == JamKey::MIDI_KEY ? info.key == JamKey::MIDI_KEY && info.keyNumber == keyNumber : info.key == key;
    });
    if (found == keyOnTable.end()) return JamKeyInfo{key, -1, SoundSource::FM, keyNumber};

    const JamKeyInfo released{key, found->channelInSource, found->source, found->keyNumber};
    keyOnTable.erase(found);

    // The channel just released is the next one given out. A channel a key took in
    // monophonic mode (the cursor's track) joins the polyphonic queue only when it
    // is one of the source's jam channels and is not there yet.
    std::deque<int>& queue = freeChannels.at(released.source);
    const int channel = released.channelInSource;
    if (polyphonic) {
        const bool isJamChannel = channel >= 0 && channel < channelCountOf(released.source);
        if (isJamChannel && std::find(queue.begin(), queue.end(), channel) == queue.end() &&
            !isSounding(released.source, channel))
            queue.push_front(channel);
    } else if (queue.empty() && !hasSoundingKeyOf(released.source)) {
        queue.push_front(channel);
    }
    return released;
}

NotePitch jamKeyToNote(int octave, JamKey key)
{
    const int k = static_cast<int>(key);
    if (k < 0 || k >= keyboardJamKeyCount) throw std::invalid_argument("invalid jam key");

    // Lower row: LowC to LowHighD (an octave and three notes); upper row: HighC to
    // HighHighD, starting one octave higher.
    NotePitch pitch;
    if (k <= 11) {
        pitch.octave = octave;
        pitch.note = k;
    } else if (k <= 14) {
        pitch.octave = octave + 1;
        pitch.note = k - 12;
    } else if (k <= 26) {
        pitch.octave = octave + 1;
        pitch.note = k - 15;
    } else {
        pitch.octave = octave + 2;
        pitch.note = k - 27;
    }
    pitch.fine = 0;
    pitch.needsNormalizing = true;
    return pitch;
}

NotePitch jamKeyInfoToNote(const JamKeyInfo& info, int octave)
{
    if (info.key == JamKey::MIDI_KEY) return noteNumberToNote(info.keyNumber);
    return jamKeyToNote(octave, info.key);
}
