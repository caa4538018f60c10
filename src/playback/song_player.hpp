#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include "chip/probed_mutex.hpp"
#include <vector>
#include "model/song_layout.hpp"
#include "model/song_type.hpp"
#include "model/sound_source.hpp"
#include "model/step_effect.hpp"
#include "playback/position_effects.hpp"

class InstrumentsManager;
class Module;
class OPNAController;
class Song;
class Step;
class TickCounter;

/// The sequencer: plays one song of the module tick by tick. On a step tick it reads
/// the step of every track at the playing position, routes the step's effects by the
/// track's sound source, applies the global effects (jump, break, song end, speed,
/// tempo, groove) and drives the YM2608 controller; on the plain ticks between steps
/// it runs the delayed events (note delay, cut, retrigger ...) and the controller's
/// per-track work. Then it chooses the next position.
///
/// Threads and the playback lock
/// -----------------------------
/// The audio thread (or, with a real chip, the timer's GUI-thread call) runs
/// onStreamTick, which reads the module, the instruments manager, the tick counter
/// and the controller's channel states; none of those takes a lock of its own. What
/// keeps playback safe is one rule:
///
///   Every operation that changes something the tick reads runs while holding this
///   player's mutex (lockPlayback()): model edits that insert, delete or replace
///   (steps, patterns, orders, tracks, songs, grooves, module loading), instrument
///   and property changes in the instruments manager together with the controller's
///   update calls that follow them, jam key ons and offs, mutes, mode changes,
///   tick-counter changes, setSong and fitPlayingStepToPatternSize.
///
/// Held that way, a tick always sees a complete model: never a freed step, a
/// half-inserted order or a song whose track list is being rebuilt. Lock order is
/// always audio stream, song player, chip, output history: a GUI-thread caller takes
/// lockPlayback() and then calls into the controller (whose register writes only queue
/// for the chip; where a stream is stopped some take the chip's lock); it must never
/// call lockPlayback() while it holds the chip's or the history's lock,
/// and must not call the start, stop or tick operations while it already holds
/// lockPlayback() (the mutex is not recursive). Pure reads on the GUI thread (painting
/// the pattern editor) need no lock, since only the GUI thread writes the model.
///
/// The position and state getters may be called from any thread without the lock;
/// they read single atomic values, so a reader may see an order and a step of two
/// neighbouring ticks, which is harmless for display.
class SongPlayer
{
public:
    SongPlayer(std::shared_ptr<OPNAController> newOpnaController, std::weak_ptr<InstrumentsManager> instruments,
               std::weak_ptr<TickCounter> tickCounter, std::weak_ptr<Module> module, bool newRetrieveChannelState);
    ~SongPlayer();
    SongPlayer(const SongPlayer&) = delete;
    SongPlayer& operator=(const SongPlayer&) = delete;

    /// The lock of the rule above. Take it around every GUI-thread change that a tick
    /// reads; do not hold it while calling the start, stop or tick operations.
    [[nodiscard]] std::unique_lock<chip::ProbedMutex> lockPlayback();

    /// Binds the song and sizes the per-channel state for its layout (call it under
    /// lockPlayback()). A song type other than standard or FM3ch expanded throws
    /// std::invalid_argument "Invalid SongType."; an unknown song number throws
    /// std::out_of_range. Either leaves the player bound to its old song.
    void setSong(std::weak_ptr<Module> module, int number);

    // Starts; each takes the lock for its whole run.
    void playFromStart();
    void playSong(int order);
    /// Loops the order's pattern; position effects are ignored.
    void playPattern(int order);
    void playFromPosition(int order, int step);
    /// Plays that one step; the player then stays in single step until stopped.
    void playStep(int order, int step);
    void stopPlayback();

    // The same starts for a caller that holds lockPlayback() already, so that what it
    // does right after (the track mutes) comes before the first tick.
    void playFromStartLocked();
    void playSongLocked(int order);
    void playPatternLocked(int order);
    void playFromPositionLocked(int order, int step);
    void playStepLocked(int order, int step);

