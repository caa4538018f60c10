// Feeds arbitrary bytes to the instrument (.hqi) and bank (.hqb) readers. The
// first byte chooses the format (bit 0), the manager's reuse rule (bit 1) and
// whether the manager already holds instruments (bit 2); the rest is the file.
// Every input must load or fail with an io::FileIOError; a failure must leave the
// manager exactly as it was; an instrument that loads must save, and its file
// must load again into an instrument that saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "io/abstract_bank.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/hqb_io.hpp"
#include "io/hqi_io.hpp"
#include "io/instrument_section.hpp"
#include "io/manager_write_log.hpp"
#include "io/property_section.hpp"
#include "fuzz/reusable_manager.hpp"
#include "fuzz/seed_framing.hpp"

namespace
{
// A bank holds at most 255 records; a few are enough to reach every path (a
// record read after one that was added, a record after a refused one).
constexpr size_t importsPerBank = 3;
constexpr int loadedNumber = 64;

using Manager = std::shared_ptr<InstrumentsManager>;
using fuzz_support::stateOf;

void fill(InstrumentsManager& manager)
{
    manager.createInstrument(0, InstrumentType::FM, "fm");
    manager.createInstrument(1, InstrumentType::SSG, "ssg");
    manager.createInstrument(2, InstrumentType::ADPCM, "adpcm");
    manager.setInstrumentFMArpeggioEnabled(0, FMOperatorTarget::ALL, true);
    manager.setArpeggioFMSequenceData(1, 0, 3);  // edited, unused
    manager.storeSampleADPCMRawSample(5, {1, 2});
}

std::vector<char> saved(const Manager& manager, int number)
{
    ByteBuffer image;
    io::HqiIO().save(image, manager, number);
    return image.toVector();
}

// Adds what was loaded and checks that it survives a trip through its own file.
void checkRoundTrip(const Manager& manager, std::unique_ptr<AbstractInstrument> loaded)
{
    static fuzz_support::ReusableManager reusableAgain(true);
    if (!loaded || loaded->getNumber() != loadedNumber || loaded->getOwner() != manager.get()) std::abort();
    manager->adoptInstrument(std::move(loaded));
    const std::vector<char> first = saved(manager, loadedNumber);
    ByteBuffer image;
    image.appendVector(first);
    const Manager again = reusableAgain.get();
    io::ManagerWriteLog log(*again);
    again->adoptInstrument(io::HqiIO().load(image, "", again, loadedNumber));
    if (saved(again, loadedNumber) != first) std::abort();
    again->detachInstrument(loadedNumber);
    reusableAgain.markWritten(log);
    manager->detachInstrument(loadedNumber);
}

// Runs one load from the manager's state `before`; a failure must change
// nothing. True when an instrument was loaded (and so added for a moment).
// `log`, open on the manager, notes every write the readers make to it: a
// failure that noted none cannot have changed it, any other is compared whole.
template <class Load>
bool attempt(const Manager& manager, const io::ManagerWriteLog& log, const std::vector<char>& before, Load load)
{
    const size_t written = log.properties().size();
    std::unique_ptr<AbstractInstrument> loaded;
    try {
        loaded = load();
    } catch (const io::FileIOError&) {
        if (log.properties().size() != written && stateOf(*manager) != before) std::abort();
        return false;
    }
    checkRoundTrip(manager, std::move(loaded));
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // One manager for each reuse rule, empty or holding instruments.
    static fuzz_support::ReusableManager managers[4] = {
        fuzz_support::ReusableManager(false), fuzz_support::ReusableManager(true),
        fuzz_support::ReusableManager(false, fill), fuzz_support::ReusableManager(true, fill)};
    const bool bank = fuzz_support::isInstrumentReaderBank(data[0]);
    fuzz_support::ReusableManager& reusable =
        managers[(fuzz_support::instrumentReaderFillsManager(data[0]) ? 2 : 0) +
                 (fuzz_support::instrumentReaderOverwritesUnused(data[0]) ? 1 : 0)];
    const Manager manager = reusable.get();
    // The loads write to the manager only by staging, which the log follows;
    // what is added for the round trip is taken out again.
    io::ManagerWriteLog log(*manager);
    ByteBuffer file;
    file.appendArray(data + 1, size - 1);

    if (!bank) {
        attempt(manager, log, reusable.builtState(), [&] { return io::HqiIO().load(file, "", manager, loadedNumber); });
        reusable.markWritten(log);
        return 0;
    }
    std::unique_ptr<AbstractBank> loaded;
    try {
        loaded = io::HqbIO().load(file);
    } catch (const io::FileIOError&) {
        reusable.markWritten(log);
        return 0;
    }
    bool changed = false;
    for (size_t i = 0; i < loaded->getNumInstruments() && i < importsPerBank; ++i) {
        loaded->getInstrumentIdentifier(i);
        loaded->getInstrumentName(i);
        const std::vector<char> before = changed ? stateOf(*manager) : reusable.builtState();
        changed =
            attempt(manager, log, before, [&] { return loaded->loadInstrument(i, manager, loadedNumber); }) || changed;
    }
    reusable.markWritten(log);
    return 0;
}
