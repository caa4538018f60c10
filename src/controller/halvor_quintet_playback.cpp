// Playback, follow mode, the row marker, jam notes and track muting.

#include "controller/halvor_quintet.hpp"

#include <algorithm>
#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"
#include "model/song.hpp"
#include "model/sound_source.hpp"
#include "playback/jam_manager.hpp"
#include "playback/note_pitch.hpp"
#include "playback/opna_controller.hpp"
#include "playback/song_player.hpp"
#include "playback/tick_counter.hpp"

namespace
{
// FM channel 2, counted from 0, which fmChannelGroup expands to four channels in a FM3CH_EXPANDED
// song.
constexpr int splitFMChannel = 2;
// stepVolumeLimit gives the first value past the range, so the loudest usable step volume is one
// below it. The jam code clamps currentVolume to these maxima.
constexpr int maxVolumeFM = stepVolumeLimit(SoundSource::FM) - 1;
constexpr int maxVolumeSSG = stepVolumeLimit(SoundSource::SSG) - 1;
constexpr int maxVolumeRhythm = stepVolumeLimit(SoundSource::RHYTHM) - 1;

// Brings octave, note and fine back into their regular ranges through normalizeNote, so that key
// numbers and jam notes are built from the same form.
NotePitch normalized(const NotePitch& pitch) { return normalizeNote(pitch.octave, pitch.note, pitch.fine); }
}  // namespace

// ---- Playback ----

// Every start runs under one hold of the playback lock together with its mutes, so no
// tick between them can key on a muted track.
void HalvorQuintet::finishStart()
{
    // While a song runs, jam notes keep to the cursor track's channel. stopPlayback and
    // toggleJamMode turn polyphony back on.
    jamManager->setPolyphonic(false);
    jamManager->reset();
    sendStoredMuteStatesLocked();
}

// The caller must hold the playback lock. Cleared bits are sent as well as set ones, so the chip
// ends up matching muteState whatever it held before.
void HalvorQuintet::sendStoredMuteStatesLocked()
{
    for (const auto& [source, bits] : muteState)
        for (std::size_t channel = 0; channel < bits.size(); ++channel)
            opnaController->setMuteState(source, static_cast<int>(channel), bits[channel]);
}

// The caller must hold the playback lock. Only the chip is changed: muteState keeps its bits, and
// sendStoredMuteStatesLocked can restore them.
void HalvorQuintet::unmuteAllChannelsLocked()
{
    for (const auto& [source, bits] : muteState)
        for (std::size_t channel = 0; channel < bits.size(); ++channel)
            opnaController->setMuteState(source, static_cast<int>(channel), false);
}

void HalvorQuintet::playSong()
{
    {
        auto lock = songPlayer->lockPlayback();
        songPlayer->playSongLocked(currentOrder);
        finishStart();
    }
    // Playback begins at the top of the current order, so a following cursor goes to step 0 and
    // currentOrder already fits.
    if (followPlay) currentStep = 0;
}

void HalvorQuintet::playFromStart()
{
    {
        auto lock = songPlayer->lockPlayback();
        songPlayer->playFromStartLocked();
        finishStart();
    }
    // The start ignores the cursor, so here the order has to be moved as well as the step.
    if (followPlay) {
        currentOrder = 0;
        currentStep = 0;
    }
}

void HalvorQuintet::playPattern()
{
    {
        auto lock = songPlayer->lockPlayback();
        songPlayer->playPatternLocked(currentOrder);
        finishStart();
    }
    if (followPlay) currentStep = 0;
}

// Starts at the cursor's own order and step, which is why followPlay needs no cursor change here,
// unlike in the other starts.
void HalvorQuintet::playFromCursor()
{
    {
        auto lock = songPlayer->lockPlayback();
        songPlayer->playFromPositionLocked(currentOrder, currentStep);
        finishStart();
    }
}

// Returns false and starts nothing when no marker is set or it no longer fits the song, for
// instance after orders were deleted or a pattern was shortened. The cursor stays where it is.
bool HalvorQuintet::playFromMarker()
{
    const Song& song = currentSong();
    // An unset marker is -1 and fails here. The order must be checked before the step, because the
    // next test looks up the pattern size by this order.
    if (markerOrder < 0 || static_cast<std::size_t>(markerOrder) >= song.getOrderSize()) return false;
    if (markerStep < 0 || static_cast<std::size_t>(markerStep) >= song.getPatternSizeFromOrder(markerOrder))
        return false;
    auto lock = songPlayer->lockPlayback();
    songPlayer->playFromPositionLocked(markerOrder, markerStep);
    finishStart();
    return true;
}

