#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io/file_io_error.hpp"
#include "io/hqm_fixtures.hpp"
#include "io/hqm_io.hpp"
#include "io/manager_write_log.hpp"
#include "io/property_restore.hpp"

using namespace hqm_fixtures;

namespace
{
// The image with the id of the groove section, which follows the instrument
// and property sections, spoilt: it fails after those have been read.
ByteBuffer failingAfterTheProperties(const ByteBuffer& image)
{
    std::vector<char> bytes = image.toVector();
    const std::string id = "GROOVE  ";
    const auto at = std::search(bytes.begin(), bytes.end(), id.begin(), id.end());
    EXPECT_NE(at, bytes.end());
    *at = 'X';
    ByteBuffer spoilt;
    spoilt.appendVector(bytes);
    return spoilt;
}
}  // namespace

// Whatever a module load wrote to a manager, whether it then failed or not, taking out
// the instruments the log lists and putting back the properties it lists from
// a fresh manager gives a fresh manager again. A log open on another manager
// notes nothing.
TEST(ManagerWriteLogTest, PuttingBackWhatALoadNotedGivesAFreshManager)
{
    const ByteBuffer whole = save(richModule());
    const InstrumentsManager fresh(true);
    const ByteBuffer spoilt = failingAfterTheProperties(whole);
    for (const ByteBuffer* image : {&whole, &spoilt}) {
        const bool fails = image == &spoilt;
        SCOPED_TRACE(fails ? "failing" : "whole");
        Loaded into;
        InstrumentsManager other(true);
        std::vector<io::ManagerWriteLog::Property> noted;
        std::vector<int> instruments;
        {
            io::ManagerWriteLog log(*into.instruments);
            io::ManagerWriteLog elsewhere(other);
            try {
                io::HqmIO().load(*image, into.module, into.instruments);
                EXPECT_FALSE(fails);
            } catch (const io::FileCorruptionError&) {
                EXPECT_TRUE(fails);
            }
            noted = log.properties();
            instruments = log.instruments();
            EXPECT_TRUE(elsewhere.properties().empty());
            EXPECT_TRUE(elsewhere.instruments().empty());
        }
        EXPECT_EQ(instruments, into.instruments->getInstrumentIndices());
        EXPECT_FALSE(noted.empty());
        EXPECT_FALSE(io::sameProperties(*into.instruments, fresh, noted));

        for (int number : instruments)
            into.instruments->detachInstrument(number);
        io::restoreProperties(*into.instruments, fresh, noted);
        EXPECT_TRUE(io::sameProperties(*into.instruments, fresh, noted));
        EXPECT_EQ(io::storedStateOf(*into.instruments), io::storedStateOf(fresh));
    }
}
