#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// How a typed effect value is stored, chosen by the pattern editor for effects
/// that are shown in another sense than playback reads them.
enum class EffectValueConversion : int
{
    NONE = 0,
    /// A volume delay on an FM track shown with reversed volumes: 127 minus a
    /// value below 128.
    REVERSED_VOLUME = 1,
    /// The brightness effect on such a track: 256 minus a value above 0.
    NEGATION = 2
};

/// Sets the value of one effect of a step from a hexadecimal digit typed into its
/// cell; the second digit typed into the same cell merges into this command
/// (first × 16 + second, one undo entry). The command keeps the typed value and
/// converts it only as it writes it.
class SetEffectValueToStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a digit outside 0 to 15, an effect column outside 0 to
    /// 3 and a step that does not exist; std::invalid_argument for a conversion
    /// other than 0 to 2. `secondEntry`: the digit is the second one typed.
    SetEffectValueToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step,
                                int effectColumnNumber, int valueDigit, int newConversion, bool secondEntry);

    void redo() override;
    void undo() override;
    bool mergeWith(const AbstractCommand* other) override;

private:
    StepPosition position;
    int effectColumn;
    int value;
    int previousValue;
    EffectValueConversion conversion;
    TypedEntry entry;

    int convertedValue() const;
};
