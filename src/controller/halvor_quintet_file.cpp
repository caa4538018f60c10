// The module and its songs (settings, bookmarks, key signatures, clean-ups), read
// access to orders and steps, the chip and stream parameters, the real chip, and the
// bridge to the file formats for modules, instruments and banks.

#include "controller/halvor_quintet.hpp"

#include <algorithm>
#include <exception>
#include <iterator>
#include <set>
#include "chip/real_chip_entry.hpp"
#include "controller/add_instrument_command.hpp"
#include "controller/instrument_slot_check.hpp"
#include "instrument/instruments_manager.hpp"
#include "io/abstract_bank.hpp"
#include "io/bank_io_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/instrument_io_manager.hpp"
#include "io/module_io_manager.hpp"
#include "model/module.hpp"
#include "model/song.hpp"
#include "playback/opna_controller.hpp"
#include "playback/song_player.hpp"
#include "playback/tick_counter.hpp"

namespace
{
// Reaches a step by way of the track and the pattern placed at the given order, so `order` is a
// position in the song's order list and not a pattern number. The step getters below read one
// field from the returned reference within the same expression and hand back that value, so none
// of them holds on to the reference while the song may change.
const Step& stepAt(const Song& song, int track, int order, int step)
{
    return song.getTrack(track).getPatternFromOrder(order).getStep(step);
}
}  // namespace

// ---- Module information and settings ----

void HalvorQuintet::setModulePath(const std::string& path) { module->setFilePath(path); }
std::string HalvorQuintet::getModulePath() const { return module->getFilePath(); }
void HalvorQuintet::setModuleTitle(const std::string& title) { module->setTitle(title); }
std::string HalvorQuintet::getModuleTitle() const { return module->getTitle(); }
void HalvorQuintet::setModuleAuthor(const std::string& author) { module->setAuthor(author); }
std::string HalvorQuintet::getModuleAuthor() const { return module->getAuthor(); }
void HalvorQuintet::setModuleCopyright(const std::string& copyright) { module->setCopyright(copyright); }
std::string HalvorQuintet::getModuleCopyright() const { return module->getCopyright(); }
void HalvorQuintet::setModuleComment(const std::string& comment) { module->setComment(comment); }
std::string HalvorQuintet::getModuleComment() const { return module->getComment(); }

// The tick frequency lives in two places, the module, which is saved and exported, and the tick
// counter, which paces playback. Both are set under one playback lock so that no tick taken under
// that lock sees them disagree. The exports throw for a frequency of 0, since they divide the rate
// by it, so callers should pass a positive value.
void HalvorQuintet::setModuleTickFrequency(int frequency)
{
    auto lock = songPlayer->lockPlayback();
    module->setTickFrequency(static_cast<std::uint32_t>(frequency));
    tickCounter->setTickRate(frequency);
}

int HalvorQuintet::getModuleTickFrequency() const { return static_cast<int>(module->getTickFrequency()); }

void HalvorQuintet::setModuleStepHighlight1Distance(std::size_t distance)
{
    module->setStepHighlight1Distance(distance);
}

std::size_t HalvorQuintet::getModuleStepHighlight1Distance() const { return module->getStepHighlight1Distance(); }

void HalvorQuintet::setModuleStepHighlight2Distance(std::size_t distance)
{
    module->setStepHighlight2Distance(distance);
}

