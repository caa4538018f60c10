/*
 * Puts a typed pattern number at one order of a track. The constructor reads the former number
 * before anything is written, and redo and undo write through registerPattern. A second digit
 * changes the stored number in mergeWith.
 */
#include "controller/set_pattern_to_order_command.hpp"

#include "controller/typed_digit.hpp"
#include "model/song.hpp"

SetPatternToOrderCommand::SetPatternToOrderCommand(std::weak_ptr<Module> module, int songNumber, int trackNumber,
                                                   int orderNumber, int patternDigit, bool secondEntry)
    : AbstractCommand(CommandId::SET_PATTERN_TO_ORDER), song(std::move(module), songNumber), track(trackNumber),
      order(orderNumber), pattern(checkTypedDigit(patternDigit)),
      previousPattern(this->song.visitSong([trackNumber, orderNumber](const Song& target) {
          return target.getTrack(trackNumber).getOrderCell(orderNumber).patternNumber;
      })),
      entry(secondEntry)
{}

void SetPatternToOrderCommand::registerPattern(int number) const
{
    song.visitSong([this, number](Song& target) { target.getTrack(track).registerPatternToOrder(order, number); });
}

void SetPatternToOrderCommand::redo() { registerPattern(pattern); }

void SetPatternToOrderCommand::undo()
{
    registerPattern(previousPattern);
    entry.close();
}

bool SetPatternToOrderCommand::mergeWith(const AbstractCommand* other)
{
    const auto* next = dynamic_cast<const SetPatternToOrderCommand*>(other);
    // A command for another cell counts as null, so foldSecondDigit still runs and closes the
    // entry.
    if (next && (next->song.getSongNumber() != song.getSongNumber() || next->track != track || next->order != order))
        next = nullptr;
    if (!foldSecondDigit(entry, next ? &next->entry : nullptr, next ? next->pattern : 0, pattern, Track::patternCount))
        return false;
    // Writes the folded number at once: 1 then 2 gives 18. previousPattern still dates from before
    // the first digit, so one undo removes both.
    redo();
    return true;
}
