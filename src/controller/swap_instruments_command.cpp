/*
 * Exchanges two instruments in the manager and, when asked, their numbers in the steps of one
 * song. Redo and undo run the same swap, because doing it twice restores the start. The
 * constructor checks the numbers, so that a bad one fails before anything is swapped.
 */
#include "controller/swap_instruments_command.hpp"

#include <stdexcept>
#include <utility>
#include "controller/command_target.hpp"
#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"

namespace
{
void checkInstrumentNumber(int number)
{
    if (number < 0 || number >= InstrumentsManager::slotCount) throw std::out_of_range("Invalid instrument number.");
}
}  // namespace

SwapInstrumentsCommand::SwapInstrumentsCommand(std::weak_ptr<InstrumentsManager> newManager,
                                               std::weak_ptr<Module> newModule, int firstNumber, int secondNumber,
                                               int songNumber, bool newSwapInPatterns)
    : AbstractCommand(CommandId::SWAP_INSTRUMENTS), manager(std::move(newManager)), module(std::move(newModule)),
      first(firstNumber), second(secondNumber), song(songNumber), swapInPatterns(newSwapInPatterns)
{
    checkInstrumentNumber(firstNumber);
    checkInstrumentNumber(secondNumber);
    // The song is looked up only for the exception it raises when it does not exist.
    if (newSwapInPatterns) lockCommandTarget(this->module)->getSong(songNumber);
}

void SwapInstrumentsCommand::redo() { swap(); }

void SwapInstrumentsCommand::undo() { swap(); }

void SwapInstrumentsCommand::swap()
{
    const std::shared_ptr<InstrumentsManager> instruments = lockCommandTarget(manager);
    // Both locks are taken before the first change: if this one throws, the instruments have not
    // been swapped without their steps.
    const std::shared_ptr<Module> locked = swapInPatterns ? lockCommandTarget(module) : nullptr;
    instruments->swapInstruments(first, second);
    if (locked) swapInSteps(*locked);
}

void SwapInstrumentsCommand::swapInSteps(Module& locked) const
{
    Song& target = locked.getSong(song);
    for (const TrackDescriptor& descriptor : target.getTrackDescriptors()) {
        Track& track = target.getTrack(descriptor.number);
        // Goes through the track's patterns, not its orders. A pattern used at several orders is
        // thus swapped once; a second pass would turn it back.
        for (int number = 0; number < Track::patternCount; ++number) {
            Pattern& pattern = track.getPattern(number);
            // An empty pattern has no instrument to swap; writing it would only make it
            // allocate its steps.
            if (!pattern.hasEvent()) continue;
            // What playback never reaches (after a jump, an end or a break) is left as it was.
            const int playedSteps = static_cast<int>(pattern.getEffectiveSize());
            for (int index = 0; index < playedSteps; ++index) {
                Step& step = pattern.getStep(index);
                // Read once, before either write: with 3 and 5 to swap, a step of 3 becomes 5 and
                // is not matched again.
                const int instrument = step.getInstrumentNumber();
                if (instrument == first)
                    step.setInstrumentNumber(second);
                else if (instrument == second)
                    step.setInstrumentNumber(first);
            }
        }
    }
}
