#pragma once

// Controllers for the tests: one over our emulation core, one whose chip records
// every register write. Songs and instruments are built straight in the model,
// as the operations of the other areas of the controller would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "controller/abstract_command.hpp"
#include "controller/halvor_quintet.hpp"
#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"
#include "model/song.hpp"
#include "playback/jam_manager.hpp"
#include "playback/opna_controller.hpp"
#include "playback/opna_test_support.hpp"
#include "playback/tick_counter.hpp"
#include "settings/configuration.hpp"

class HalvorQuintetTestAccess
{
public:
    static Module& module(HalvorQuintet& core) { return *core.module; }
    static InstrumentsManager& instruments(HalvorQuintet& core) { return *core.instrumentsManager; }
    static OPNAController& opna(HalvorQuintet& core) { return *core.opnaController; }
    static JamManager& jam(HalvorQuintet& core) { return *core.jamManager; }
    static CommandHistory& history(HalvorQuintet& core) { return core.commandHistory; }
    static void invoke(HalvorQuintet& core, std::unique_ptr<AbstractCommand> command)
    {
        core.invokeCommand(std::move(command));
    }
    static std::weak_ptr<Module> moduleReference(HalvorQuintet& core) { return core.module; }
    static const std::unordered_map<SoundSource, std::vector<bool>>& muteState(HalvorQuintet& core)
    {
        return core.muteState;
    }
};

namespace controller_test
{
using Access = HalvorQuintetTestAccess;

/// Writes a note into a step of song 0, as the step commands do.
class SetNoteCommand final : public AbstractCommand
{
public:
    SetNoteCommand(std::weak_ptr<Module> newModule, int trackNumber, int stepNumber, int newNote)
        : AbstractCommand(CommandId::SET_KEY_ON_TO_STEP), module(std::move(newModule)), track(trackNumber),
          step(stepNumber), note(newNote), previous(target().getNoteNumber())
    {}
    void redo() override { target().setNoteNumber(note); }
    void undo() override { target().setNoteNumber(previous); }

private:
    std::weak_ptr<Module> module;
    int track;
    int step;
    int note;
    int previous;

    Step& target() { return module.lock()->getSong(0).getTrack(track).getPatternFromOrder(0).getStep(step); }
};

/// The size of each sound source's mute bits, and whether any bit is set.
inline std::unordered_map<SoundSource, std::size_t> muteSizes(HalvorQuintet& core, bool* anyMuted = nullptr)
{
    std::unordered_map<SoundSource, std::size_t> sizes;
    for (const auto& [source, bits] : Access::muteState(core)) {
        sizes[source] = bits.size();
        if (anyMuted && std::find(bits.begin(), bits.end(), true) != bits.end()) *anyMuted = true;
    }
    return sizes;
}

/// A controller over the emulation core, with a new module.
/// A controller over our emulation core (or the given chip) with a new module; the
/// emulator's line on standard error is kept out of the test log.
inline std::unique_ptr<HalvorQuintet> makeQuietController(std::shared_ptr<Configuration> config,
                                                          std::unique_ptr<chip::OPNA> chip = nullptr)
{
    ::testing::internal::CaptureStderr();
    auto core =
        chip ? std::make_unique<HalvorQuintet>(config, std::move(chip)) : std::make_unique<HalvorQuintet>(config);
    ::testing::internal::GetCapturedStderr();
    core->makeNewModule();
    return core;
}

class ControllerTest : public ::testing::Test
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::unique_ptr<HalvorQuintet> core;

    void SetUp() override { makeCore(); }

    void makeCore() { core = makeQuietController(config); }

    Module& module() { return Access::module(*core); }
    InstrumentsManager& instruments() { return Access::instruments(*core); }
    OPNAController& opna() { return Access::opna(*core); }
    Song& song(int number = 0) { return module().getSong(number); }
    Step& step(int track, int order, int index)
    {
        return song(core->getCurrentSongNumber()).getTrack(track).getPatternFromOrder(order).getStep(index);
    }

    /// Appends an FM3ch expanded song and makes it current.
    void selectExpandedSong() { core->setCurrentSongNumber(module().addSong(SongType::FM3CH_EXPANDED, "expanded")); }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            core->onStreamTick();
    }
};

/// A controller whose chip records its register writes.
class RecordedControllerTest : public ControllerTest
{
protected:
    std::shared_ptr<opna_test::ModelProbe> probe = std::make_shared<opna_test::ModelProbe>();

    void SetUp() override
    {
        core = std::make_unique<HalvorQuintet>(config, opna_test::makeRecordingChip(probe));
        core->makeNewModule();
        probe->writes.clear();
    }

    /// The writes since the last call, of the registers first to last.
    opna_test::Writes takeWrites(std::uint32_t first = 0, std::uint32_t last = 0x1FF)
    {
        opna_test::Writes selected;
        for (const opna_test::Write& write : probe->writes)
            if (write.address >= first && write.address <= last) selected.push_back(write);
        probe->writes.clear();
        return selected;
    }

    /// The values written to one register since the last call.
    std::vector<int> takeValues(std::uint32_t address)
    {
        std::vector<int> values;
        for (const opna_test::Write& write : takeWrites(address, address))
            values.push_back(write.value);
        return values;
    }

    /// An FM instrument at the number, made current; its envelope has every operator as
    /// a carrier at total level 0, so a channel's carrier levels show its volume.
    void makeCarrierInstrument(int number)
    {
        instruments().createInstrument(number, InstrumentType::FM, "fm");
        const int envelope = instruments().getInstrumentFMEnvelope(number);
        instruments().setEnvelopeFMParameter(envelope, FMEnvelopeParameter::AL, 7);
        for (auto tl :
             {FMEnvelopeParameter::TL1, FMEnvelopeParameter::TL2, FMEnvelopeParameter::TL3, FMEnvelopeParameter::TL4})
            instruments().setEnvelopeFMParameter(envelope, tl, 0);
        core->setCurrentInstrument(number);
    }
};
}  // namespace controller_test