std::size_t HalvorQuintet::getModuleStepHighlight2Distance() const { return module->getStepHighlight2Distance(); }
// The mixer type and the custom levels are only stored in the module by these setters. The levels
// of the running chip are set apart from them, through setFMVolume and setSSGVolume.
void HalvorQuintet::setModuleMixerType(int type) { module->setMixerType(type); }
int HalvorQuintet::getModuleMixerType() const { return module->getMixerType(); }
void HalvorQuintet::setModuleCustomMixerFMLevel(double dB) { module->setCustomMixerFMLevel(dB); }
double HalvorQuintet::getModuleCustomMixerFMLevel() const { return module->getCustomMixerFMLevel(); }
void HalvorQuintet::setModuleCustomMixerSSGLevel(double dB) { module->setCustomMixerSSGLevel(dB); }
double HalvorQuintet::getModuleCustomMixerSSGLevel() const { return module->getCustomMixerSSGLevel(); }
std::size_t HalvorQuintet::getGrooveCount() const { return module->getGrooveCount(); }
// Returns the groove by value, so editing the result changes nothing until it is handed back
// through setGroove or setGrooves.
std::vector<int> HalvorQuintet::getGroove(int number) const { return module->getGroove(number); }

void HalvorQuintet::setGrooves(const std::vector<std::vector<int>>& grooves)
{
    // Held over the replacement and the loop below, so playback cannot run between them and meet a
    // song whose groove number is already past the end of the new list.
    auto lock = songPlayer->lockPlayback();
    module->setGrooves(grooves);
    // A shorter list can leave songs naming a groove that is gone, which neither
    // playback nor the module file can take: they move to the last groove left.
    if (grooves.empty()) return;
    // With two grooves left this is 1: a song using groove 3 moves to 1, while songs using 0 or 1
    // keep theirs. The early return for an empty list matters here, because the result would
    // otherwise be -1 and every song with a groove number of 0 or more would be given it.
    const int last = static_cast<int>(grooves.size()) - 1;
    // All songs are walked, not just the current one, since any of them may name a groove that was
    // dropped.
    for (std::size_t i = 0; i < module->getSongCount(); ++i) {
        Song& song = module->getSong(static_cast<int>(i));
        if (song.getGroove() > last) song.setGroove(last);
    }
}

void HalvorQuintet::setGroove(int number, const std::vector<int>& groove)
{
    auto lock = songPlayer->lockPlayback();
    module->setGroove(number, groove);
}

// ---- Clean-ups ----

void HalvorQuintet::clearUnusedPatterns()
{
    auto lock = songPlayer->lockPlayback();
    module->clearUnusedPatterns();
}

// Finds the duplicates and rewrites the patterns under one lock, so the map still describes the
// instruments when it is applied. The same map is returned, letting the caller see which numbers
// were exchanged. This method itself asks for no instrument to be removed.
std::unordered_map<int, int> HalvorQuintet::replaceDuplicateInstrumentsInPatterns()
{
    auto lock = songPlayer->lockPlayback();
    const std::unordered_map<int, int> duplicates = instrumentsManager->findDuplicateInstruments();
    module->replaceDuplicateInstrumentsInPatterns(duplicates);
    return duplicates;
}

// Takes the instruments the manager holds and leaves out those the module's songs refer to. With
// 0, 1 and 2 in the manager and 0 and 2 in use, the result is just 1. A number that is in use but
// has no instrument behind it does not appear, and the result keeps the manager's order.
std::vector<int> HalvorQuintet::getUnusedInstrumentIndices() const
{
    const std::set<int> used = module->getRegisteredInstruments();
    std::vector<int> unused;
    for (int number : instrumentsManager->getInstrumentIndices()) {
        if (!used.count(number)) unused.push_back(number);
    }
    return unused;
}

void HalvorQuintet::clearUnusedInstrumentProperties()
{
    auto lock = songPlayer->lockPlayback();
    instrumentsManager->clearUnusedInstrumentProperties();
}

void HalvorQuintet::clearUnusedADPCMSamples()
{
    auto lock = songPlayer->lockPlayback();
    instrumentsManager->clearUnusedADPCMSamples();
}

void HalvorQuintet::clearAllInstruments()
{
    auto lock = songPlayer->lockPlayback();
    instrumentsManager->clearAll();
}

// ---- Songs ----

std::size_t HalvorQuintet::getSongCount() const { return module->getSongCount(); }

void HalvorQuintet::addSong(SongType type, const std::string& title)
{
    auto lock = songPlayer->lockPlayback();
    // The current song stays selected: a caller that wants to work on the new one has to select it
    // afterwards.
    module->addSong(type, title);
}

