// Song player: binding a song, the five starts, stop, the tick entry and the step
// cycle with its position rules and global effects.

#include "playback/song_player.hpp"

#include <stdexcept>
#include <utility>
#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"
#include "playback/opna_controller.hpp"
#include "playback/tick_counter.hpp"

namespace
{
constexpr std::size_t listReserve = 4;  // one step's effect columns
constexpr int grooveMode = 1;
constexpr int grooveModeFromFirstEntry = 0;
constexpr int tempoMode = 2;
constexpr int largestSpeed = 0x1F;
}  // namespace

int SongPlayer::fmChannelCountOf(SongType type)
{
    switch (type) {
    case SongType::STANDARD:
        return 6;
    case SongType::FM3CH_EXPANDED:
        return 9;
    }
    throw std::invalid_argument("Invalid SongType.");
}

/// Holds the session open for one operation and always closes it, so the player
/// keeps no neighbour alive between operations.
class SongPlayer::SessionScope
{
public:
    /// A tick keeps the pattern sizes its step tick read; every other operation reads
    /// the song afresh.
    explicit SessionScope(SongPlayer& newPlayer, bool isTick = false)
        : player(newPlayer), isOpen(newPlayer.openSession())
    {
        if (!isTick) newPlayer.patternSizes.clear();
    }
    ~SessionScope() { player.closeSession(); }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;
    explicit operator bool() const { return isOpen; }

private:
    SongPlayer& player;
    bool isOpen;
};

SongPlayer::SongPlayer(std::shared_ptr<OPNAController> newOpnaController, std::weak_ptr<InstrumentsManager> instruments,
                       std::weak_ptr<TickCounter> tickCounter, std::weak_ptr<Module> module,
                       bool newRetrieveChannelState)
    : opnaController(std::move(newOpnaController)), instrumentsManager(std::move(instruments)),
      tickCounterRef(std::move(tickCounter)), songNumber(0), playingOrder(-1), playingStep(-1), nextOrder(-1),
      nextStep(-1), playFlags(0), positionSetByEffect(false), retrieveChannelState(newRetrieveChannelState)
{
    speedEffects.reserve(listReserve);
    if (module.expired()) {
        moduleRef = std::move(module);
        resizeChannelStates(fmChannelCountOf(SongType::STANDARD));
    } else {
        setSong(std::move(module), 0);
    }
}

SongPlayer::~SongPlayer() = default;

std::unique_lock<chip::ProbedMutex> SongPlayer::lockPlayback()
{
    // Announced first, so that a tick does not take the lock from under a waiting
    // caller again and again: it lets its turn pass instead.
    ++pendingLocks;
    std::unique_lock<chip::ProbedMutex> lock(mutex);
    --pendingLocks;
    // The holder edits the song: the next tick reads its pattern sizes afresh.
    patternSizes.clear();
    return lock;
}

bool SongPlayer::openSession()
{
    session.module = moduleRef.lock();
    session.tickCounter = tickCounterRef.lock();
    session.instruments = instrumentsManager.lock();
    session.song = nullptr;
    if (!session.module || !session.tickCounter || !session.instruments || songNumber < 0 ||
        static_cast<std::size_t>(songNumber) >= session.module->getSongCount())
        return false;
    session.song = &session.module->getSong(songNumber);
    return true;
}

void SongPlayer::closeSession() { session = Session(); }

void SongPlayer::setSong(std::weak_ptr<Module> module, int number)
{
    SongLayout layout;
    if (const std::shared_ptr<Module> bound = module.lock()) layout = bound->getSong(number).getSongLayout();
    const int fmChannelCount = fmChannelCountOf(layout.type);

    moduleRef = std::move(module);
    songNumber = number;
    songLayout = std::move(layout);
    resizeChannelStates(fmChannelCount);
}

void SongPlayer::resizeChannelStates(int fmChannelCount)
{
    // Room for one step's effect columns in every list, so that ticks never allocate.
    auto makeChannels = [](std::size_t count) {
        std::vector<ChannelState> channels(count);
        for (ChannelState& channel : channels) {
            channel.channelEffects.reserve(listReserve);
            channel.noteDelayEffects.reserve(listReserve);
            channel.registerWrites.reserve(listReserve);
        }
        return channels;
    };
    fmChannels = makeChannels(static_cast<std::size_t>(fmChannelCount));
    ssgChannels = makeChannels(3);
    rhythmChannels = makeChannels(6);
    adpcmChannels = makeChannels(1);
}

std::vector<SongPlayer::ChannelState>& SongPlayer::channelsOf(SoundSource source)
{
    switch (source) {
    case SoundSource::FM:
        return fmChannels;
    case SoundSource::SSG:
        return ssgChannels;
    case SoundSource::RHYTHM:
        return rhythmChannels;
    case SoundSource::ADPCM:
        break;
    }
    return adpcmChannels;
}

SongPlayer::ChannelState& SongPlayer::channelOf(const TrackDescriptor& track)
{
    return channelsOf(track.source)[static_cast<std::size_t>(track.channelInSource)];
}

// ---- Starting and stopping ----

