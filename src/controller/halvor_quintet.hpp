#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "controller/command_history.hpp"
#include "instrument/abstract_instrument.hpp"
#include "instrument/envelope_fm.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/instrument_sequence_extend_unit.hpp"
#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_release.hpp"
#include "instrument/lfo_fm.hpp"
#include "instrument/sequence_id.hpp"
#include "model/bookmark.hpp"
#include "model/key_signature.hpp"
#include "model/order_cell.hpp"
#include "model/song_layout.hpp"
#include "model/sound_source.hpp"
#include "model/track_descriptor.hpp"
#include "playback/jam_key.hpp"

namespace chip
{
class OPNA;
}
class AbstractBank;
class ByteBuffer;
class Configuration;
struct GD3Tag;
class InstrumentsManager;
class JamManager;
class Module;
struct NotePitch;
class OPNAController;
struct RealChipEntry;
struct S98Tag;
class Song;
class SongPlayer;
class TickCounter;
class WavFile;

/// The one object through which the user interface reaches the module, the
/// instruments, the sound engine and the command history. It keeps the editing state
/// the windows share (song, cursor, instrument, octave, volume, row marker, follow
/// mode, mutes), runs every undoable edit as a model command, forwards instrument
/// edits, and drives playback and jam notes.
///
/// Threads. Everything runs on the GUI thread except onStreamTick and
/// renderStreamSamples, which the audio thread calls (with a real chip the timer
/// queues onStreamTick onto the GUI thread). A tick reads the module, the instruments
/// and the YM2608 controller's channel states, so every GUI-thread operation that
/// changes one of those holds the song player's lock (SongPlayer::lockPlayback) for
/// its whole change, and never while it starts, stops or ticks the player (that lock
/// is not recursive). The cursor order and step, which follow mode moves on the audio
/// thread, and the follow flag are atomic. Plain reads on the GUI thread need no lock:
/// only the GUI thread writes.
///
/// Operations check only what the model checks: the user interface passes numbers of
/// existing songs and cursor positions inside the song.
///
/// The implementation is split by area: halvor_quintet.cpp (construction, song
/// selection, configuration, the audio-thread entries, cursor and history),
/// halvor_quintet_playback.cpp (playback, jam, mutes) and halvor_quintet_instrument.cpp
/// (instrument editing). Each further area declares its operations in a section
/// below and defines them in a file of its own. The named sequence operations of each
/// kind are declared in halvor_quintet_named_sequences.hpp, included in the instrument
/// editing section, and defined in halvor_quintet_named_sequences.cpp.
class HalvorQuintet
{
public:
    /// Builds the module, the instruments and the engine from the configuration. The
    /// module is not yet bound to playback: call makeNewModule (or load a module) next.
    explicit HalvorQuintet(std::weak_ptr<Configuration> config);
    /// The same over a chip object made elsewhere (a chip whose model records its
    /// register writes, for instance); the configuration's emulator choice is then
    /// unused. A null chip is made from the configuration.
    HalvorQuintet(std::weak_ptr<Configuration> config, std::unique_ptr<chip::OPNA> chip);
    /// Stops nothing: the audio stream and the timer must be stopped before.
    ~HalvorQuintet();
    HalvorQuintet(const HalvorQuintet&) = delete;
    HalvorQuintet& operator=(const HalvorQuintet&) = delete;

    // ---- Life cycle (halvor_quintet.cpp) ----

    /// Makes song n current: cursor to its start, marker cleared, playback bound to it,
    /// chip reset to its layout, tick counter loaded with its timing, every mute cleared.
    /// std::invalid_argument "Invalid SongType." for a song of neither layout.
    void setCurrentSongNumber(int number);
    int getCurrentSongNumber() const { return currentSongNumber; }
    /// Stops playback and replaces the module and the instruments by empty ones.
    void makeNewModule();
    /// Applies what the engine takes over at run time (rates, levels, flags); the
    /// emulator choice takes effect only at the next start of the program.
    void changeConfiguration(std::weak_ptr<Configuration> config);

    // ---- Audio-thread entries (halvor_quintet.cpp) ----

    /// One tick: the ticks left before the next step, 0 on a step tick, -1 while
    /// stopped. In follow mode a step tick moves the cursor to the playing position.
    int onStreamTick();
    /// Mixes `frames` interleaved stereo frames into the buffer.
    void renderStreamSamples(std::int16_t* buffer, std::size_t frames);