// Reorders the songs and keeps the same song current under its new number. Entry i of `numbers` is
// the old number of the song that ends up at i. Selecting happens under the same lock as the
// sorting, so playback cannot run in between with a number that now means another song.
void HalvorQuintet::sortSongs(const std::vector<int>& numbers)
{
    auto lock = songPlayer->lockPlayback();
    module->sortSongs(numbers);
    // The position of the old number in the list is the song's new number: with {2, 0, 1} and song
    // 0 current, it is found at position 1, so song 1 is selected. If the list does not contain
    // the current song, song 0 is selected instead.
    const auto kept = std::find(numbers.begin(), numbers.end(), currentSongNumber);
    selectSong(kept == numbers.end() ? 0 : static_cast<int>(std::distance(numbers.begin(), kept)));
}

SongLayout HalvorQuintet::getSongLayout(int song) const { return module->getSong(song).getSongLayout(); }

void HalvorQuintet::changeSongType(int song, SongType type)
{
    auto lock = songPlayer->lockPlayback();
    module->getSong(song).changeSongType(type);
    // The player, the chip mode and the cursor were sized for the old layout.
    if (song == currentSongNumber) selectSong(song);
}

void HalvorQuintet::setSongTitle(int song, const std::string& title) { module->getSong(song).setTitle(title); }
std::string HalvorQuintet::getSongTitle(int song) const { return module->getSong(song).getTitle(); }

// The tempo is always stored in the song, but the tick counter follows only when that song is the
// current one, because the counter paces the current song. Without the test, editing another song
// would change the speed of the one being played.
void HalvorQuintet::setSongTempo(int song, int tempo)
{
    auto lock = songPlayer->lockPlayback();
    module->getSong(song).setTempo(tempo);
    if (song == currentSongNumber) tickCounter->setTempo(tempo);
}

int HalvorQuintet::getSongTempo(int song) const { return module->getSong(song).getTempo(); }

// Works like setSongTempo: stored for any song, passed on to the tick counter only for the current
// one.
void HalvorQuintet::setSongSpeed(int song, int speed)
{
    auto lock = songPlayer->lockPlayback();
    module->getSong(song).setSpeed(speed);
    if (song == currentSongNumber) tickCounter->setSpeed(speed);
}

int HalvorQuintet::getSongSpeed(int song) const { return module->getSong(song).getSpeed(); }

void HalvorQuintet::setSongGroove(int song, int groove)
{
    auto lock = songPlayer->lockPlayback();
    module->getSong(song).setGroove(groove);
    tickCounter->setGroove(module->getGroove(groove));
}

int HalvorQuintet::getSongGroove(int song) const { return module->getSong(song).getGroove(); }

void HalvorQuintet::toggleTempoOrGrooveInSong(int song, bool useTempo)
{
    auto lock = songPlayer->lockPlayback();
    module->getSong(song).toggleTempoOrGroove(useTempo);
    tickCounter->setGrooveState(useTempo ? 2 : 0);
}

bool HalvorQuintet::isUsedTempoInSong(int song) const { return module->getSong(song).isUsedTempo(); }

void HalvorQuintet::transposeSong(int song, int semitones, const std::vector<int>& excludedInstruments)
{
    auto lock = songPlayer->lockPlayback();
    module->getSong(song).transpose(semitones, excludedInstruments);
}

void HalvorQuintet::swapTracks(int song, int trackA, int trackB)
{
    auto lock = songPlayer->lockPlayback();
    module->getSong(song).swapTracks(trackA, trackB);
}

// ---- Bookmarks and key signatures ----

int HalvorQuintet::addBookmark(int song, const std::string& name, int order, int step)
{
    // Bookmark and key signature edits go straight to the song: they take no playback lock, do not
    // touch the player or the tick counter, and are not run through invokeCommand.
    return module->getSong(song).addBookmark(name, order, step);
}

