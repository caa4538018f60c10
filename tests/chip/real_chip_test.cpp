/*
 * Checks how the SCCI and C86CTL connections to a real sound chip take, use and give back the
 * vendor interfaces, with fakes in place of the hardware. In the fixture tests a fake manager or
 * base is published through currentManager or currentBase, createInstance reaches it through an
 * entry function, and the calls that follow land in one log whose exact order is compared. Taking
 * the log clears it, so a check covers just the steps since the last one. The library tests go the
 * same way through a loaded shared library, which keeps a log of its own.
 */
#include "chip/c86ctl.hpp"
#include "chip/real_chip_library.hpp"
#include "chip/scci.hpp"
#include "chip/simple_real_chip_interface.hpp"
#include "helpers/fake_real_chip/fake_entries.hpp"

#include <gtest/gtest.h>

#include <QLibrary>
#include <cmath>
#include <sstream>

namespace
{
using fake_real_chip::CallLog;
using fake_real_chip::currentBase;
using fake_real_chip::currentManager;

const auto fakeGetSoundInterfaceManager = &fake_real_chip::getSoundInterfaceManager;
const auto fakeCreateInstance = &fake_real_chip::createInstance;

class RealChipTest : public ::testing::Test
{
protected:
    // Stays declared before entries: members are built in declaration order and destroyed in
    // reverse, so the log exists for as long as the scope built on it.
    CallLog log;
    fake_real_chip::EntryScope entries{log};

    /// The calls logged so far; clears the log.
    CallLog takeLog()
    {
        // Swapping with a fresh log empties the member but keeps it in place, so the fakes can go
        // on writing to the same object.
        CallLog calls;
        calls.swap(log);
        return calls;
    }
};
}  // namespace

TEST_F(RealChipTest, BaseInterfaceNeverConnects)
{
    SimpleRealChipInterface none;
    // The base class returns true with or without an entry, yet hasConnected stays false: here the
    // result of createInstance says nothing about a chip being present.
    EXPECT_TRUE(none.createInstance(RealChipEntry::of(fakeGetSoundInterfaceManager)));
    EXPECT_TRUE(none.createInstance(nullptr));
    EXPECT_FALSE(none.hasConnected());
    EXPECT_EQ(none.getType(), SimpleRealChipInterface::typeNone);
    none.reset();
    none.setRegister(0x28, 0xF0);
    none.setSSGVolume(0.0);
    EXPECT_TRUE(log.empty());  // the entry is never called
}

TEST_F(RealChipTest, ScciConnectsWritesAndDisconnects)
{
    // Declared before scci, so it is destroyed after it: the destructor of a connected Scci still
    // calls the manager.
    fake_real_chip::ScciManager manager(log);
    currentManager = &manager;
    Scci scci;
    EXPECT_EQ(scci.getType(), SimpleRealChipInterface::typeScci);
    EXPECT_TRUE(scci.createInstance(RealChipEntry::of(fakeGetSoundInterfaceManager)));
    EXPECT_TRUE(scci.hasConnected());
    // The manager is initialized and reset before a chip is requested from it, and the request
    // carries the 7987200 Hz clock.
    EXPECT_EQ(takeLog(), (CallLog{"getSoundInterfaceManager", "manager.initializeInstance", "manager.reset",
                                  "manager.getSoundChip 1 7987200"}));

    scci.reset();
    scci.setRegister(0x1A4, 0x22);
    scci.setRegister(0x028, 0xF0);
    scci.setSSGVolume(-3.0);  // does not reach an SCCI chip
    // The address goes through whole, 0x1A4 and not 0xA4 with a separate port, and the writes keep
    // their order.
    EXPECT_EQ(takeLog(), (CallLog{"chip.initialize", "chip.setRegister 1A4 22", "chip.setRegister 028 F0"}));

    // A connection without an entry gives everything back.
    EXPECT_FALSE(scci.createInstance(std::make_unique<RealChipEntry>()));
    // createInstance drops the old connection before it looks at the new entry, so a failed call
    // leaves the object disconnected and not on its former chip.
    EXPECT_FALSE(scci.hasConnected());
    EXPECT_EQ(takeLog(), (CallLog{"manager.releaseSoundChip", "manager.releaseInstance"}));
    // The chip has gone back to the manager, so this write must be dropped and not reach it.
    scci.setRegister(0x28, 0x00);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.lentChips(), 0);
}