    // ---- Cursor and editing state (halvor_quintet.cpp); stored without checks ----

    void setCurrentOctave(int newOctave) { this->octave = newOctave; }
    int getCurrentOctave() const { return octave; }
    void setCurrentVolume(int volume) { currentVolume = volume; }
    int getCurrentVolume() const { return currentVolume; }
    void setCurrentTrack(int track) { currentTrack = track; }
    /// std::out_of_range when the cursor track lies outside the song's layout.
    TrackDescriptor getCurrentTrackDescriptor() const;
    void setCurrentInstrument(int number) { currentInstrument = number; }
    int getCurrentInstrumentNumber() const { return currentInstrument; }
    void setCurrentOrderNumber(int order) { currentOrder = order; }
    int getCurrentOrderNumber() const { return currentOrder; }
    void setCurrentStepNumber(int step) { currentStep = step; }
    int getCurrentStepNumber() const { return currentStep; }

    // ---- Command history (halvor_quintet.cpp) ----
    // Commands change what playback reads, so undo and redo hold the playback lock.

    void undo();
    void redo();
    void clearCommandHistory();
    /// Entries that undo can take back; an edit that merges into the newest one leaves
    /// it unchanged, so the windows push a mirror command only when it grew.
    std::size_t getUndoCount() const { return commandHistory.getUndoCount(); }

    // ---- Playback (halvor_quintet_playback.cpp) ----

    /// From the first step of the cursor order.
    void playSong();
    void playFromStart();
    /// Loops the pattern of the cursor order.
    void playPattern();
    void playFromCursor();
    /// False, starting nothing, without a marker or when the marker lies outside the song.
    bool playFromMarker();
    /// Plays the single step under the cursor.
    void playStep();
    void stopPlayback();
    bool isPlaySong() const;
    int getPlayingOrderNumber() const;
    int getPlayingStepNumber() const;
    void setFollowPlay(bool enabled);
    bool isFollowPlay() const { return followPlay; }
    /// Setting the marker where it already is clears it.
    void setMarker(int order, int step);
    int getMarkerOrder() const { return markerOrder; }
    int getMarkerStep() const { return markerStep; }
    /// Cuts every note and initialises the chip.
    void killSound();
    // The timing now in force; these take the playback lock, as the tick changes it.
    int getCurrentTempo() const;
    int getCurrentSpeed() const;
    bool getCurrentGrooveEnabled() const;

    // ---- Jam (halvor_quintet_playback.cpp) ----

    /// Switches between jam mode and edit mode.
    void toggleJamMode();
    bool isJamMode() const;
    /// A note of the keyboard layout in the current octave, on the cursor track with
    /// the cursor instrument; `volumeSet` writes the current volume first.
    /// std::invalid_argument "invalid jam key" for a key above the layout's keys.
    void jamKeyOn(JamKey key, bool volumeSet);
    void jamKeyOnByMidi(int keyNumber, bool volumeSet);
    /// On the cursor track when it has that source, else on the song's first track of
    /// the source; an empty instrument plays the cursor instrument.
    void jamKeyOnWithInstrument(JamKey key, SoundSource source, bool volumeSet,
                                std::shared_ptr<AbstractInstrument> instrument);
    void jamKeyOnByMidiWithInstrument(int keyNumber, SoundSource source, bool volumeSet,
                                      std::shared_ptr<AbstractInstrument> instrument);
    /// Releasing a key that does not sound does nothing.
    void jamKeyOff(JamKey key);
    void jamKeyOffByMidi(int keyNumber);
    void jamKeyOffWithSoundSource(JamKey key, SoundSource source);
    void jamKeyOffByMidiWithSoundSource(int keyNumber, SoundSource source);

    // ---- Track muting (halvor_quintet_playback.cpp) ----

    /// Stores the mute bit of the track's channel; the chip hears it at once while the
    /// song plays, else from the next start (jam notes sound on muted tracks while stopped).
    void setTrackMuteState(int track, bool mute);
    bool isMute(int track) const;

    // ---- Instrument editing (halvor_quintet_instrument.cpp) ----
    // Not undoable: each edit changes the instruments manager at once and refreshes
    // the channels that sound what changed. Numbers outside 0 to 127 raise
    // std::out_of_range from the instruments manager, with nothing changed.

    /// -1 when every number holds an instrument.
    int findFirstFreeInstrumentNumber() const;
    std::vector<int> getInstrumentIndices() const;
    std::vector<std::string> getInstrumentNames() const;

