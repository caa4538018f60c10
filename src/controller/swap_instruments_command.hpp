#pragma once

#include <memory>
#include "controller/abstract_command.hpp"

class InstrumentsManager;
class Module;

/// Exchanges the numbers of two instruments; each keeps its kind, name and
/// properties. With `swapInPatterns` the steps of one song follow: within each
/// pattern's played length the two numbers trade places too. The swap is its own
/// inverse.
class SwapInstrumentsCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a number outside 0 to 127, or, with `newSwapInPatterns`,
    /// a song that does not exist.
    SwapInstrumentsCommand(std::weak_ptr<InstrumentsManager> newManager, std::weak_ptr<Module> newModule,
                           int firstNumber, int secondNumber, int songNumber, bool newSwapInPatterns);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    std::weak_ptr<Module> module;
    int first;
    int second;
    int song;
    bool swapInPatterns;

    void swap();
    void swapInSteps(Module& locked) const;
};