TEST_F(RealChipTest, ScciWithoutASoundChipReleasesTheManager)
{
    fake_real_chip::ScciManager manager(log, false);
    currentManager = &manager;
    Scci scci;
    EXPECT_FALSE(scci.createInstance(RealChipEntry::of(fakeGetSoundInterfaceManager)));
    EXPECT_FALSE(scci.hasConnected());
    // The manager lends no chip, so the log has no releaseSoundChip. The instance was initialized,
    // though, and must still be released.
    EXPECT_EQ(takeLog(), (CallLog{"getSoundInterfaceManager", "manager.initializeInstance", "manager.reset",
                                  "manager.getSoundChip 1 7987200", "manager.releaseInstance"}));

    currentManager = nullptr;  // an entry that gives no manager
    EXPECT_FALSE(scci.createInstance(RealChipEntry::of(fakeGetSoundInterfaceManager)));
    // Without a manager there is nothing to initialize or release, so the entry call stands alone.
    EXPECT_EQ(takeLog(), CallLog{"getSoundInterfaceManager"});
}

TEST_F(RealChipTest, ScciReconnectionAndDestructionGiveTheChipBack)
{
    fake_real_chip::ScciManager manager(log);
    currentManager = &manager;
    {
        // The inner block ends the life of scci while manager and log still exist, so the calls of
        // its destructor can be checked afterwards.
        Scci scci;
        ASSERT_TRUE(scci.createInstance(RealChipEntry::of(fakeGetSoundInterfaceManager)));
        takeLog();
        // Connecting again: the chip lent before goes back first.
        ASSERT_TRUE(scci.createInstance(RealChipEntry::of(fakeGetSoundInterfaceManager)));
        EXPECT_EQ(takeLog(),
                  (CallLog{"manager.releaseSoundChip", "manager.releaseInstance", "getSoundInterfaceManager",
                           "manager.initializeInstance", "manager.reset", "manager.getSoundChip 1 7987200"}));
        // Two loans and one return leave one chip out. A count of 2 would mean that reconnecting
        // had leaked the first.
        EXPECT_EQ(manager.lentChips(), 1);
    }
    EXPECT_EQ(takeLog(), (CallLog{"manager.releaseSoundChip", "manager.releaseInstance"}));
    EXPECT_EQ(manager.lentChips(), 0);
}