// Sends the mutes under the same lock as the start, but leaves the jam manager alone, so polyphony
// and held jam keys are not touched as they are by finishStart.
void HalvorQuintet::playStep()
{
    auto lock = songPlayer->lockPlayback();
    songPlayer->playStepLocked(currentOrder, currentStep);
    sendStoredMuteStatesLocked();
}

void HalvorQuintet::stopPlayback()
{
    // The player is stopped before the channels are unmuted further down; the other way round,
    // muted tracks of the running song could be heard for a moment.
    songPlayer->stopPlayback();
    auto lock = songPlayer->lockPlayback();
    jamManager->setPolyphonic(true);
    jamManager->reset();
    // The bits stay for the next start; while stopped jam notes sound on muted tracks.
    unmuteAllChannelsLocked();
}

bool HalvorQuintet::isPlaySong() const { return songPlayer->isPlaySong(); }

int HalvorQuintet::getPlayingOrderNumber() const { return songPlayer->getPlayingOrderNumber(); }

int HalvorQuintet::getPlayingStepNumber() const { return songPlayer->getPlayingStepNumber(); }

// Turning follow mode on during playback moves the cursor to the playing position at once. Turning
// it off leaves the cursor where it is.
void HalvorQuintet::setFollowPlay(bool enabled)
{
    followPlay = enabled;
    if (!enabled) return;
    const int order = songPlayer->getPlayingOrderNumber();
    // A negative order means there is no playing position, so the cursor is kept.
    if (order >= 0) {
        currentOrder = order;
        currentStep = songPlayer->getPlayingStepNumber();
    }
}

// Works as a toggle: setting the marker at 3, 8 twice clears it to -1, -1, while another position
// moves it. The position is not checked here but in playFromMarker.
void HalvorQuintet::setMarker(int order, int step)
{
    if (order == markerOrder && step == markerStep) {
        markerOrder = -1;
        markerStep = -1;
    } else {
        markerOrder = order;
        markerStep = step;
    }
}

// Silences the chip and the jam state without stopping the player, so a running song goes on with
// its next notes.
void HalvorQuintet::killSound()
{
    auto lock = songPlayer->lockPlayback();
    jamManager->reset();
    opnaController->reset();
}

int HalvorQuintet::getCurrentTempo() const
{
    // The tick counter changes on the audio thread.
    auto lock = songPlayer->lockPlayback();
    return tickCounter->getTempo();
}

int HalvorQuintet::getCurrentSpeed() const
{
    auto lock = songPlayer->lockPlayback();
    return tickCounter->getSpeed();
}

bool HalvorQuintet::getCurrentGrooveEnabled() const
{
    auto lock = songPlayer->lockPlayback();
    return tickCounter->isUsedGroove();
}

// ---- Jam ----

void HalvorQuintet::toggleJamMode()
{
    const bool jamMode = !jamManager->isJamMode();
    jamManager->setJamMode(jamMode);
    // Notes spread over all channels only while nothing plays; during playback they
    // keep to the cursor track's channel so the song's other channels go on.
    jamManager->setPolyphonic(jamMode && !songPlayer->isPlaySong());
    jamManager->reset();
}

bool HalvorQuintet::isJamMode() const { return jamManager->isJamMode(); }

// Picks the track whose channel a jam note of the given source uses: the cursor track if it has
// that source, otherwise the first such track in the layout.
const TrackDescriptor& HalvorQuintet::trackOfSource(SoundSource source) const
{
    const TrackDescriptor& cursorTrack = songLayout.tracks.at(static_cast<std::size_t>(currentTrack));
    if (cursorTrack.source == source) return cursorTrack;
    const auto found = std::find_if(songLayout.tracks.begin(), songLayout.tracks.end(),
                                    [source](const TrackDescriptor& track) { return track.source == source; });
    // Every layout has tracks of all four sources.
    return found != songLayout.tracks.end() ? *found : cursorTrack;
}

int HalvorQuintet::keyNumberOf(JamKey key) const { return noteToKeyNumber(normalized(jamKeyToNote(octave, key))); }