    /// One tick, under the lock: -1 while stopped, 0 on a step tick, above 0 on a
    /// plain tick. Never throws: a model that could not be read stops playback.
    /// Never waits either: while another thread holds the lock (or waits for it in
    /// lockPlayback) the tick is let pass
    /// (the last result is given again) and made up later, one with each following
    /// tick, up to kMaxMissedTicks. The tick's register writes are queued for the mix
    /// that follows it (or, outside the audio callback, sent under one chip lock).
    int onStreamTick();

    /// Playing the song or one pattern (false during single step).
    bool isPlaySong() const { return (playFlags.load() & playing) != 0; }
    bool isPlayingStep() const { return (playFlags.load() & singleStep) != 0; }
    int getPlayingOrderNumber() const { return playingOrder.load(); }
    int getPlayingStepNumber() const { return playingStep.load(); }

    void setChannelRetrieving(bool enabled) { retrieveChannelState = enabled; }

    /// Keeps the playing step inside a pattern that just got shorter (call it under
    /// lockPlayback()).
    void fitPlayingStepToPatternSize(int size);

private:
    static constexpr int maxMissedTicks = 8;
    static constexpr std::uint8_t playing = 0x01;
    static constexpr std::uint8_t firstStepRead = 0x02;
    static constexpr std::uint8_t patternLoop = 0x04;
    static constexpr std::uint8_t singleStep = 0x08;

    struct RegisterWrite
    {
        int address = 0;
        int value = 0;
        bool hasValue = false;
    };

    /// What the player keeps for one channel of one sound source between ticks.
    /// A counter of -1 is off; it fires on the tick where it reads 0.
    struct ChannelState
    {
        std::vector<StepEffect> channelEffects;
        std::vector<StepEffect> noteDelayEffects;
        std::vector<RegisterWrite> registerWrites;
        bool isNoteDelayed = false;
        int noteDelayCount = -1;
        int noteCutCount = -1;
        int volumeDelayCount = -1;
        int volumeDelayValue = -1;
        int transposeDelayCount = -1;
        int transposeSemitones = 0;
        int envelopeResetCount = -1;
        int retriggerCount = -1;
        int retriggerPeriod = -1;
        int retriggerVolume = 0;
    };

    /// Strong references to the neighbours for the length of one operation, so that
    /// nothing the operation reads goes away under it.
    struct Session
    {
        std::shared_ptr<Module> module;
        std::shared_ptr<TickCounter> tickCounter;
        std::shared_ptr<InstrumentsManager> instruments;
        Song* song = nullptr;
    };
    class SessionScope;

    std::shared_ptr<OPNAController> opnaController;
    std::weak_ptr<InstrumentsManager> instrumentsManager;
    std::weak_ptr<TickCounter> tickCounterRef;
    std::weak_ptr<Module> moduleRef;
    chip::ProbedMutex mutex;
    /// Ticks the audio thread let pass while the GUI thread held the lock, and the
    /// result it gave for them.
    std::atomic<int> missedTicks{0};
    /// Callers of lockPlayback waiting for the lock.
    std::atomic<int> pendingLocks{0};
    std::atomic<int> lastTickResult{-1};
    int songNumber;
    SongLayout songLayout;
    std::atomic<int> playingOrder;
    std::atomic<int> playingStep;
    int nextOrder;
    int nextStep;
    std::atomic<std::uint8_t> playFlags;
    bool positionSetByEffect;
    bool retrieveChannelState;

    std::vector<StepEffect> speedEffects;
    PositionEffects positionEffects;
    // Indexed by channel within the source; FM has 6 or 9 entries.
    std::vector<ChannelState> fmChannels;
    std::vector<ChannelState> ssgChannels;
    std::vector<ChannelState> rhythmChannels;
    std::vector<ChannelState> adpcmChannels;

    Session session;