    void setEnvelopeFMParameter(int envelope, FMEnvelopeParameter param, int value);
    void setEnvelopeFMOperatorEnabled(int envelope, int operatorIndex, bool enabled);
    std::set<int> getEnvelopeFMUsers(int envelope) const;
    void setLFOFMParameter(int lfo, LFOFMParameter param, int value);
    std::set<int> getLFOFMUsers(int lfo) const;

    void setInstrumentFMEnvelope(int instrument, int envelope);
    void setInstrumentFMLFOEnabled(int instrument, bool enabled);
    void setInstrumentFMLFO(int instrument, int lfo);
    void setInstrumentFMEnvelopeResetEnabled(int instrument, FMOperatorTarget target, bool enabled);
    void setInstrumentFMOperatorSequence(int instrument, FMEnvelopeParameter param, int n);
    void setInstrumentFMOperatorSequenceEnabled(int instrument, FMEnvelopeParameter param, bool enabled);
    void setInstrumentFMArpeggio(int instrument, FMOperatorTarget target, int n);
    void setInstrumentFMArpeggioEnabled(int instrument, FMOperatorTarget target, bool enabled);
    void setInstrumentFMPitch(int instrument, FMOperatorTarget target, int n);
    void setInstrumentFMPitchEnabled(int instrument, FMOperatorTarget target, bool enabled);
    void setInstrumentFMPan(int instrument, int n);
    void setInstrumentFMPanEnabled(int instrument, bool enabled);
    void setInstrumentSSGWaveform(int instrument, int n);
    void setInstrumentSSGWaveformEnabled(int instrument, bool enabled);
    void setInstrumentSSGToneNoise(int instrument, int n);
    void setInstrumentSSGToneNoiseEnabled(int instrument, bool enabled);
    void setInstrumentSSGEnvelope(int instrument, int n);
    void setInstrumentSSGEnvelopeEnabled(int instrument, bool enabled);
    void setInstrumentSSGArpeggio(int instrument, int n);
    void setInstrumentSSGArpeggioEnabled(int instrument, bool enabled);
    void setInstrumentSSGPitch(int instrument, int n);
    void setInstrumentSSGPitchEnabled(int instrument, bool enabled);
    void setInstrumentADPCMSample(int instrument, int sample);
    void setInstrumentADPCMEnvelope(int instrument, int n);
    void setInstrumentADPCMEnvelopeEnabled(int instrument, bool enabled);
    void setInstrumentADPCMArpeggio(int instrument, int n);
    void setInstrumentADPCMArpeggioEnabled(int instrument, bool enabled);
    void setInstrumentADPCMPitch(int instrument, int n);
    void setInstrumentADPCMPitchEnabled(int instrument, bool enabled);
    void setInstrumentADPCMPan(int instrument, int n);
    void setInstrumentADPCMPanEnabled(int instrument, bool enabled);

