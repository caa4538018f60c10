/*
 * Checks how file formats are registered, listed and found by extension. A small registry of stub
 * formats covers the filter strings and the lookup, then the real instrument, bank and module
 * managers are checked for their contents and order. Extensions are lower-cased by
 * fileExtensionOf() before the lookup, while the registry itself compares them exactly. The
 * remaining tests cover the two ways to fail: an unregistered extension throws std::out_of_range,
 * and an operation a format lacks throws FileUnsupportedError with the file type.
 */
#include <gtest/gtest.h>

#include "instrument/abstract_instrument.hpp"
#include "instrument/instruments_manager.hpp"
#include "io/abstract_bank_io.hpp"
#include "io/abstract_instrument_io.hpp"
#include "io/abstract_module_io.hpp"
#include "io/bank_io_manager.hpp"
#include "io/file_io_error.hpp"
#include "io/format_registry.hpp"
#include "io/instrument_io_manager.hpp"
#include "io/module_io_manager.hpp"

namespace
{
// A format that only says what it is; its load and save are the base's.
class NamedFormat : public io::AbstractInstrumentIO
{
public:
    // The load flag is fixed to true, so these stubs differ only in whether they appear in the
    // save lists.
    NamedFormat(const std::string& newExtension, const std::string& newName, bool newSavable)
        : AbstractInstrumentIO(newExtension, newName, true, newSavable)
    {}
};

// Makes at() public here, so that a test can look up a format without going through a manager.
class Registry : public io::FormatRegistry<io::AbstractInstrumentIO>
{
public:
    using FormatRegistry::at;
};

Registry instrumentFormats()
{
    Registry registry;
    registry.add(std::make_unique<NamedFormat>("hqi", "HalvorQuintet instrument", true));
    registry.add(std::make_unique<NamedFormat>("dmp", "DefleMask preset", false));
    registry.add(std::make_unique<NamedFormat>("tfi", "TFM Music Maker instrument", false));
    return registry;
}
}  // namespace

TEST(FormatRegistryTest, FiltersAndExtensionsFollowRegistrationOrder)
{
    Registry empty;
    // The catch-all entry is there even with nothing registered, but it adds nothing to the
    // extension string.
    EXPECT_EQ(empty.getLoadFilterList(), std::vector<std::string>{"All files (*)"});
    EXPECT_EQ(empty.getLoadFilterExtensions(), "");

    Registry registry = instrumentFormats();
    EXPECT_EQ(registry.getLoadFilterList(),
              (std::vector<std::string>{"HalvorQuintet instrument (*.hqi)", "DefleMask preset (*.dmp)",
                                        "TFM Music Maker instrument (*.tfi)", "All files (*)"}));
    // Only hqi was registered as savable, so dmp and tfi drop out of both save lists.
    EXPECT_EQ(registry.getSaveFilterList(),
              (std::vector<std::string>{"HalvorQuintet instrument (*.hqi)", "All files (*)"}));
    EXPECT_EQ(registry.getLoadFilterExtensions(), "*.hqi *.dmp *.tfi");
    EXPECT_EQ(registry.getSaveFilterExtensions(), "*.hqi");
    EXPECT_TRUE(registry.testLoadableFormat("tfi"));
    // The registry does not fold case. "song.HQI" is found below only because fileExtensionOf()
    // has already turned it into "hqi".
    EXPECT_FALSE(registry.testLoadableFormat("TFI"));
    EXPECT_FALSE(registry.testLoadableFormat("wopn"));
    EXPECT_EQ(registry.at(io::fileExtensionOf("dir/song.HQI")).getName(), "HalvorQuintet instrument");
    // A path without a dot gives an empty extension, which is looked up like any other and not
    // found.
    EXPECT_THROW(registry.at(io::fileExtensionOf("noextension")), std::out_of_range);
}

