/*
 * Builds a two-character effect id from characters typed singly. The constructor keeps the step's
 * former id, redo writes the id as shown, and mergeWith joins a second character to an open entry.
 * An undo or a refused merge ends the entry; its text then has two characters and takes no more.
 */
#include "controller/set_effect_id_to_step_command.hpp"

#include <stdexcept>
#include "model/step.hpp"

SetEffectIDToStepCommand::SetEffectIDToStepCommand(std::weak_ptr<Module> module, int song, int track, int order,
                                                   int step, int effectColumnNumber, const std::string& newIdText,
                                                   bool fillEmptyValue, bool secondEntry)
    : AbstractCommand(CommandId::SET_EFFECT_ID_TO_STEP), position(std::move(module), song, track, order, step),
      effectColumn(effectColumnNumber), idText(newIdText), fillValue(false), complete(secondEntry)
{
    if (newIdText.size() != 1) throw std::invalid_argument("An effect id is typed one character at a time.");
    position.visitStep([&](const Step& target) {
        previousId = target.getEffectId(effectColumnNumber);
        // True only where the value was empty, so undo can write the empty value back without
        // having kept an old one.
        this->fillValue = fillEmptyValue && target.getEffectValue(effectColumnNumber) == Step::noValue;
    });
}

std::string SetEffectIDToStepCommand::shownId() const { return idText.size() == 1 ? "0" + idText : idText; }

void SetEffectIDToStepCommand::completeWithShownId()
{
    idText = shownId();
    complete = true;
}

void SetEffectIDToStepCommand::redo()
{
    const std::string shown = shownId();
    position.visitStep([&](Step& target) {
        target.setEffectId(effectColumn, shown);
        if (fillValue) target.setEffectValue(effectColumn, 0);
    });
}

void SetEffectIDToStepCommand::undo()
{
    position.visitStep([this](Step& target) {
        target.setEffectId(effectColumn, previousId);
        if (fillValue) target.setEffectValue(effectColumn, Step::noValue);
    });
    if (!complete) completeWithShownId();
}

// With A held and B typed next into the same cell, the text becomes AB and redo writes it. The
// former id stays the one from before A, so a single undo takes back both characters. A null
// pointer or another kind of command ends the entry too.
bool SetEffectIDToStepCommand::mergeWith(const AbstractCommand* other)
{
    if (complete) return false;
    const auto* next = dynamic_cast<const SetEffectIDToStepCommand*>(other);
    if (next && next->complete && next->position.isSameStep(position) && next->effectColumn == effectColumn) {
        idText += next->idText;
        complete = true;
        redo();
        return true;
    }
    completeWithShownId();
    return false;
}
