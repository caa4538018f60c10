// Construction, song selection, the new module, configuration changes, the
// audio-thread entries, the cursor and the command history.

#include "controller/halvor_quintet.hpp"

#include <stdexcept>
#include "chip/opna.hpp"
#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"
#include "model/song.hpp"
#include "playback/jam_manager.hpp"
#include "playback/opna_controller.hpp"
#include "playback/song_player.hpp"
#include "playback/tick_counter.hpp"
#include "settings/configuration.hpp"

namespace
{
constexpr int chipClock = 7987200;
constexpr int defaultTickFrequency = 60;

// Turns the weak pointer into an owning one, so the settings cannot vanish while the caller reads
// them; an expired pointer throws instead of yielding null.
std::shared_ptr<Configuration> lockConfiguration(const std::weak_ptr<Configuration>& config)
{
    std::shared_ptr<Configuration> locked = config.lock();
    if (!locked) throw std::invalid_argument("Configuration no longer exists.");
    return locked;
}

std::shared_ptr<Module> makeEmptyModule() { return std::make_shared<Module>("", "", "", "", "", defaultTickFrequency); }

// The expanded layout splits the third FM channel into four operator channels, hence 6 - 1 + 4 =
// 9. The count sizes the mute bits, so it has to match the layout.
int fmChannelCountOf(SongType type)
{
    switch (type) {
    case SongType::STANDARD:
        return 6;
    case SongType::FM3CH_EXPANDED:
        return 9;
    default:
        throw std::invalid_argument("Invalid SongType.");
    }
}
}  // namespace

HalvorQuintet::HalvorQuintet(std::weak_ptr<Configuration> config) : HalvorQuintet(std::move(config), nullptr) {}

// The initialiser list already locks the configuration, so an expired one throws before the engine
// is built. The flags set there are placeholders that the body replaces with the configured
// values.
HalvorQuintet::HalvorQuintet(std::weak_ptr<Configuration> config, std::unique_ptr<chip::OPNA> chip)
    : commandHistory(),
      instrumentsManager(std::make_shared<InstrumentsManager>(lockConfiguration(config)->getOverwriteUnusedUnedited())),
      previewInstrumentsManager(std::make_shared<InstrumentsManager>(true)), jamManager(std::make_unique<JamManager>()),
      tickCounter(std::make_shared<TickCounter>()), module(makeEmptyModule()), octave(4), currentSongNumber(0),
      currentTrack(0), currentOrder(0), currentStep(0), currentInstrument(-1), currentVolume(127),
      reverseFMVolumeOrder(false), markerOrder(-1), markerStep(-1), followPlay(true), writeOnlyUsedSamples(false)
{
    const std::shared_ptr<Configuration> settings = lockConfiguration(config);
    // A chip handed in is used as it is: the configured emulator, sample rate and buffer length go
    // only to a controller that makes its own chip. The volumes below apply to both.
    opnaController = chip ? std::make_shared<OPNAController>(std::move(chip))
                          : std::make_shared<OPNAController>(settings->getEmulator(), chipClock,
                                                             static_cast<int>(settings->getSampleRate()),
                                                             static_cast<int>(settings->getBufferLength()));
    opnaController->setMasterVolume(settings->getMixerVolumeMaster());
    opnaController->setMasterVolumeFM(settings->getMixerVolumeFM());
    opnaController->setMasterVolumeSSG(settings->getMixerVolumeSSG());
    songLayout = module->getSong(currentSongNumber).getSongLayout();
    // Built last, because it shares the controller, the instruments, the tick counter and the
    // module created above.
    songPlayer = std::make_unique<SongPlayer>(opnaController, instrumentsManager, tickCounter, module,
                                              settings->getRetrieveChannelState());
    writeOnlyUsedSamples = settings->getWriteOnlyUsedSamples();
    reverseFMVolumeOrder = settings->getReverseFMVolumeOrder();
}

// Defined here because the header only forward-declares the classes that the unique pointers own,
// and deleting them needs the complete types.
HalvorQuintet::~HalvorQuintet() = default;

Song& HalvorQuintet::currentSong() { return module->getSong(currentSongNumber); }

const Song& HalvorQuintet::currentSong() const { return module->getSong(currentSongNumber); }

// Only takes the lock; the work sits in selectSong so that makeNewModule, which already holds the
// non-recursive lock, can share it.
void HalvorQuintet::setCurrentSongNumber(int number)
{
    auto lock = songPlayer->lockPlayback();
    selectSong(number);
}