// Lists the FM channels that must be keyed together. In a FM3CH_EXPANDED song channel 2 gives 2,
// 6, 7 and 8; channel 0 gives just 0, as does every channel in other song types. Key-on and
// key-off both use this list, so no member is left sounding.
std::vector<int> HalvorQuintet::fmChannelGroup(int channel) const
{
    if (songLayout.type == SongType::FM3CH_EXPANDED && channel == splitFMChannel) return {2, 6, 7, 8};
    return {channel};
}

void HalvorQuintet::keyOffFMGroupLocked(int channel)
{
    for (int member : fmChannelGroup(channel))
        opnaController->keyOffFM(member, true);
}

void HalvorQuintet::jamKeyOn(JamKey key, bool volumeSet)
{
    // A null instrument makes jamKeyOnTrack use the current one.
    jamKeyOnTrack(key, keyNumberOf(key), getCurrentTrackDescriptor(), volumeSet, nullptr);
}

void HalvorQuintet::jamKeyOnByMidi(int keyNumber, bool volumeSet)
{
    jamKeyOnTrack(JamKey::MIDI_KEY, keyNumber, getCurrentTrackDescriptor(), volumeSet, nullptr);
}

void HalvorQuintet::jamKeyOnWithInstrument(JamKey key, SoundSource source, bool volumeSet,
                                           std::shared_ptr<AbstractInstrument> instrument)
{
    jamKeyOnTrack(key, keyNumberOf(key), trackOfSource(source), volumeSet, std::move(instrument));
}

void HalvorQuintet::jamKeyOnByMidiWithInstrument(int keyNumber, SoundSource source, bool volumeSet,
                                                 std::shared_ptr<AbstractInstrument> instrument)
{
    jamKeyOnTrack(JamKey::MIDI_KEY, keyNumber, trackOfSource(source), volumeSet, std::move(instrument));
}

void HalvorQuintet::jamKeyOff(JamKey key) { jamKeyOffTrack(key, keyNumberOf(key), getCurrentTrackDescriptor()); }

void HalvorQuintet::jamKeyOffByMidi(int keyNumber)
{
    jamKeyOffTrack(JamKey::MIDI_KEY, keyNumber, getCurrentTrackDescriptor());
}

void HalvorQuintet::jamKeyOffWithSoundSource(JamKey key, SoundSource source)
{
    jamKeyOffTrack(key, keyNumberOf(key), trackOfSource(source));
}

void HalvorQuintet::jamKeyOffByMidiWithSoundSource(int keyNumber, SoundSource source)
{
    jamKeyOffTrack(JamKey::MIDI_KEY, keyNumber, trackOfSource(source));
}