void HalvorQuintet::changeBookmark(int song, int index, const std::string& name, int order, int step)
{
    module->getSong(song).changeBookmark(index, name, order, step);
}

void HalvorQuintet::removeBookmark(int song, int index) { module->getSong(song).removeBookmark(index); }
void HalvorQuintet::clearBookmark(int song) { module->getSong(song).clearBookmarks(); }

void HalvorQuintet::swapBookmarks(int song, int indexA, int indexB)
{
    module->getSong(song).swapBookmarks(indexA, indexB);
}

void HalvorQuintet::sortBookmarkByPosition(int song) { module->getSong(song).sortBookmarksByPosition(); }
void HalvorQuintet::sortBookmarkByName(int song) { module->getSong(song).sortBookmarksByName(); }
// The bookmark is returned by value, so changing it has no effect on the song; use changeBookmark
// for that.
Bookmark HalvorQuintet::getBookmark(int song, int index) const { return module->getSong(song).getBookmark(index); }
std::size_t HalvorQuintet::getBookmarkSize(int song) const { return module->getSong(song).getBookmarkSize(); }

std::vector<int> HalvorQuintet::findBookmarks(int song, int order, int step) const
{
    return module->getSong(song).findBookmarks(order, step);
}

Bookmark HalvorQuintet::getNextBookmark(int song, int order, int step) const
{
    return module->getSong(song).getNextBookmark(order, step);
}

Bookmark HalvorQuintet::getPreviousBookmark(int song, int order, int step) const
{
    return module->getSong(song).getPreviousBookmark(order, step);
}

void HalvorQuintet::addKeySignature(int song, int key, int order, int step)
{
    module->getSong(song).addKeySignature(key, order, step);
}

void HalvorQuintet::changeKeySignature(int song, int index, int key, int order, int step)
{
    module->getSong(song).changeKeySignature(index, key, order, step);
}

void HalvorQuintet::removeKeySignature(int song, int index) { module->getSong(song).removeKeySignature(index); }
void HalvorQuintet::clearKeySignature(int song) { module->getSong(song).clearKeySignatures(); }

KeySignature HalvorQuintet::getKeySignature(int song, int index) const
{
    return module->getSong(song).getKeySignature(index);
}

std::size_t HalvorQuintet::getKeySignatureSize(int song) const { return module->getSong(song).getKeySignatureSize(); }

int HalvorQuintet::searchKeySignatureAt(int song, int order, int step) const
{
    return module->getSong(song).searchKeySignatureAt(order, step);
}

// ---- Tracks, orders and steps ----

void HalvorQuintet::setEffectDisplayWidth(int song, int track, std::size_t width)
{
    module->getSong(song).getTrack(track).setEffectDisplayWidth(width);
}

std::size_t HalvorQuintet::getEffectDisplayWidth(int song, int track) const
{
    return module->getSong(song).getTrack(track).getEffectDisplayWidth();
}

void HalvorQuintet::setTrackVisibility(int song, int track, bool visible)
{
    module->getSong(song).getTrack(track).setVisibility(visible);
}

bool HalvorQuintet::isVisibleTrack(int song, int track) const
{
    return module->getSong(song).getTrack(track).isVisible();
}

std::vector<OrderCell> HalvorQuintet::getOrderData(int song, int order) const
{
    return module->getSong(song).getOrderData(order);
}

std::size_t HalvorQuintet::getOrderSize(int song) const { return module->getSong(song).getOrderSize(); }
bool HalvorQuintet::canAddNewOrder(int song) const { return module->getSong(song).canAddNewOrder(); }

int HalvorQuintet::getStepNoteNumber(int song, int track, int order, int step) const
{
    return stepAt(module->getSong(song), track, order, step).getNoteNumber();
}

int HalvorQuintet::getStepInstrument(int song, int track, int order, int step) const
{
    return stepAt(module->getSong(song), track, order, step).getInstrumentNumber();
}

