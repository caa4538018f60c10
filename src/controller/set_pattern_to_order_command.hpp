#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/song_reference.hpp"

/// Registers a pattern at one track's order from a hexadecimal digit typed into the
/// order list; the second digit typed into the same cell merges into this command
/// (first × 16 + second, one undo entry). The used counts of the patterns follow.
class SetPatternToOrderCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a digit outside 0 to 15 and for a track or order that
    /// does not exist. `secondEntry`: the digit is the second one typed.
    SetPatternToOrderCommand(std::weak_ptr<Module> module, int songNumber, int trackNumber, int orderNumber,
                             int patternDigit, bool secondEntry);

    void redo() override;
    void undo() override;
    bool mergeWith(const AbstractCommand* other) override;

private:
    SongReference song;
    int track;
    int order;
    int pattern;
    int previousPattern;
    TypedEntry entry;

    void registerPattern(int number) const;
};
