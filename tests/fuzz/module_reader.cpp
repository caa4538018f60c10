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
#include "model/module.hpp"

namespace
{
// A smaller allocation cap than the program's keeps every input within the
// fuzzer's memory limit; the cap itself is what is being exercised.
constexpr size_t stepBudget = size_t{1} << 21;

struct Loaded
{
    std::shared_ptr<Module> module = std::make_shared<Module>();
    std::shared_ptr<InstrumentsManager> instruments = std::make_shared<InstrumentsManager>(true);
};

bool load(const ByteBuffer& image, Loaded& into)
{
    try {
        io::HqmIO(stepBudget).load(image, into.module, into.instruments);
        return true;
    } catch (const io::FileIOError&) {
        return false;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteBuffer input;
    input.appendArray(data, size);
    Loaded first;
    if (!load(input, first)) return 0;

    ByteBuffer saved;
    try {
        io::HqmIO(stepBudget).save(saved, first.module, first.instruments);
    } catch (const io::FileIOError&) {
        return 0;  // read fine but holds more than one file can (e.g. songs from several sections)
    }
    Loaded second;
    if (!load(saved, second)) std::abort();
    ByteBuffer again;
    io::HqmIO(stepBudget).save(again, second.module, second.instruments);
    if (again.toVector() != saved.toVector()) std::abort();
    return 0;
}
