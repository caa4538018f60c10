// Feeds arbitrary bytes to the module reader. Every input must either load or
// fail with an io::FileIOError; anything else escaping (a range error of the
// model, a crash, a sanitizer report) is a finding. A module that loads must
// save, and what it saves must read back to the same image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/hqm_io.hpp"
#include "io/manager_write_log.hpp"
#include "model/module.hpp"
#include "fuzz/reusable_manager.hpp"
#include "fuzz/seed_framing.hpp"

namespace
{
constexpr size_t stepBudget = fuzz_support::moduleStepBudget;

// The two managers are reused from run to run while they stay as built.
struct Loaded
{
    explicit Loaded(fuzz_support::ReusableManager& reusable) : instruments(reusable.get()) {}
    std::shared_ptr<Module> module = std::make_shared<Module>();
    std::shared_ptr<InstrumentsManager> instruments;
};

// The module reader writes to the manager only through its instrument and
// property sections, which the log follows.
bool load(const ByteBuffer& image, Loaded& into, fuzz_support::ReusableManager& reusable)
{
    io::ManagerWriteLog log(*into.instruments);
    bool loaded = true;
    try {
        io::HqmIO(stepBudget).load(image, into.module, into.instruments);
    } catch (const io::FileIOError&) {
        loaded = false;
    }
    reusable.markWritten(log);
    return loaded;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz_support::ReusableManager firstManager(true), secondManager(true);
    ByteBuffer input;
    input.appendArray(data, size);
    Loaded first(firstManager);
    if (!load(input, first, firstManager)) return 0;

    ByteBuffer saved;
    try {
        io::HqmIO(stepBudget).save(saved, first.module, first.instruments);
    } catch (const io::FileIOError&) {
        return 0;  // read fine but holds more than one file can (e.g. songs from several sections)
    }
    Loaded second(secondManager);
    if (!load(saved, second, secondManager)) std::abort();
    ByteBuffer again;
    io::HqmIO(stepBudget).save(again, second.module, second.instruments);
    if (again.toVector() != saved.toVector()) std::abort();
    return 0;
}