int HalvorQuintet::getStepVolume(int song, int track, int order, int step) const
{
    return stepAt(module->getSong(song), track, order, step).getVolume();
}

std::string HalvorQuintet::getStepEffectID(int song, int track, int order, int step, int column) const
{
    return stepAt(module->getSong(song), track, order, step).getEffectId(column);
}

int HalvorQuintet::getStepEffectValue(int song, int track, int order, int step, int column) const
{
    return stepAt(module->getSong(song), track, order, step).getEffectValue(column);
}

// The size belongs to an order and can differ from one order to the next, so a step is only valid
// against the size of its own order. getDefaultPatternSize gives the song's general setting
// instead.
std::size_t HalvorQuintet::getPatternSizeFromOrderNumber(int song, int order) const
{
    return module->getSong(song).getPatternSizeFromOrder(order);
}

// The new size and the player's adjustment to it happen under one lock. Otherwise a tick could run
// in between with a playing step that lies past the shortened pattern, such as step 40 after a
// change from 64 to 32.
void HalvorQuintet::setDefaultPatternSize(int song, std::size_t size)
{
    auto lock = songPlayer->lockPlayback();
    module->getSong(song).setDefaultPatternSize(size);
    // The player plays the current song only.
    if (song == currentSongNumber) songPlayer->fitPlayingStepToPatternSize(static_cast<int>(size));
}

std::size_t HalvorQuintet::getDefaultPatternSize(int song) const
{
    return module->getSong(song).getDefaultPatternSize();
}

// ---- Chip, audio stream and real chip ----

int HalvorQuintet::getOutputRate() const { return opnaController->getRate(); }

// An export saves this rate, switches the chip to its own and puts the saved one back when it
// ends, so a rate set while an export runs would be overwritten by that restore.
void HalvorQuintet::setStreamRate(int rate)
{
    auto lock = songPlayer->lockPlayback();
    opnaController->setRate(rate);
}

int HalvorQuintet::getOutputBufferDuration() const { return opnaController->getDuration(); }

// The duration is in milliseconds and also sets the chunk size of the WAV export: 40 at a rate of
// 44100 gives 44100 * 40 / 1000 = 1764 frames.
void HalvorQuintet::setStreamDuration(int duration)
{
    auto lock = songPlayer->lockPlayback();
    opnaController->setDuration(duration);
}

// An export borrows the chip's rate but leaves these three volumes alone, so a WAV file is
// rendered with whatever levels are set here.
void HalvorQuintet::setMasterVolume(int percentage) { opnaController->setMasterVolume(percentage); }
void HalvorQuintet::setFMVolume(double dB) { opnaController->setMasterVolumeFM(dB); }
void HalvorQuintet::setSSGVolume(double dB) { opnaController->setMasterVolumeSSG(dB); }
// No length is passed, so the caller must supply a buffer large enough for the whole history the
// controller writes.
void HalvorQuintet::getOutputHistory(std::int16_t* destination) { opnaController->getOutputHistory(destination); }

// The entry is taken over whatever the result: a caller that gets false no longer owns it and
// needs a new one to try again.
bool HalvorQuintet::connectToRealChip(int kind, std::unique_ptr<RealChipEntry> entry)
{
    auto lock = songPlayer->lockPlayback();
    return opnaController->connectToRealChip(kind, std::move(entry));
}

int HalvorQuintet::getRealChipInterface() const { return opnaController->getRealChipInterface(); }
bool HalvorQuintet::hasConnectedToRealChip() const { return opnaController->hasConnectedToRealChip(); }

// ---- Files and instrument copies ----