void HalvorQuintet::selectSong(int number)
{
    // Has to come first, since currentSong below looks the song up by this number.
    currentSongNumber = number;
    currentTrack = 0;
    currentOrder = 0;
    currentStep = 0;
    markerOrder = -1;
    markerStep = -1;

    const Song& song = currentSong();
    songLayout = song.getSongLayout();
    songPlayer->setSong(module, number);
    opnaController->reset();
    opnaController->setMode(songLayout.type);
    // The channels let go of what the song before played; it goes here, not on the
    // audio thread.
    opnaController->releaseRetiredInstruments();

    tickCounter->resetCount();
    tickCounter->setTempo(song.getTempo());
    tickCounter->setSpeed(song.getSpeed());
    // The counter gets the tempo and speed as well as the groove; the state set next depends on
    // which of them the song uses.
    tickCounter->setGroove(module->getGroove(song.getGroove()));
    tickCounter->setGrooveState(song.isUsedTempo() ? 2 : 0);

    const std::pair<SoundSource, int> channelCounts[] = {
        {SoundSource::FM, fmChannelCountOf(songLayout.type)},
        {SoundSource::SSG, 3},
        {SoundSource::RHYTHM, 6},
        {SoundSource::ADPCM, 1},
    };
    // Resizes the stored bits and clears the controller's mutes together, so the two agree. A
    // standard song gets 6 FM entries, an expanded one 9.
    for (const auto& [source, count] : channelCounts) {
        muteState[source].assign(static_cast<std::size_t>(count), false);
        for (int channel = 0; channel < count; ++channel)
            opnaController->setMuteState(source, channel, false);
    }
}

void HalvorQuintet::makeNewModule()
{
    // Must run before the lock is taken: stopping the player needs that same lock, which is not
    // recursive.
    stopPlayback();
    {
        auto lock = songPlayer->lockPlayback();
        instrumentsManager->clearAll();
        opnaController->reset();
        // The old module, its instruments and the song binding are replaced under one lock, so no
        // tick sees a mixture of old and new.
        module = makeEmptyModule();
        tickCounter->setTickRate(static_cast<int>(module->getTickFrequency()));
        selectSong(0);
    }
    currentInstrument = -1;
    // Recorded commands refer to the module just replaced, so they can no longer be undone.
    commandHistory.clear();
}

// The configuration is locked before playback, so an expired one throws with nothing changed.
void HalvorQuintet::changeConfiguration(std::weak_ptr<Configuration> config)
{
    const std::shared_ptr<Configuration> settings = lockConfiguration(config);
    auto lock = songPlayer->lockPlayback();
    opnaController->setRate(static_cast<int>(settings->getSampleRate()));
    opnaController->setDuration(static_cast<int>(settings->getBufferLength()));
    opnaController->setMasterVolume(settings->getMixerVolumeMaster());
    // A module with a mixer of its own keeps its levels.
    if (module->getMixerType() == 0) {
        opnaController->setMasterVolumeFM(settings->getMixerVolumeFM());
        opnaController->setMasterVolumeSSG(settings->getMixerVolumeSSG());
    }
    songPlayer->setChannelRetrieving(settings->getRetrieveChannelState());
    instrumentsManager->setOverwriteUnusedUnedited(settings->getOverwriteUnusedUnedited());
    writeOnlyUsedSamples = settings->getWriteOnlyUsedSamples();
    reverseFMVolumeOrder = settings->getReverseFMVolumeOrder();
}

int HalvorQuintet::onStreamTick()
{
    const int result = songPlayer->onStreamTick();
    // Only a step tick (0) moves the cursor; a countdown value such as 3, or -1 while stopped,
    // leaves it. Playing a single step leaves it too, so the user stays on the step being tried.
    if (result == 0 && followPlay && !songPlayer->isPlayingStep()) {
        const int order = songPlayer->getPlayingOrderNumber();
        // A negative order means there is no position to follow.
        if (order >= 0) {
            currentOrder = order;
            currentStep = songPlayer->getPlayingStepNumber();
        }
    }
    return result;
}

void HalvorQuintet::renderStreamSamples(std::int16_t* buffer, std::size_t frames)
{
    opnaController->mixSamples(buffer, frames);
}

TrackDescriptor HalvorQuintet::getCurrentTrackDescriptor() const
{
    return songLayout.tracks.at(static_cast<std::size_t>(currentTrack));
}

// The lock spans both the release and the command, so no tick can run between them or see a
// half-applied edit.
void HalvorQuintet::invokeCommand(std::unique_ptr<AbstractCommand> command)
{
    auto lock = songPlayer->lockPlayback();
    // What the last ticks let go of is freed here, not on the audio thread.
    opnaController->releaseRetiredInstruments();
    commandHistory.invoke(std::move(command));
}

// Follows the same sequence as invokeCommand, because undoing changes the same data that a tick
// reads.
void HalvorQuintet::undo()
{
    auto lock = songPlayer->lockPlayback();
    opnaController->releaseRetiredInstruments();
    commandHistory.undo();
}

void HalvorQuintet::redo()
{
    auto lock = songPlayer->lockPlayback();
    opnaController->releaseRetiredInstruments();
    commandHistory.redo();
}

void HalvorQuintet::clearCommandHistory() { commandHistory.clear(); }