    // Shared sequences: each forwards to the instruments manager and refreshes nothing
    // (channels read the new data from their next unit on). The generic operations
    // take the sequence table or instrument slot that `id` names; units come as extend
    // units, and kinds of base units take their data alone. The instrument bindings
    // above and the named operations of each kind below call them.
    void setInstrumentSequence(int instrument, SequenceId id, int n);
    void setInstrumentSequenceEnabled(int instrument, SequenceId id, bool enabled);
    void addSequenceData(SequenceId id, int n, const InstrumentSequenceExtendUnit& unit);
    void removeSequenceData(SequenceId id, int n);
    void setSequenceData(SequenceId id, int n, int index, const InstrumentSequenceExtendUnit& unit);
    bool addSequenceLoop(SequenceId id, int n, const InstrumentSequenceLoop& loop);
    void removeSequenceLoop(SequenceId id, int n, int begin, int end);
    bool changeSequenceLoop(SequenceId id, int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
    void clearSequenceLoops(SequenceId id, int n);
    void setSequenceRelease(SequenceId id, int n, const InstrumentSequenceRelease& release);
    /// For the arpeggio and pitch kinds.
    void setSequenceType(SequenceId id, int n, int type);
    std::set<int> getSequenceUsers(SequenceId id, int n) const;

    // The same for each of the thirteen kinds under its name (addArpeggioFMSequenceData,
    // changeOperatorSequenceFMLoop, ...).
#include "controller/halvor_quintet_named_sequences.hpp"

    // ADPCM samples. Addresses are in 32-byte units of the chip's sample memory.
    std::size_t getADPCMMemorySize() const;
    /// Bytes taken by the samples written since the memory was last cleared.
    std::size_t getADPCMStoredSize() const;
    void setSampleADPCMRootKeyNumber(int sample, int key);
    int getSampleADPCMRootKeyNumber(int sample) const;
    void setSampleADPCMRootDeltaN(int sample, int deltaN);
    int getSampleADPCMRootDeltaN(int sample) const;
    void setSampleADPCMRepeatEnabled(int sample, bool enabled);
    bool getSampleADPCMRepeatEnabled(int sample) const;
    void storeSampleADPCMRawSample(int sample, const std::vector<std::uint8_t>& bytes);
    void storeSampleADPCMRawSample(int sample, std::vector<std::uint8_t>&& bytes);
    std::vector<std::uint8_t> getSampleADPCMRawSample(int sample) const;
    void clearSampleADPCMRawSample(int sample);
    std::size_t getSampleADPCMStartAddress(int sample) const;
    std::size_t getSampleADPCMStopAddress(int sample) const;
    /// ADPCM instruments and drum kits that use the sample.
    std::set<int> getSampleADPCMUsers(int sample) const;
    /// Rewrites the chip's sample memory from the module's samples, in number order:
    /// with "write only used samples" the samples that instruments use, otherwise every
    /// sample that is used or edited. A sample that does not fit is skipped; false when
    /// any was.
    bool assignADPCMSamples();
    /// Where the samples of an instrument outside the module were written, by sample number.
    using ADPCMAddressMap = std::map<int, std::pair<std::size_t, std::size_t>>;
    /// Rewrites the chip's sample memory with the samples of one ADPCM instrument or
    /// drum kit that is not part of the module (a bank's instrument to preview) and
    /// records where each went: an ADPCM instrument's sample under number 0, a kit's
    /// samples under their numbers, each once. True when every sample fitted; false for
    /// any other kind of instrument.
    bool assignADPCMSamplesOfInstrument(std::shared_ptr<AbstractInstrument> instrument, ADPCMAddressMap& addresses);
    /// The bank entry `index` made ready to play before it is imported: built as
    /// instrument 0 into the controller's own preview manager (emptied first, kept for the
    /// controller's life so that a channel still sounding an earlier preview never reads
    /// a freed manager), numbered 128, its samples written to the chip's sample memory
    /// and their addresses recorded there, all under the playback lock. For an ADPCM
    /// instrument or a drum kit the memory then holds the preview's samples, not the
    /// module's. The bank's errors reach the caller.
    std::shared_ptr<AbstractInstrument> loadBankInstrumentForPreview(const AbstractBank& bank, std::size_t index);

    // Drum kits; the sample, pitch and pan of a key are heard from its next note.
    void setInstrumentDrumkitSample(int kit, int key, int sample);
    void setInstrumentDrumkitSampleEnabled(int kit, int key, bool enabled);
    void setInstrumentDrumkitPitch(int kit, int key, int pitch);
    void setInstrumentDrumkitPan(int kit, int key, int pan);

    // ---- Module, song and file operations (halvor_quintet_file.cpp) ----
    // Forwards to the module, its songs, the instruments manager, the YM2608 controller
    // and the tick counter. None is undoable except loading and importing an
    // instrument. Song arguments are song numbers, track arguments track indices;
    // wrong ones raise what the model raises.

    // Module information and settings (texts in UTF-8).
    void setModulePath(const std::string& path);
    std::string getModulePath() const;
    void setModuleTitle(const std::string& title);
    std::string getModuleTitle() const;
    void setModuleAuthor(const std::string& author);
    std::string getModuleAuthor() const;
    void setModuleCopyright(const std::string& copyright);
    std::string getModuleCopyright() const;
    void setModuleComment(const std::string& comment);
    std::string getModuleComment() const;
    /// Also the tick counter's tick rate.
    void setModuleTickFrequency(int frequency);
    int getModuleTickFrequency() const;
    void setModuleStepHighlight1Distance(std::size_t distance);
    std::size_t getModuleStepHighlight1Distance() const;
    void setModuleStepHighlight2Distance(std::size_t distance);
    std::size_t getModuleStepHighlight2Distance() const;
    /// 0: the module sets no mixer and the configured levels apply.
    void setModuleMixerType(int type);
    int getModuleMixerType() const;
    void setModuleCustomMixerFMLevel(double dB);
    double getModuleCustomMixerFMLevel() const;
    void setModuleCustomMixerSSGLevel(double dB);
    double getModuleCustomMixerSSGLevel() const;
    std::size_t getGrooveCount() const;
    std::vector<int> getGroove(int number) const;
    /// Songs that name a groove past the new list take its last groove.
    void setGrooves(const std::vector<std::vector<int>>& grooves);
    void setGroove(int number, const std::vector<int>& groove);

    // Module-wide clean-ups.
    void clearUnusedPatterns();
    /// Replaces, in every step of every song, each instrument that equals an earlier
    /// one by that one; returns the map (duplicate to original) so that the caller
    /// can remove the duplicates.
    std::unordered_map<int, int> replaceDuplicateInstrumentsInPatterns();
    /// Existing instruments, ascending, that no step of any song uses.
    std::vector<int> getUnusedInstrumentIndices() const;
    void clearUnusedInstrumentProperties();
    void clearUnusedADPCMSamples();
    void clearAllInstruments();

    // Songs.
    std::size_t getSongCount() const;
    void addSong(SongType type, const std::string& title);
    /// The old song numbers in their new order; songs left out are dropped. The current
    /// song stays current under its new number, or the first song becomes current when
    /// it was dropped (with the cursor at the start, as a song switch leaves it).
    void sortSongs(const std::vector<int>& numbers);
    SongLayout getSongLayout(int song) const;
    /// The current song is bound to playback again with its new layout.
    void changeSongType(int song, SongType type);
    void setSongTitle(int song, const std::string& title);
    std::string getSongTitle(int song) const;
    /// The tick counter follows when the song is the current one.
    void setSongTempo(int song, int tempo);
    int getSongTempo(int song) const;
    void setSongSpeed(int song, int speed);
    int getSongSpeed(int song) const;
    /// The tick counter takes the groove whatever the song.
    void setSongGroove(int song, int groove);
    int getSongGroove(int song) const;
    /// The tick counter's groove state follows whatever the song.
    void toggleTempoOrGrooveInSong(int song, bool useTempo);
    bool isUsedTempoInSong(int song) const;
    void transposeSong(int song, int semitones, const std::vector<int>& excludedInstruments);
    void swapTracks(int song, int trackA, int trackB);

    // Bookmarks and key signatures of a song.
    int addBookmark(int song, const std::string& name, int order, int step);
    void changeBookmark(int song, int index, const std::string& name, int order, int step);
    void removeBookmark(int song, int index);
    void clearBookmark(int song);
    void swapBookmarks(int song, int indexA, int indexB);
    void sortBookmarkByPosition(int song);
    void sortBookmarkByName(int song);
    Bookmark getBookmark(int song, int index) const;
    std::size_t getBookmarkSize(int song) const;
    std::vector<int> findBookmarks(int song, int order, int step) const;
    Bookmark getNextBookmark(int song, int order, int step) const;
    Bookmark getPreviousBookmark(int song, int order, int step) const;
    void addKeySignature(int song, int key, int order, int step);
    void changeKeySignature(int song, int index, int key, int order, int step);
    void removeKeySignature(int song, int index);
    void clearKeySignature(int song);
    KeySignature getKeySignature(int song, int index) const;
    std::size_t getKeySignatureSize(int song) const;
    int searchKeySignatureAt(int song, int order, int step) const;

    // Tracks, orders and steps.
    /// 0 to 3 for one to four effect columns.
    void setEffectDisplayWidth(int song, int track, std::size_t width);
    std::size_t getEffectDisplayWidth(int song, int track) const;
    void setTrackVisibility(int song, int track, bool visible);
    bool isVisibleTrack(int song, int track) const;
    std::vector<OrderCell> getOrderData(int song, int order) const;
    std::size_t getOrderSize(int song) const;
    bool canAddNewOrder(int song) const;
    int getStepNoteNumber(int song, int track, int order, int step) const;
    int getStepInstrument(int song, int track, int order, int step) const;
    int getStepVolume(int song, int track, int order, int step) const;
    std::string getStepEffectID(int song, int track, int order, int step, int column) const;
    int getStepEffectValue(int song, int track, int order, int step, int column) const;
    /// The shortest pattern at the order; 0 past the last order.
    std::size_t getPatternSizeFromOrderNumber(int song, int order) const;
    /// Resizes every pattern of the song; a playing step past the new end moves to
    /// its last step.
    void setDefaultPatternSize(int song, std::size_t size);
    std::size_t getDefaultPatternSize(int song) const;

    // Chip, audio stream and real chip.
    int getOutputRate() const;
    /// 0 selects the chip's internal rate.
    void setStreamRate(int rate);
    int getOutputBufferDuration() const;
    void setStreamDuration(int duration);
    void setMasterVolume(int percentage);
    void setFMVolume(double dB);
    void setSSGVolume(double dB);
    /// The last 1024 output frames, interleaved stereo (2048 values).
    void getOutputHistory(std::int16_t* destination);
    /// kind 0 none, 1 SCCI, 2 C86CTL, with the entry function of the loaded library.
    bool connectToRealChip(int kind, std::unique_ptr<RealChipEntry> entry);
    int getRealChipInterface() const;
    bool hasConnectedToRealChip() const;

    // Files and instrument copies. The caller reads and writes the files.
    /// Replaces the module and the instruments by those of a module file; afterwards
    /// song 0 is current and the history is empty. A file that fails to load leaves
    /// a new empty module instead, and its error reaches the caller.
    void loadModule(const ByteBuffer& bytes);
    void saveModule(ByteBuffer& out) const;
    void saveInstrument(ByteBuffer& out, int number) const;
    void exportInstrumentsToBankFile(ByteBuffer& out, const std::vector<int>& numbers) const;
    /// Reads an instrument file (the extension of `path` chooses the format, its base
    /// name names instruments of formats that store none) and adds it at `number`
    /// through an undoable command. A reading error reaches the caller, nothing recorded.
    void loadInstrument(const ByteBuffer& bytes, const std::string& path, int number);
    /// Adds the bank's instrument `index` at `number` through an undoable command.
    void importInstrument(const AbstractBank& bank, std::size_t index, int number);
    /// An independent copy; empty for an empty number or one outside 0 to 127.
    std::unique_ptr<AbstractInstrument> getInstrument(int number) const;

    // ---- Edit operations that build commands (halvor_quintet_edit.cpp) ----
    // BEGIN edit operations (owned with the model commands)
    // Each builds one model command and runs it through the command history under the
    // playback lock. A command refuses what it cannot apply (a coordinate outside the
    // model, a value outside its column's range, a block with nothing in it, an order
    // that cannot be added) with a standard exception before anything changes; nothing
    // is then recorded, so the caller pushes no mirror command either. Songs, tracks
    // and orders are those of the song named, the current one or not.

    /// Rows of cell strings, as the pattern editor and the order list copy them.
    using CellRows = std::vector<std::vector<std::string>>;

    // Instrument list. New numbers must name an empty slot.
    void addInstrument(int number, InstrumentType type, const std::string& name);
    void removeInstrument(int number);
    void setInstrumentName(int number, const std::string& name);
    /// The new instrument `cloneNumber` shares the properties of `sourceNumber`.
    void cloneInstrument(int cloneNumber, int sourceNumber);
    /// The new instrument `cloneNumber` gets copies of the properties of `sourceNumber`.
    void deepCloneInstrument(int cloneNumber, int sourceNumber);
    /// With `swapInPatterns` the two numbers also trade places in the current song's steps.
    void swapInstruments(int a, int b, bool swapInPatterns);

    // Steps. `secondEntry`: the digit or character is the second one typed into the
    // cell, which merges into the command of the first.
    /// The note, normalised into octaves 0 to 7; unless masked, the current instrument
    /// (only when it exists and plays the track's source, else none) and the current
    /// volume (reversed on FM tracks when FM volumes are shown reversed).
    void setStepNote(int song, int track, int order, int step, const NotePitch& note, bool instrumentMask,
                     bool volumeMask);
    void setKeyOffToStep(int song, int track, int order, int step);
    void eraseStep(int song, int track, int order, int step);
    void setInstrumentInStep(int song, int track, int order, int step, int instrument, bool secondEntry);
    void eraseInstrumentInStep(int song, int track, int order, int step);
    /// Returns the step's volume as the user sees it, which becomes the current volume.
    int setStepVolume(int song, int track, int order, int step, int volume, bool secondEntry);
    void eraseVolumeInStep(int song, int track, int order, int step);
    /// `id`: the one character typed; `fill00`: an empty effect value becomes 0.
    void setEffectIDInStep(int song, int track, int order, int step, int n, const std::string& id, bool fill00,
                           bool secondEntry);
    void eraseEffectInStep(int song, int track, int order, int step, int n);
    /// `reverseMode`: 0 none, 1 reversed volume (volume delay), 2 negated (brightness).
    void setEffectValueInStep(int song, int track, int order, int step, int n, int value, int reverseMode,
                              bool secondEntry);
    void eraseEffectValueInStep(int song, int track, int order, int step, int n);
    void insertStep(int song, int track, int order, int step);
    void deletePreviousStep(int song, int track, int order, int step);
    /// Buffer 0 to 3 replays the track's last, second last ... note.
    void setEchoBufferAccess(int song, int track, int order, int step, int bufferNumber);

    // Pattern blocks: spans of cell columns (0 note, 1 instrument, 2 volume, 3 + 2e and
    // 4 + 2e the id and value of effect e) over a range of steps, corners included.
    /// The cells cut to what exists from the paste position: rows up to the length the
    /// order plays, cells up to the last column of the song's last track. No rows when
    /// the step lies at or past that length; std::out_of_range for cells without rows.
    CellRows arrangePastedCells(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                const CellRows& cells) const;
    // The four pastes cut the cells with arrangePastedCells first.
    void pasteCopiedDataToPattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                  const CellRows& cells);
    void pasteMixCopiedDataToPattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                     const CellRows& cells);
    void pasteOverwriteCopiedDataToPattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                           const CellRows& cells);
    void pasteInsertCopiedDataToPattern(int song, int beginTrack, int beginColumn, int order, int beginStep,
                                        const CellRows& cells);
    void eraseSelectedCells(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack,
                            int endColumn, int endStep);
    void transposeNoteInPattern(int song, int beginTrack, int order, int beginStep, int endTrack, int endStep,
                                int semitones);
    void changeValuesInPattern(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack,
                               int endColumn, int endStep, int delta);
    void replaceInstrumentInPattern(int song, int beginTrack, int order, int beginStep, int endTrack, int endStep,
                                    int instrument);
    void expandPattern(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack, int endColumn,
                       int endStep);
    void shrinkPattern(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack, int endColumn,
                       int endStep);
    void interpolatePattern(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack,
                            int endColumn, int endStep);
    void reversePattern(int song, int beginTrack, int beginColumn, int order, int beginStep, int endTrack,
                        int endColumn, int endStep);

    // Order list.
    void setPatternToOrder(int song, int track, int order, int pattern, bool secondEntry);
    /// Refused at 256 orders and when a track has no free pattern for the new order.
    void insertNewOrder(int song, int order);
    /// Refused for a song's only order.
    void deleteOrder(int song, int order);
    /// The pattern numbers (decimal texts) cut to the orders from `beginOrder` and the
    /// tracks from `beginTrack` that exist; refused when nothing is left.
    void pasteCopiedDataToOrder(int song, int beginTrack, int beginOrder, const CellRows& cells);
    /// Refused at 256 orders.
    void duplicateOrder(int song, int order);
    void moveOrder(int song, int order, bool isUp);
    /// Both ranges inclusive; refused when a track runs out of free patterns.
    void clonePatterns(int song, int beginOrder, int beginTrack, int endOrder, int endTrack);
    /// Refused at 256 orders and when a track has no free pattern for the copy.
    void cloneOrder(int song, int order);
    // END edit operations

    // ---- WAV, VGM and S98 export (halvor_quintet_export.cpp) ----
    // Each plays the current song from its start through onStreamTick, synchronously on
    // the GUI thread; the caller has stopped the audio stream. However an export ends
    // (finished, cancelled or thrown), playback is stopped, no logger is attached and
    // follow mode, the output rate, the cursor and the mute bits are as before.

    /// Asked at every step of an export; true cancels it (the export returns false).
    using ExportCancelTest = std::function<bool()>;
    /// Renders the song with its looped part `loopCount` times into the container
    /// (0: only what comes before the loop point; a song that ends is rendered once).
    /// std::invalid_argument for a container that is not 16-bit stereo at a rate the
    /// chip renders, or a module without a tick frequency; io::FileIOError when the
    /// file would outgrow the 4 GiB that its size fields can describe.
    bool exportToWav(WavFile& container, int loopCount, const ExportCancelTest& cancel);
    /// exportToWav with only one track audible, by its standard number (0-5 FM1-FM6,
    /// 6-8 SSG1-SSG3, 9-14 the rhythm tracks, 15 ADPCM; FM3 of an FM3ch expanded song
    /// is its four operator tracks). std::out_of_range "Invalid track number" outside.
    bool exportTrackToWav(WavFile& container, int standardTrack, int loopCount, const ExportCancelTest& cancel);
    /// Logs the song to a VGM image appended to `out`: the intro and the loop once.
    bool exportToVgm(ByteBuffer& out, int target, bool gd3TagEnabled, const GD3Tag& tag,
                     const ExportCancelTest& cancel);
    /// Logs the song to an S98 image appended to `out`, timed in `rate` syncs per second
    /// (std::invalid_argument unless positive).
    bool exportToS98(ByteBuffer& out, int target, bool tagEnabled, const S98Tag& tag, int rate,
                     const ExportCancelTest& cancel);
    /// Where the song starts again after its end, following the jumps, breaks and song
    /// ends of each order's last step; (-1, -1) when it ends instead.
    static void findLoopPoint(const Song& song, int& order, int& step);
    /// Steps of the intro plus loopCount times the steps of the loop.
    std::size_t getTotalStepCount(int song, int loopCount) const;
    /// Estimated seconds until the song repeats or ends.
    double getApproximateSongLength(int song) const;