void HalvorQuintet::loadModule(const ByteBuffer& bytes)
{
    // Reading starts from a fresh module, so nothing of the one open before can mix with what the
    // file brings.
    makeNewModule();
    // The exception is kept and thrown again later instead of being handled in the catch block, so
    // the clean-up runs after the reading lock is released and the caller still receives the
    // original error with its type.
    std::exception_ptr failure;
    {
        // Held for the whole read, so playback cannot walk through songs and instruments that are
        // only partly filled in.
        auto lock = songPlayer->lockPlayback();
        try {
            ModuleIOManager::getInstance().loadModule(bytes, module, instrumentsManager);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Half a module is no module: a file that fails leaves a new empty one, never
    // the songs and instruments read before the damage.
    if (failure) {
        makeNewModule();
        std::rethrow_exception(failure);
    }
    {
        auto lock = songPlayer->lockPlayback();
        // The reader is given only the module and the instruments, so the tick counter has to be
        // told the loaded frequency here. Selecting song 0 then replaces a selection that belonged
        // to the module before the read.
        tickCounter->setTickRate(static_cast<int>(module->getTickFrequency()));
        selectSong(0);
        // The chip's resets and set-up writes of the open reach it here, not in the
        // first callback of the new song (a mix meanwhile plays silence, as an open
        // sounds anyway, and waits for nothing).
        opnaController->flushRegisterWrites();
    }
    // Earlier commands refer to songs and instruments that the load has replaced, so undoing them
    // now would act on the wrong module. A failed load leaves by the rethrow above and does not
    // get here.
    commandHistory.clear();
}

// Fills a byte buffer only. Writing it to disk is up to the caller, and this method neither uses
// nor changes the path kept by setModulePath.
void HalvorQuintet::saveModule(ByteBuffer& out) const
{
    ModuleIOManager::getInstance().saveModule(out, module, instrumentsManager);
}

void HalvorQuintet::saveInstrument(ByteBuffer& out, int number) const
{
    InstrumentIOManager::getInstance().saveInstrument(out, instrumentsManager, number);
}

void HalvorQuintet::exportInstrumentsToBankFile(ByteBuffer& out, const std::vector<int>& numbers) const
{
    BankIOManager::getInstance().saveBank(out, instrumentsManager, numbers);
}

// Works in two stages: the reader builds the instrument and places its properties in the manager,
// then a command adds the instrument itself so that the addition enters the command history. If
// reading throws, no command is made and the error goes to the caller.
void HalvorQuintet::loadInstrument(const ByteBuffer& bytes, const std::string& path, int number)
{
    // Refused before reading: the reader places the instrument's properties, and an
    // instrument the command then refused would leave them unused behind it.
    checkFreeInstrumentSlot(*instrumentsManager, number);
    std::unique_ptr<AbstractInstrument> instrument;
    {
        // Covers the reading only, because the reader changes the manager that playback also uses.
        // The block ends before invokeCommand, so the command runs without this lock.
        auto lock = songPlayer->lockPlayback();
        instrument = InstrumentIOManager::getInstance().loadInstrument(bytes, path, instrumentsManager, number);
    }
    invokeCommand(std::make_unique<AddInstrumentCommand>(instrumentsManager, std::move(instrument)));
}

// `index` picks the instrument within the bank and `number` is the slot it gets in the module, so
// entry 5 of a bank can go into slot 0. Otherwise it takes the same path as loadInstrument, with
// the slot checked first for the same reason.
void HalvorQuintet::importInstrument(const AbstractBank& bank, std::size_t index, int number)
{
    checkFreeInstrumentSlot(*instrumentsManager, number);
    std::unique_ptr<AbstractInstrument> instrument;
    {
        auto lock = songPlayer->lockPlayback();
        instrument = bank.loadInstrument(index, instrumentsManager, number);
    }
    invokeCommand(std::make_unique<AddInstrumentCommand>(instrumentsManager, std::move(instrument)));
}

// Gives the caller a copy of its own, so changes to it do not reach the module and it stays valid
// after the original is removed. An empty slot gives null, which callers must check for.
std::unique_ptr<AbstractInstrument> HalvorQuintet::getInstrument(int number) const
{
    const std::shared_ptr<AbstractInstrument> instrument = instrumentsManager->getInstrumentSharedPtr(number);
    return instrument ? instrument->clone() : nullptr;
}
