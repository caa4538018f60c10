#pragma once

// A song player wired to real neighbours: a module in memory, an instruments
// manager, a tick counter, and a YM2608 controller whose chip records every
// register write (or, for the sound tests, runs our emulation core).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"
#include "playback/opna_controller.hpp"
#include "playback/song_player.hpp"
#include "playback/tick_counter.hpp"
#include "opna_test_support.hpp"

namespace player_test
{
using opna_test::Write;
using opna_test::Writes;

// Track numbers of a standard song.
constexpr int fm1 = 0;
constexpr int fm2 = 1;
constexpr int ssg1 = 6;
constexpr int ssg2 = 7;
constexpr int bassDrum = 9;
constexpr int snareDrum = 10;
constexpr int adpcmTrackNumber = 15;

struct Position
{
    int order;
    int step;
    bool operator==(const Position& other) const { return order == other.order && step == other.step; }
};

inline std::ostream& operator<<(std::ostream& out, const Position& position)
{
    return out << "(" << position.order << ", " << position.step << ")";
}

inline std::shared_ptr<OPNAController> makeRecordedController(std::shared_ptr<opna_test::ModelProbe> probe)
{
    return std::make_shared<OPNAController>(opna_test::makeRecordingChip(std::move(probe)));
}

struct Rig
{
    std::shared_ptr<opna_test::ModelProbe> probe = std::make_shared<opna_test::ModelProbe>();
    std::shared_ptr<OPNAController> opna;
    std::shared_ptr<InstrumentsManager> instruments = std::make_shared<InstrumentsManager>(true);
    std::shared_ptr<TickCounter> tickCounter = std::make_shared<TickCounter>();
    std::shared_ptr<Module> module = std::make_shared<Module>();
    std::unique_ptr<SongPlayer> player;

    /// A song of `orders` orders whose patterns have `patternSize` steps, at speed 6
    /// and tempo 150 (six ticks a step at 60 Hz) unless changed.
    explicit Rig(int orders = 1, int patternSize = 8, SongType type = SongType::STANDARD,
                 std::shared_ptr<OPNAController> controller = nullptr)
        : opna(controller ? std::move(controller) : makeRecordedController(probe))
    {
        Song& s = song();
        if (type != SongType::STANDARD) s.changeSongType(type);
        s.setDefaultPatternSize(static_cast<std::size_t>(patternSize));
        for (int order = 1; order < orders; ++order)
            s.insertOrderBelow(order - 1);
        opna->setMode(type);
        player = std::make_unique<SongPlayer>(opna, instruments, tickCounter, module, false);
        probe->writes.clear();
    }

    Song& song() { return module->getSong(0); }
    Step& step(int track, int order, int stepNumber)
    {
        return song().getTrack(track).getPatternFromOrder(order).getStep(stepNumber);
    }
    void effect(int track, int order, int stepNumber, int column, const std::string& id, int value)
    {
        Step& cell = step(track, order, stepNumber);
        cell.setEffectId(column, id);
        cell.setEffectValue(column, value);
    }
    void note(int track, int order, int stepNumber, int noteNumber, int instrument = -1, int volume = -1)
    {
        Step& cell = step(track, order, stepNumber);
        cell.setNoteNumber(noteNumber);
        cell.setInstrumentNumber(instrument);
        cell.setVolume(volume);
    }
    /// Every pattern that plays at the order gets the size.
    void setOrderSize(int order, int size)
    {
        for (const TrackDescriptor& track : song().getTrackDescriptors())
            song().getTrack(track.number).getPatternFromOrder(order).changeSize(static_cast<std::size_t>(size));
    }

    int tick() { return player->onStreamTick(); }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            tick();
    }
    Position position() const { return {player->getPlayingOrderNumber(), player->getPlayingStepNumber()}; }
    /// The position after each of the next `count` ticks.
    std::vector<Position> positions(int count)
    {
        std::vector<Position> seen;
        for (int i = 0; i < count; ++i) {
            tick();
            seen.push_back(position());
        }
        return seen;
    }

    Writes take() { return probe->writes.takeAll(); }
    /// The writes since the last take to the registers first to last.
    Writes takeOf(std::uint32_t first, std::uint32_t last)
    {
        Writes selected;
        for (const Write& write : take())
            if (write.address >= first && write.address <= last) selected.push_back(write);
        return selected;
    }
    /// The writes of each of the next `count` ticks.
    std::vector<Writes> tickWrites(int count)
    {
        take();
        std::vector<Writes> perTick;
        for (int i = 0; i < count; ++i) {
            tick();
            perTick.push_back(take());
        }
        return perTick;
    }

    /// An FM instrument whose envelope number equals its own number.
    std::shared_ptr<InstrumentFM> fmInstrument(int number)
    {
        instruments->createInstrument(number, InstrumentType::FM, "");
        instruments->setInstrumentFMEnvelope(number, number);
        return std::dynamic_pointer_cast<InstrumentFM>(instruments->getInstrumentSharedPtr(number));
    }
    std::shared_ptr<AbstractInstrument> instrument(int number, InstrumentType type)
    {
        instruments->createInstrument(number, type, "");
        return instruments->getInstrumentSharedPtr(number);
    }
};

inline bool contains(const Writes& writes, const Write& wanted)
{
    return std::find(writes.begin(), writes.end(), wanted) != writes.end();
}

/// Key-on register writes of an FM channel (0x28 with the channel's code).
inline Writes keyWritesOf(const Writes& writes, int channelCode)
{
    Writes selected;
    for (const Write& write : writes)
        if (write.address == 0x28 && (write.value & 0x07) == channelCode) selected.push_back(write);
    return selected;
}
}  // namespace player_test