// All jam key-ons end here. The jam manager chooses the channel, a note it displaces is keyed off,
// then instrument, volume and key-on go to the chip in that order, so the note starts with its own
// settings. Without volumeSet the channel keeps its volume.
void HalvorQuintet::jamKeyOnTrack(JamKey key, int keyNumber, const TrackDescriptor& track, bool volumeSet,
                                  std::shared_ptr<AbstractInstrument> instrument)
{
    // A single step being played is ended by a jam note, while a playing song goes on.
    if (songPlayer->isPlayingStep()) songPlayer->stopPlayback();
    auto lock = songPlayer->lockPlayback();

    const int trackChannel = track.channelInSource;
    // Rhythm notes bypass the jam manager: the track's channel is used directly, and neither pitch
    // nor instrument applies. jamKeyOffTrack has the matching branch.
    if (track.source == SoundSource::RHYTHM) {
        if (volumeSet) opnaController->setVolumeRhythm(trackChannel, std::min(currentVolume, maxVolumeRhythm));
        opnaController->keyOnRhythm(trackChannel);
        opnaController->updateRegisterStates();
        return;
    }

    // The first entry is the note to play. A second entry, if present, is the older note that
    // gives way to it.
    const std::vector<JamKeyInfo> keys = jamManager->keyOn(key, trackChannel, track.source, keyNumber);
    if (keys.size() > 1) {
        const JamKeyInfo& replaced = keys[1];
        // The displaced note is keyed off before the new key-on, since both may use the same
        // channel and a later key-off would cut the new note.
        switch (replaced.source) {
        case SoundSource::SSG:
            opnaController->keyOffSSG(replaced.channelInSource, true);
            break;
        case SoundSource::ADPCM:
            opnaController->keyOffADPCM(true);
            break;
        case SoundSource::FM:
            keyOffFMGroupLocked(replaced.channelInSource);
            break;
        default:
            break;
        }
    }

    if (!instrument) instrument = instrumentsManager->getInstrumentSharedPtr(currentInstrument);
    const JamKeyInfo& played = keys.front();
    // This is the manager's channel, which in polyphonic mode can differ from trackChannel.
    const int channel = played.channelInSource;
    const NotePitch note = normalized(jamKeyInfoToNote(played, octave));
    // An instrument of another kind than the track's is not given to the channel: the
    // note sounds with the channel's previous instrument.
    switch (played.source) {
    case SoundSource::SSG:
        if (auto ssg = std::dynamic_pointer_cast<InstrumentSSG>(instrument))
            opnaController->setInstrumentSSG(channel, std::move(ssg));
        if (volumeSet) opnaController->setVolumeSSG(channel, std::min(currentVolume, maxVolumeSSG));
        opnaController->keyOnSSG(channel, note, true);
        break;
    case SoundSource::ADPCM:
        if (auto adpcm = std::dynamic_pointer_cast<InstrumentADPCM>(instrument))
            opnaController->setInstrumentADPCM(std::move(adpcm));
        else if (auto kit = std::dynamic_pointer_cast<InstrumentDrumkit>(instrument))
            opnaController->setInstrumentDrumkit(std::move(kit));
        // The ADPCM volume is passed on without a clamp, unlike that of the other sources.
        if (volumeSet) opnaController->setVolumeADPCM(currentVolume);
        opnaController->keyOnADPCM(note, true);
        break;
    case SoundSource::FM: {
        if (auto fm = std::dynamic_pointer_cast<InstrumentFM>(instrument))
            opnaController->setInstrumentFM(channel, std::move(fm));
        if (volumeSet) {
            // In reversed order 0 is the loudest entry, so the value is mirrored: 0 becomes
            // maxVolumeFM, maxVolumeFM becomes 0, and anything larger also ends at 0.
            const int volume =
                reverseFMVolumeOrder ? std::max(maxVolumeFM - currentVolume, 0) : std::min(currentVolume, maxVolumeFM);
            opnaController->setVolumeFM(channel, volume);
        }
        // Instrument and volume were set on the one channel, but the key-on goes to each member of
        // its group.
        for (int member : fmChannelGroup(channel))
            opnaController->keyOnFM(member, note, true);
        break;
    }
    default:
        break;
    }
}

void HalvorQuintet::jamKeyOffTrack(JamKey key, int keyNumber, const TrackDescriptor& track)
{
    auto lock = songPlayer->lockPlayback();
    if (track.source == SoundSource::RHYTHM) {
        opnaController->keyOffRhythm(track.channelInSource);
        opnaController->updateRegisterStates();
        return;
    }

    // The track is not passed on: source and channel come from the manager's answer, so a note
    // held while the cursor moves from an FM to an SSG track is still keyed off on its FM channel.
    const JamKeyInfo released = jamManager->keyOff(key, keyNumber);
    // A negative channel means the manager has no sounding note for this key, for example because
    // a newer one displaced it.
    if (released.channelInSource < 0) return;
    switch (released.source) {
    case SoundSource::SSG:
        opnaController->keyOffSSG(released.channelInSource, true);
        break;
    case SoundSource::ADPCM:
        opnaController->keyOffADPCM(true);
        break;
    case SoundSource::FM:
        keyOffFMGroupLocked(released.channelInSource);
        break;
    default:
        break;
    }
}

// ---- Track muting ----

void HalvorQuintet::setTrackMuteState(int track, bool mute)
{
    const TrackDescriptor& descriptor = songLayout.tracks.at(static_cast<std::size_t>(track));
    muteState.at(descriptor.source).at(static_cast<std::size_t>(descriptor.channelInSource)) = mute;
    if (songPlayer->isPlaySong()) {
        auto lock = songPlayer->lockPlayback();
        opnaController->setMuteState(descriptor.source, descriptor.channelInSource, mute);
    }
}

// Reads the stored bit, not the chip, so a muted track still reports true after stopPlayback has
// unmuted the channels.
bool HalvorQuintet::isMute(int track) const
{
    const TrackDescriptor& descriptor = songLayout.tracks.at(static_cast<std::size_t>(track));
    return muteState.at(descriptor.source).at(static_cast<std::size_t>(descriptor.channelInSource));
}