void SongPlayer::beginPlayback(bool setsTiming, bool clearsState)
{
    // Ticks let pass before the start belong to what was playing before it.
    missedTicks = 0;
    TickCounter& tickCounter = *session.tickCounter;
    if (setsTiming) {
        opnaController->reset();
        const Song& song = *session.song;
        tickCounter.setTempo(song.getTempo());
        tickCounter.setSpeed(song.getSpeed());
        // A song naming a groove the module no longer has plays by tempo and speed
        // rather than by whatever groove the counter held before.
        const int groove = song.getGroove();
        const bool hasGroove = groove >= 0 && static_cast<std::size_t>(groove) < session.module->getGrooveCount();
        if (hasGroove) tickCounter.setGroove(session.module->getGroove(groove));
        tickCounter.setGrooveState(song.isUsedTempo() || !hasGroove ? tempoMode : grooveModeFromFirstEntry);
    }
    tickCounter.resetCount();
    tickCounter.setPlayState(true);
    if (clearsState) {
        clearEffectLists();
        resetStepCounters();
        resetChannelCounters();
    }
}

void SongPlayer::startAt(int order, int step, std::uint8_t flags, bool findsNext, bool restores)
{
    playFlags = flags;
    positionSetByEffect = false;
    playingOrder = order;
    playingStep = step;
    // A start outside the song (a stale cursor) begins where the first tick would
    // put it anyway, so the state scan below reads only steps that exist.
    checkValidPosition();
    if (findsNext) findNextStep();
    if (restores && retrieveChannelState) retrieveChannelStates();
}

void SongPlayer::playFromStart()
{
    auto lock = lockPlayback();
    playFromStartLocked();
}

void SongPlayer::playFromStartLocked()
{
    SessionScope scope(*this);
    if (!scope) return;
    beginPlayback(true, true);
    startAt(0, 0, playing, true, false);
}

void SongPlayer::playSong(int order)
{
    auto lock = lockPlayback();
    playSongLocked(order);
}

void SongPlayer::playSongLocked(int order)
{
    SessionScope scope(*this);
    if (!scope) return;
    beginPlayback(true, true);
    startAt(order, 0, playing, true, true);
}

void SongPlayer::playPattern(int order)
{
    auto lock = lockPlayback();
    playPatternLocked(order);
}

void SongPlayer::playPatternLocked(int order)
{
    SessionScope scope(*this);
    if (!scope) return;
    beginPlayback(true, true);
    startAt(order, 0, playing | patternLoop, true, true);
}

void SongPlayer::playFromPosition(int order, int step)
{
    auto lock = lockPlayback();
    playFromPositionLocked(order, step);
}

void SongPlayer::playFromPositionLocked(int order, int step)
{
    SessionScope scope(*this);
    if (!scope) return;
    beginPlayback(true, true);
    startAt(order, step, playing, true, true);
}

void SongPlayer::playStep(int order, int step)
{
    auto lock = lockPlayback();
    playStepLocked(order, step);
}

void SongPlayer::playStepLocked(int order, int step)
{
    SessionScope scope(*this);
    if (!scope) return;
    // A second single step in a row keeps the chip, the timing and the restored
    // channel states of the first.
    const bool wasSingleStep = hasFlag(singleStep);
    beginPlayback(!wasSingleStep, true);
    startAt(order, step, singleStep, false, !wasSingleStep);
}

void SongPlayer::stopPlayback()
{
    auto lock = lockPlayback();
    stopPlaybackUnlocked();
}

void SongPlayer::stopPlaybackUnlocked()
{
    missedTicks = 0;
    lastTickResult = -1;
    opnaController->reset();
    if (const std::shared_ptr<TickCounter> tickCounter = tickCounterRef.lock()) tickCounter->setPlayState(false);
    playFlags = 0;
    playingOrder = -1;
    playingStep = -1;
}

void SongPlayer::fitPlayingStepToPatternSize(int size)
{
    if (!hasFlag(playing) || size < 1 || playingStep < size) return;
    SessionScope scope(*this);
    playingStep = size - 1;
    if (scope) findNextStep();
}

// ---- Ticks ----

int SongPlayer::onStreamTick()
{
    std::unique_lock<chip::ProbedMutex> lock(mutex, std::defer_lock);
    if (pendingLocks.load() > 0 || !lock.try_lock()) {
        // The GUI thread is changing what the tick reads. The chip goes on sounding
        // the state of the last tick, and the next tick that gets the lock catches up.
        if (missedTicks.load(std::memory_order_relaxed) < maxMissedTicks) missedTicks.fetch_add(1);
        return lastTickResult.load(std::memory_order_relaxed);
    }

    int result = tickOnce();
    // One tick let pass is made up at a time, so that no callback does more than two.
    if (result >= 0 && missedTicks.load(std::memory_order_relaxed) > 0) {
        missedTicks.fetch_sub(1);
        const int next = tickOnce();
        // The step tick of the two is the one the caller must hear about.
        result = result == 0 && next > 0 ? 0 : next;
    }
    opnaController->sendRegisterWrites();
    lastTickResult.store(result, std::memory_order_relaxed);
    return result;
}