TEST_F(RealChipTest, C86ctlConnectsToTheFirstYm2608Module)
{
    // One module type for each fake chip: 0 is passed over and 1 is accepted. The second 1 shows
    // that the search ends at the first match, as chip 2 never appears in the log.
    fake_real_chip::C86Base base(log, {0, 1, 1});
    currentBase = &base;
    C86ctl c86;
    EXPECT_EQ(c86.getType(), SimpleRealChipInterface::typeC86ctl);
    EXPECT_TRUE(c86.createInstance(RealChipEntry::of(fakeCreateInstance)));
    EXPECT_TRUE(c86.hasConnected());
    // The rejected chip 0 gives back its module and then itself before chip 1 is requested, so no
    // reference to it is left over from the search.
    EXPECT_EQ(
        takeLog(),
        (CallLog{"CreateInstance", "base.initialize", "base.getNumberOfChip", "base.getChipInterface 0", "chip0.reset",
                 "chip0.queryInterface", "module0.getModuleType", "module0.release", "chip0.release",
                 "base.getChipInterface 1", "chip1.reset", "chip1.queryInterface", "module1.getModuleType"}));
    EXPECT_EQ(base.referencesHeld(), 3);  // base, chip 1, module 1

    c86.reset();
    c86.setRegister(0x1A4, 0x22);
    c86.setSSGVolume(0.0);
    // Register writes go to the chip interface, but the SSG volume goes to the module interface,
    // converted from decibels to a level: 0 dB becomes 59.
    EXPECT_EQ(takeLog(), (CallLog{"chip1.reset", "chip1.out 1A4 22", "module1.setSSGVolume 59"}));

    // Without an entry: the board is reset and every interface released.
    EXPECT_FALSE(c86.createInstance(nullptr));
    EXPECT_FALSE(c86.hasConnected());
    // Interfaces go back in the reverse order of their acquisition, and the base is deinitialized
    // before its own reference is released.
    EXPECT_EQ(takeLog(),
              (CallLog{"chip1.reset", "module1.release", "chip1.release", "base.deinitialize", "base.release"}));
    EXPECT_EQ(base.referencesHeld(), 0);

    // Not connected: a second one without an entry does nothing.
    EXPECT_FALSE(c86.createInstance(nullptr));
    c86.setRegister(0x28, 0x00);
    c86.setSSGVolume(0.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(RealChipTest, C86ctlWithoutAYm2608ModuleReleasesTheBase)
{
    // Chip 1 has no module interface at all.
    fake_real_chip::C86Base base(log, {0, -1});
    currentBase = &base;
    C86ctl c86;
    EXPECT_FALSE(c86.createInstance(RealChipEntry::of(fakeCreateInstance)));
    EXPECT_FALSE(c86.hasConnected());
    // Chip 1 fails at queryInterface, so just the chip is released, there being no module. With
    // the list used up, the base is shut down as in a normal disconnection.
    EXPECT_EQ(takeLog(),
              (CallLog{"CreateInstance", "base.initialize", "base.getNumberOfChip", "base.getChipInterface 0",
                       "chip0.reset", "chip0.queryInterface", "module0.getModuleType", "module0.release",
                       "chip0.release", "base.getChipInterface 1", "chip1.reset", "chip1.queryInterface",
                       "chip1.release", "base.deinitialize", "base.release"}));
    EXPECT_EQ(base.referencesHeld(), 0);

    currentBase = nullptr;  // an entry that gives no base
    EXPECT_FALSE(c86.createInstance(RealChipEntry::of(fakeCreateInstance)));
    EXPECT_EQ(takeLog(), CallLog{"CreateInstance"});
}

TEST_F(RealChipTest, C86ctlReconnectionAndDestructionReleaseEverything)
{
    fake_real_chip::C86Base base(log, {1});
    currentBase = &base;
    {
        C86ctl c86;
        ASSERT_TRUE(c86.createInstance(RealChipEntry::of(fakeCreateInstance)));
        ASSERT_TRUE(c86.createInstance(RealChipEntry::of(fakeCreateInstance)));
        // Two connections take three references each, and one set is returned: 6 - 3 = 3.
        EXPECT_EQ(base.referencesHeld(), 3);  // the first connection's went back
        takeLog();
    }
    // Destruction releases the interfaces without a chip0.reset, unlike createInstance without an
    // entry, which resets the connected chip first.
    EXPECT_EQ(takeLog(), (CallLog{"module0.release", "chip0.release", "base.deinitialize", "base.release"}));
    EXPECT_EQ(base.referencesHeld(), 0);
}

TEST(C86ctlSsgVolumeTest, LevelsClampInsteadOfWrapping)
{
    // The levels stay within 0 to 255: 28 dB already gives 255 and 40 dB stays there, while -30
    // and -1000 dB both give 0. Near -3 dB the table pins the rounding, with 38 for -3.1 and -3.0
    // but 39 for -2.9. NaN compares false with any limit, so a plain clamp would let it through;
    // it must give 0.
    const struct
    {
        double dB;
        int level;
    } cases[] = {
        {0.0, 59},   {-3.0, 38}, {-2.9, 39},  {-3.1, 38},   {-10.0, 21}, {10.0, 129},       {-18.2, 0},
        {28.0, 255}, {-30.0, 0}, {40.0, 255}, {-1000.0, 0}, {1e9, 255},  {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C86ctl::ssgVolumeLevel(c.dB), c.level) << c.dB << " dB";
}

namespace
{
/// The fake library's own log of calls, one a line.
std::string takeLibraryLog()
{
    // A second QLibrary on the same file refers to the same loaded library, so this reads the log
    // that the connection under test has filled.
    QLibrary library(QStringLiteral(HQ_FAKE_REAL_CHIP_LIBRARY));
    using TakeLog = const char* (*)();
    const auto take = reinterpret_cast<TakeLog>(library.resolve("fakeRealChipTakeLog"));
    // resolve gives null when the library or the symbol is not found. The text returned then makes
    // the comparison fail with a readable message instead of a crash.
    return take ? take() : "no log";
}
}  // namespace

TEST(RealChipLibraryTest, NamesOfTheVendorLibraries)
{
    EXPECT_EQ(RealChipLibrary::libraryName(SimpleRealChipInterface::typeScci), QStringLiteral("scci"));
    EXPECT_EQ(RealChipLibrary::libraryName(SimpleRealChipInterface::typeC86ctl), QStringLiteral("c86ctl"));
    EXPECT_TRUE(RealChipLibrary::libraryName(SimpleRealChipInterface::typeNone).isEmpty());
    EXPECT_STREQ(RealChipLibrary::entryName(SimpleRealChipInterface::typeScci), "getSoundInterfaceManager");
    EXPECT_STREQ(RealChipLibrary::entryName(SimpleRealChipInterface::typeC86ctl), "CreateInstance");
    // Null, not an empty string, marks a type that has no entry point.
    EXPECT_EQ(RealChipLibrary::entryName(SimpleRealChipInterface::typeNone), nullptr);
}

TEST(RealChipLibraryTest, ConnectsThroughALoadedLibrary)
{
    RealChipLibrary scciLibrary(SimpleRealChipInterface::typeScci, QStringLiteral(HQ_FAKE_REAL_CHIP_LIBRARY));
    ASSERT_TRUE(scciLibrary.load()) << scciLibrary.errorString().toStdString();
    EXPECT_TRUE(scciLibrary.isLoaded());
    // Throws away whatever was logged earlier, as the comparison below covers the whole text.
    takeLibraryLog();
    {
        Scci scci;
        EXPECT_TRUE(scci.createInstance(scciLibrary.makeEntry()));
        scci.setRegister(0x1A4, 0x22);
    }
    // The closing "held 0" is the library's own count after the calls and shows that the
    // destructor of Scci gave everything back. There is no chip.initialize because reset was not
    // called.
    EXPECT_EQ(takeLibraryLog(), "getSoundInterfaceManager\nmanager.initializeInstance\nmanager.reset\n"
                                "manager.getSoundChip 1 7987200\nchip.setRegister 1A4 22\n"
                                "manager.releaseSoundChip\nmanager.releaseInstance\nheld 0\n");

    RealChipLibrary c86Library(SimpleRealChipInterface::typeC86ctl, QStringLiteral(HQ_FAKE_REAL_CHIP_LIBRARY));
    ASSERT_TRUE(c86Library.load());
    {
        C86ctl c86;
        EXPECT_TRUE(c86.createInstance(c86Library.makeEntry()));
        c86.setSSGVolume(28.0);
        c86.setRegister(0x007, 0x38);
    }
    std::istringstream lines(takeLibraryLog());
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    // Stops the test before front and back are used, which would be undefined on an empty vector.
    // Four lines are the least that the checks below can need: the entry, the volume, the register
    // write and the count.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "CreateInstance");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "module1.setSSGVolume 255"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "chip1.out 007 38"), calls.end());
    EXPECT_EQ(calls.back(), "held 0");
}

TEST(RealChipLibraryTest, MissingLibraryGivesAnEmptyEntry)
{
    RealChipLibrary library(SimpleRealChipInterface::typeScci, QStringLiteral("/nonexistent/libscci.so"));
    EXPECT_FALSE(library.load());
    EXPECT_FALSE(library.isLoaded());
    const auto entry = library.makeEntry();
    // A failed load still yields an entry object, just with a null function, so callers can pass
    // it on without a check. The assertion guards the dereference that follows.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->function, nullptr);
    Scci scci;
    EXPECT_FALSE(scci.createInstance(library.makeEntry()));

    // A library without the entry point of its type does not load either.
    RealChipLibrary none(SimpleRealChipInterface::typeNone, QStringLiteral(HQ_FAKE_REAL_CHIP_LIBRARY));
    // typeNone has a null entry name, so loading fails even though the library file itself exists.
    EXPECT_FALSE(none.load());
}