private:
    /// Lets the tests reach the model and the engine where the operations that build
    /// songs and instruments belong to other areas.
    friend class HalvorQuintetTestAccess;

    // Declaration order is destruction order in reverse: the commands go last, after
    // the player and the chip they never reach.
    CommandHistory commandHistory;
    std::shared_ptr<InstrumentsManager> instrumentsManager;
    /// Holds the properties of the bank instrument being previewed.
    std::shared_ptr<InstrumentsManager> previewInstrumentsManager;
    std::unique_ptr<JamManager> jamManager;
    std::shared_ptr<OPNAController> opnaController;
    std::shared_ptr<TickCounter> tickCounter;
    std::unique_ptr<SongPlayer> songPlayer;
    std::shared_ptr<Module> module;
    int octave;
    int currentSongNumber;
    SongLayout songLayout;
    int currentTrack;
    std::atomic<int> currentOrder;
    std::atomic<int> currentStep;
    int currentInstrument;
    int currentVolume;
    bool reverseFMVolumeOrder;
    /// One bit per channel of each sound source; true is muted.
    std::unordered_map<SoundSource, std::vector<bool>> muteState;
    int markerOrder;
    int markerStep;
    std::atomic<bool> followPlay;
    bool writeOnlyUsedSamples;

    /// The current song of the current module.
    Song& currentSong();
    const Song& currentSong() const;
    /// setCurrentSongNumber for a caller that holds the playback lock.
    void selectSong(int number);
    /// Runs and records a model command under the playback lock: the one way the edit
    /// operations hand their commands over.
    void invokeCommand(std::unique_ptr<AbstractCommand> command);

    // Playback and jam helpers (halvor_quintet_playback.cpp); the *Locked ones expect
    // the playback lock to be held.
    void finishStart();
    void sendStoredMuteStatesLocked();
    void unmuteAllChannelsLocked();
    const TrackDescriptor& trackOfSource(SoundSource source) const;
    int keyNumberOf(JamKey key) const;
    void jamKeyOnTrack(JamKey key, int keyNumber, const TrackDescriptor& track, bool volumeSet,
                       std::shared_ptr<AbstractInstrument> instrument);
    void jamKeyOffTrack(JamKey key, int keyNumber, const TrackDescriptor& track);
    /// The FM channels a jam note on channel `channel` sounds: the four operator
    /// channels of the split third channel, or the channel alone.
    std::vector<int> fmChannelGroup(int channel) const;
    void keyOffFMGroupLocked(int channel);

    // Instrument helpers (halvor_quintet_instrument.cpp)
    /// Runs `edit` on the instruments manager under the playback lock.
    template <class Edit>
    auto editInstruments(Edit&& edit) -> decltype(edit(std::declval<InstrumentsManager&>()));
    /// Runs `edit`, then refreshes the channels that play the instrument.
    template <class Edit>
    void editInstrument(SoundSource source, int instrument, Edit&& edit);
    bool uploadSample(const std::vector<std::uint8_t>& bytes, std::pair<std::size_t, std::size_t>& addresses);
    /// assignADPCMSamplesOfInstrument for a caller that holds the playback lock.
    bool assignSamplesOfInstrumentLocked(const AbstractInstrument& instrument, ADPCMAddressMap& addresses);
};
