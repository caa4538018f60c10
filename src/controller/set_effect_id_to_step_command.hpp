#pragma once

#include <memory>
#include <string>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Sets the id of one effect of a step from characters typed one at a time. The
/// first character c shows as the id "0c" at once; the second character typed
/// into the same cell merges into this command, and the id becomes the two
/// characters, as one undo entry. With the fill option an empty effect value
/// becomes 0 together with the id.
///
/// Every id this command writes has two characters: a second character that stands
/// alone (its first went to another command) is written as "0c" as well.
class SetEffectIDToStepCommand final : public AbstractCommand
{
public:
    /// std::invalid_argument for an id text that is not one character; std::out_of_range
    /// for an effect column outside 0 to 3 and for a step that does not exist.
    /// `fillEmptyValue`: set the effect value to 0 when it is empty. `secondEntry`: the
    /// character is the second one typed into the cell.
    SetEffectIDToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step,
                             int effectColumnNumber, const std::string& newIdText, bool fillEmptyValue,
                             bool secondEntry);

    void redo() override;
    void undo() override;
    bool mergeWith(const AbstractCommand* other) override;

private:
    StepPosition position;
    int effectColumn;
    /// The characters typed so far, or the id as shown once the entry is complete.
    std::string idText;
    std::string previousId;
    /// True when the value was empty and is to become 0.
    bool fillValue;
    /// Set when no further character may merge.
    bool complete;

    /// The id as written: the typed text, led by "0" while it has one character.
    std::string shownId() const;
    /// Ends the entry with the id shown so far.
    void completeWithShownId();
};
