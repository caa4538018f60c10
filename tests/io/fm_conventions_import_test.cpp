/*
 * Checks the rules that the FM importers share, then how the instrument and bank managers offer
 * and use those importers. The conversion tests go through detune, operator parameter numbering
 * and SSG-EG bytes with literal expected values. The later tests load small images through the
 * instrument manager or the VGI reader itself, and also check what remains in the instruments
 * manager when an import fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "io/import_fixtures.hpp"
#include "instrument/instrument_fm.hpp"
#include "io/bank_io_manager.hpp"
#include "io/fm_import_conventions.hpp"
#include "io/instrument_io_manager.hpp"
#include "io/vgi_io.hpp"

using namespace import_fixtures;

TEST(FmImportConventionsTest, DetuneCountedUpwardsConvertsToTheRegisterEncoding)
{
    // External values count up with 3 as the centre, while the register uses 5 to 7 for negative
    // detune. So 0 becomes 7 (-3), 2 becomes 5 (-1), 3 becomes 0 and 4 becomes 1. The top value 7
    // gives 3, the same as 6.
    const int internal[8] = {7, 6, 5, 0, 1, 2, 3, 3};
    for (unsigned external = 0; external < 8; ++external) {
        EXPECT_EQ(io::convertDtFromExternal(external), internal[external]) << external;
    }
    try {
        io::convertDtFromExternal(8);
        ADD_FAILURE() << "8 was converted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Out of range dt");
    }
}

TEST(FmImportConventionsTest, OperatorMapsFollowTheEnvelopeLayout)
{
    EXPECT_EQ(io::fmOperatorParameterMaps[0].at(io::OP_AR), FMEnvelopeParameter::AR1);
    EXPECT_EQ(io::fmOperatorParameterMaps[1].at(io::OP_DT), FMEnvelopeParameter::DT2);
    EXPECT_EQ(io::fmOperatorParameterMaps[2].at(io::OP_TL), FMEnvelopeParameter::TL3);
    EXPECT_EQ(io::fmOperatorParameterMaps[3].at(io::OP_SSGEG), FMEnvelopeParameter::SSGEG4);
    for (int n = 0; n < 4; ++n) {
        // Nine parameters per operator are numbered in one run from 2, so operator 2 (n = 1)
        // begins at 2 + 9 = 11. Casts from such sums depend on the enum keeping this order.
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(static_cast<int>(io::fmOperatorParameterMaps[n].at(k)), 2 + 9 * n + k);
        // The tenth parameter, SSG-EG, lies outside the groups of nine: the four groups end at 37,
        // and 38 to 41 hold it for operators 1 to 4.
        EXPECT_EQ(static_cast<int>(io::fmOperatorParameterMaps[n].at(9)), 38 + n);
        EXPECT_THROW(io::fmOperatorParameterMaps[n].at(10), std::out_of_range);
    }
}

TEST(FmImportConventionsTest, SsgegBitThreeEnablesTheShape)
{
    // With bit 3 set the shape is the low three bits, and the high nibble is ignored: 0xFD gives 5
    // like 0x0D. With bit 3 clear the result is -1 whatever the other bits hold, as in 0xF5.
    const std::pair<uint8_t, int> cases[] = {{0x08, 0},  {0x0F, 7},  {0x0D, 5}, {0xFD, 5},
                                             {0x00, -1}, {0x07, -1}, {0xF5, -1}};
    for (auto [byte, shape] : cases)
        EXPECT_EQ(io::ssgegFromEnableByte(byte), shape) << int(byte);
}

TEST(FmImportConventionsTest, ImportFormatsAreRegisteredInFilterOrder)
{
    const std::vector<std::string> instrumentTail = {"DefleMask preset (*.dmp)",
                                                     "TFM Music Maker instrument (*.tfi)",
                                                     "VGM Music Maker instrument (*.vgi)",
                                                     "WOPN instrument (*.opni)",
                                                     "Gens KMod dump (*.y12)",
                                                     "MVSTracker instrument (*.ins)",
                                                     "All files (*)"};
    const std::vector<std::string> bankTail = {"WOPN bank (*.wopn)", "PMD FF (*.ff)",         "PMD PPC (*.ppc)",
                                               "PMD P86 (*.p86)",    "PMD PPS (*.pps)",       "FMP PVI (*.pvi)",
                                               "FMP PZI (*.pzi)",    "MUCOM88 voice (*.dat)", "All files (*)"};
    auto endsWith = [](const std::vector<std::string>& list, const std::vector<std::string>& tail) {
        // The size test must come first, because with a shorter list the start iterator would lie
        // before its beginning. Formats listed ahead of the tail are not compared.
        return list.size() >= tail.size() && std::equal(tail.begin(), tail.end(), list.end() - tail.size());
    };
    EXPECT_TRUE(endsWith(InstrumentIOManager::getInstance().getLoadFilterList(), instrumentTail));
    EXPECT_TRUE(endsWith(BankIOManager::getInstance().getLoadFilterList(), bankTail));
    for (const char* extension : {"dmp", "tfi", "vgi", "opni", "y12", "ins"}) {
        EXPECT_TRUE(InstrumentIOManager::getInstance().testLoadableFormat(extension)) << extension;
    }
    for (const char* extension : {"wopn", "ff", "ppc", "p86", "pps", "pvi", "pzi", "dat"}) {
        EXPECT_TRUE(BankIOManager::getInstance().testLoadableFormat(extension)) << extension;
    }
    // The import formats offer nothing to save.
    const std::vector<std::string> saveFilters = InstrumentIOManager::getInstance().getSaveFilterList();
    EXPECT_EQ(std::count(saveFilters.begin(), saveFilters.end(), "TFM Music Maker instrument (*.tfi)"), 0);
}

TEST(FmImportConventionsTest, TheManagerChoosesTheReaderAndNamesTheInstrumentByPath)
{
    FileImage tfi(42);
    tfi.u8(0, 3).u8(1, 5);
    auto manager = freshManager();
    auto instrument =
        as<InstrumentFM>(InstrumentIOManager::getInstance().loadInstrument(tfi.buffer(), "dir/Bass 1.TFI", manager, 9));
    ASSERT_TRUE(instrument);
    EXPECT_EQ(instrument->getName(), "Bass 1");
    EXPECT_EQ(instrument->getNumber(), 9);
    expectAlgorithmFeedback(*manager, instrument->getEnvelopeNumber(), 3, 5);
}

// A VGI voice asks for an envelope and an LFO. With the LFO table full the
// import fails before anything is written, so the free envelope stays free and
// unedited for the next import.
TEST(FmImportConventionsTest, AFullPropertyTableFailsWithoutTouchingTheManager)
{
    FileImage vgi(43);
    vgi.u8(0, 2).u8(1, 6).u8(2, 0x35);
    auto manager = freshManager();
    for (int n = 0; n < InstrumentsManager::slotCount; ++n)
        manager->setLFOFMParameter(n, LFOFMParameter::FREQ, 5);
    // The slot is noted before the import, so that the check afterwards shows it is still the next
    // one handed out.
    const int freeEnvelope = manager->findFirstFreeEnvelopeFM();

    // The missing LFO is reported at 43, the end of the voice, while the missing envelope below is
    // reported at 0. With both tables full, the envelope error is therefore the one that appears.
    expectCorruption([&] { io::VgiIO().load(vgi.buffer(), "voice", manager, 0); }, FileType::INSTRUMENT, 43);
    EXPECT_TRUE(manager->getEditedEnvelopeFMIndices().empty());
    EXPECT_EQ(manager->findFirstFreeEnvelopeFM(), freeEnvelope);

    useUpEnvelopesFM(*manager);
    expectCorruption([&] { io::VgiIO().load(vgi.buffer(), "voice", manager, 0); }, FileType::INSTRUMENT, 0);
    EXPECT_TRUE(manager->getInstrumentIndices().empty());
}