    /// The effective pattern sizes of the orders asked since the last step tick; a
    /// plain tick asks the same again. Forgotten on every step tick, on every other
    /// operation and whenever lockPlayback() is taken for an edit.
    class PatternSizeCache
    {
    public:
        void clear() { count = 0; }
        /// The size of the order in the song, or -1 when it is not known.
        int find(const Song* ofSong, int order) const
        {
            if (ofSong != song) return -1;
            for (std::size_t i = 0; i < count; ++i) {
                if (orders[i] == order) return sizes[i];
            }
            return -1;
        }
        void keep(const Song* ofSong, int order, int size)
        {
            if (ofSong != song) {
                song = ofSong;
                count = 0;
            }
            const std::size_t at = count < capacity ? count++ : (order & (capacity - 1));
            orders[at] = order;
            sizes[at] = size;
        }

    private:
        static constexpr std::size_t capacity = 4;
        const Song* song = nullptr;
        std::size_t count = 0;
        std::array<int, capacity> orders{};
        std::array<int, capacity> sizes{};
    };
    mutable PatternSizeCache patternSizes;

    /// 6 or 9; std::invalid_argument "Invalid SongType." for any other type.
    static int fmChannelCountOf(SongType type);
    bool openSession();
    void closeSession();

    // Control and step cycle (song_player.cpp)
    bool hasFlag(std::uint8_t flag) const { return (playFlags.load() & flag) != 0; }
    void beginPlayback(bool setsTiming, bool clearsState);
    void startAt(int order, int step, std::uint8_t flags, bool findsNext, bool restores);
    void stopPlaybackUnlocked();
    /// One tick with the lock held.
    int tickOnce();
    int tick();
    bool moveToNextStep();
    void checkValidPosition();
    void findNextStep();
    bool executeGlobalEffects();
    void setTempoByEffect(int tempo);
    void setSpeedByEffect(int speed);
    void setGrooveByEffect(int groove);
    int orderCount() const;
    int patternSizeOf(int order) const;
    bool isValidPosition(int order, int step) const;
    const Step& stepAt(const TrackDescriptor& track, int order, int step) const;
    void resizeChannelStates(int fmChannelCount);
    std::vector<ChannelState>& channelsOf(SoundSource source);
    ChannelState& channelOf(const TrackDescriptor& track);

    // Effect routing and the event counters (song_player_effects.cpp)
    void clearEffectLists();
    void resetStepCounters();
    void resetChannelCounters();
    /// A new note ends the counted events of the one before.
    static void resetNoteCounters(ChannelState& channel);
    void updateDelayEventCounts();
    /// Routes one effect of a track's step; true when it delays the step's note.
    bool storeEffectToMap(SoundSource source, ChannelState& channel, const StepEffect& effect);
    static void storeEffectReplacingSameType(std::vector<StepEffect>& list, const StepEffect& effect);
    static void storeDirectRegisterEffect(ChannelState& channel, const StepEffect& effect);
    template <SoundSource S>
    void executeStoredEffects(int ch, ChannelState& channel);
    void executeDirectRegisterSets(ChannelState& channel);
    /// Applies one effect kept for the moment the channel's step is read.
    void applyEffect(SoundSource source, int ch, ChannelState& channel, const StepEffect& effect);
    template <SoundSource S>
    void applyEffectOf(int ch, ChannelState& channel, const StepEffect& effect);
    void applyOperatorEffectFM(int ch, ChannelState& channel, const StepEffect& effect);
    void applySoundEffectSSG(int ch, const StepEffect& effect);

    // Track reading and the two passes (song_player_tracks.cpp)
    void stepProcess();
    void tickProcess(int tickResult);
    void readStep(const TrackDescriptor& track, const Step& step, bool isDelayedRead);
    template <SoundSource S>
    void readStepOf(const Step& step, int ch, bool isDelayedRead);
    void readTick(const TrackDescriptor& track, const Step& step);
    template <SoundSource S>
    void readTickOf(const Step& step, int ch);
    void checkFMNoteDelay(const Step& step, int ch);
    void checkFMKeyOffBeforeNextStep(const Step& step, int ch);
    void lookAheadFM(const TrackDescriptor& track);

    // Channel states before a start in the middle of the song (song_player_retrieval.cpp)
    void retrieveChannelStates();
};