int SongPlayer::tickOnce()
{
    SessionScope scope(*this, true);
    if (!scope) {
        // The module or a neighbour is gone: nothing is left to play.
        if (playFlags.load() != 0) stopPlaybackUnlocked();
        return -1;
    }
    try {
        return tick();
    } catch (...) {
        // Only a model changed under the player without the playback lock gets here;
        // the audio thread must survive it, so playback stops instead.
        stopPlaybackUnlocked();
        return -1;
    }
}

int SongPlayer::tick()
{
    const int result = session.tickCounter->advance();
    // A step tick reads the song afresh, so that edits made in place (an effect typed
    // into a step) count from the next step on.
    if (result <= 0) patternSizes.clear();
    if (result > 0) {
        checkValidPosition();
        tickProcess(result);
    } else if (result < 0) {
        // Stopped: jam notes keep their sequences going.
        for (const TrackDescriptor& track : songLayout.tracks)
            opnaController->tickEvent(track.source, track.channelInSource);
    } else {
        checkValidPosition();
        if (moveToNextStep()) {
            stepProcess();
            if (!positionSetByEffect) findNextStep();
        } else if (!hasFlag(singleStep)) {
            stopPlaybackUnlocked();
        }
    }
    return result;
}

bool SongPlayer::moveToNextStep()
{
    if (!hasFlag(firstStepRead)) {
        playFlags |= firstStepRead;
        return true;
    }
    if (hasFlag(singleStep)) return false;
    if (nextOrder >= 0 && nextStep >= 0) {
        playingOrder = nextOrder;
        playingStep = nextStep;
        // The next position was chosen a step ago; an edit since may have removed it.
        checkValidPosition();
        return true;
    }
    positionSetByEffect = false;
    return false;
}

// ---- Positions ----

int SongPlayer::orderCount() const { return static_cast<int>(session.song->getOrderSize()); }

int SongPlayer::patternSizeOf(int order) const
{
    const int known = patternSizes.find(session.song, order);
    if (known >= 0) return known;
    const int size = static_cast<int>(session.song->getPatternSizeFromOrder(order));
    patternSizes.keep(session.song, order, size);
    return size;
}

bool SongPlayer::isValidPosition(int order, int step) const
{
    return order >= 0 && step >= 0 && order < orderCount() && step < patternSizeOf(order);
}

const Step& SongPlayer::stepAt(const TrackDescriptor& track, int order, int step) const
{
    return session.song->getTrack(track.number).getPatternFromOrder(order).getStep(step);
}

void SongPlayer::checkValidPosition()
{
    const int order = playingOrder;
    const int step = playingStep;
    const int orders = orderCount();
    int newOrder = order;
    if (order < 0 || step < 0 || order >= orders)
        newOrder = 0;
    else if (step < patternSizeOf(order))
        return;
    else if (order == orders - 1)
        newOrder = 0;
    else
        newOrder = order + 1;

    playingOrder = nextOrder = newOrder;
    playingStep = nextStep = 0;
}

void SongPlayer::findNextStep()
{
    nextOrder = playingOrder;
    nextStep = playingStep;
    const int size = patternSizeOf(nextOrder);
    if (size != 0 && nextStep < size - 1) {
        ++nextStep;
        return;
    }
    // Past the last order the song starts again; only a song-end effect stops it.
    if (!hasFlag(patternLoop)) nextOrder = nextOrder >= orderCount() - 1 ? 0 : nextOrder + 1;
    nextStep = 0;
}

// ---- Global effects ----

bool SongPlayer::executeGlobalEffects()
{
    bool isPositionSet = false;
    if (!hasFlag(patternLoop)) {
        isPositionSet = positionEffects.apply(
            playingOrder, orderCount(), [this](int order) { return patternSizeOf(order); }, nextOrder, nextStep);
    }
    positionEffects.clear();

    for (const StepEffect& effect : speedEffects) {
        if (effect.type == EffectKind::SPEED_TEMPO_CHANGE) {
            if (effect.value > largestSpeed)
                setTempoByEffect(effect.value);
            else
                setSpeedByEffect(effect.value);
        } else if (effect.type == EffectKind::GROOVE) {
            setGrooveByEffect(effect.value);
        }
    }
    speedEffects.clear();

    return isPositionSet;
}

void SongPlayer::setTempoByEffect(int tempo)
{
    TickCounter& tickCounter = *session.tickCounter;
    if (!tickCounter.isUsedGroove() && tempo == tickCounter.getTempo()) return;
    tickCounter.setTempo(tempo);
    tickCounter.setGrooveState(tempoMode);
}

void SongPlayer::setSpeedByEffect(int speed)
{
    TickCounter& tickCounter = *session.tickCounter;
    tickCounter.setSpeed(speed == 0 ? 1 : speed);
    tickCounter.setGrooveState(tempoMode);
}

void SongPlayer::setGrooveByEffect(int groove)
{
    if (groove < 0 || static_cast<std::size_t>(groove) >= session.module->getGrooveCount()) return;
    TickCounter& tickCounter = *session.tickCounter;
    tickCounter.setGroove(session.module->getGroove(groove));
    tickCounter.setGrooveState(grooveMode);
}