TEST(FormatRegistryTest, PathsGiveExtensionAndInstrumentName)
{
    struct Case
    {
        std::string path, extension, name;
    };
    // Only a dot after the last slash counts, so "old.dir/file" has no extension. A leading dot
    // also splits, which leaves ".hidden" with an empty name. The name keeps its case, as "Bass 1"
    // shows, while the extension loses it.
    const Case cases[] = {
        {"dir/Bass 1.tfi", "tfi", "Bass 1"}, {"song.HQI", "hqi", "song"}, {"old.dir/file.tfi", "tfi", "file"},
        {"old.dir/file", "", "file"},        {"plain", "", "plain"},      {"a/b/.hidden", "hidden", ""},
        {"trailing.", "", "trailing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(io::fileExtensionOf(c.path), c.extension) << c.path;
        EXPECT_EQ(io::fileBaseNameOf(c.path), c.name) << c.path;
    }
}

TEST(FormatRegistryTest, MissingOperationsAreUnsupportedForTheirFileType)
{
    NamedFormat instrument("x", "X", false);
    ByteBuffer buffer;
    try {
        instrument.load(buffer, "name", {}, 0);
        // Reached only if load() returns normally; without it a call that throws nothing would
        // pass the test.
        ADD_FAILURE();
    } catch (const io::FileUnsupportedError& e) {
        EXPECT_EQ(e.getFileType(), FileType::INSTRUMENT);
    }
    EXPECT_THROW(instrument.save(buffer, {}, 0), io::FileUnsupportedError);

    io::AbstractBankIO bank("b", "B", true, false);
    try {
        bank.save(buffer, {}, {1, 2});
        ADD_FAILURE();
    } catch (const io::FileUnsupportedError& e) {
        EXPECT_EQ(e.getFileType(), FileType::BANK);
    }
    // Both flags are true here and load() still throws: the flags say what a format offers, and
    // the work has to come from an override.
    io::AbstractModuleIO module("m", "M", true, true);
    try {
        module.load(buffer, {}, {});
        ADD_FAILURE();
    } catch (const io::FileUnsupportedError& e) {
        EXPECT_EQ(e.getFileType(), FileType::MODULE);
    }
}

TEST(FormatRegistryTest, ManagersListEveryFormatInTheirOrder)
{
    const InstrumentIOManager& instruments = InstrumentIOManager::getInstance();
    EXPECT_EQ(instruments.getLoadFilterList(),
              (std::vector<std::string>{"HalvorQuintet instrument (*.hqi)", "DefleMask preset (*.dmp)",
                                        "TFM Music Maker instrument (*.tfi)", "VGM Music Maker instrument (*.vgi)",
                                        "WOPN instrument (*.opni)", "Gens KMod dump (*.y12)",
                                        "MVSTracker instrument (*.ins)", "All files (*)"}));
    EXPECT_EQ(instruments.getLoadFilterExtensions(), "*.hqi *.dmp *.tfi *.vgi *.opni *.y12 *.ins");
    EXPECT_EQ(instruments.getSaveFilterList(),
              (std::vector<std::string>{"HalvorQuintet instrument (*.hqi)", "All files (*)"}));
    EXPECT_EQ(instruments.getSaveFilterExtensions(), "*.hqi");
    EXPECT_TRUE(instruments.testLoadableFormat("tfi"));
    EXPECT_FALSE(instruments.testLoadableFormat("xyz"));

    const BankIOManager& banks = BankIOManager::getInstance();
    const std::vector<std::string> bankFilters = banks.getLoadFilterList();
    // An ASSERT, because the indexing below would run past the end of a shorter list. Nine formats
    // and the catch-all make 10.
    ASSERT_EQ(bankFilters.size(), 10u);
    EXPECT_EQ(bankFilters.front(), "HalvorQuintet bank (*.hqb)");
    EXPECT_EQ(bankFilters[8], "MUCOM88 voice (*.dat)");
    EXPECT_EQ(bankFilters[9], "All files (*)");
    EXPECT_EQ(banks.getLoadFilterExtensions(), "*.hqb *.wopn *.ff *.ppc *.p86 *.pps *.pvi *.pzi *.dat");
    EXPECT_EQ(banks.getSaveFilterList(), (std::vector<std::string>{"HalvorQuintet bank (*.hqb)", "All files (*)"}));
    // The managers keep separate registries, so an instrument extension means nothing to the
    // module manager.
    EXPECT_FALSE(ModuleIOManager::getInstance().testLoadableFormat("tfi"));
}

TEST(FormatRegistryTest, ManagersRefuseExtensionsNobodyRegistered)
{
    ByteBuffer buffer;
    EXPECT_THROW(InstrumentIOManager::getInstance().loadInstrument(buffer, "no/format.xyz", {}, 0), std::out_of_range);
    // The only dot is in the folder name, so the extension is empty and must not be taken as
    // "dir/file".
    EXPECT_THROW(InstrumentIOManager::getInstance().loadInstrument(buffer, "old.dir/file", {}, 0), std::out_of_range);
    EXPECT_THROW(BankIOManager::getInstance().loadBank(buffer, "bank"), std::out_of_range);
    try {
        // That this call throws is already checked above; this block looks only at the text.
        InstrumentIOManager::getInstance().loadInstrument(buffer, "no/format.xyz", {}, 0);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No file format reads \".xyz\" files.");  // shown in the file box
    }

    // An upper-case extension still reaches its format, which then refuses the empty file.
    auto manager = std::make_shared<InstrumentsManager>(true);
    // Catching FileIOError rather than std::out_of_range is what shows that the lookup succeeded:
    // the error now comes from reading the empty buffer.
    try {
        InstrumentIOManager::getInstance().loadInstrument(buffer, "dir/song.HQI", manager, 0);
        ADD_FAILURE();
    } catch (const io::FileIOError& e) {
        EXPECT_EQ(e.getFileType(), FileType::INSTRUMENT);
    }
}
