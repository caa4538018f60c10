// Feeds arbitrary bytes to every reader of other tools' instrument and bank
// files. The first byte picks the format, the rest is the file. Every input
// must either load or fail with an io::FileIOError; anything else escaping (a
// range error, a crash, a sanitizer report, a huge allocation) is a finding,
// and so is an imported value outside the field the chip and the system's own
// files give it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/instrument_ssg.hpp"
#include "instrument/instruments_manager.hpp"
#include "io/bank_io_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/instrument_io_manager.hpp"
#include "fuzz/seed_framing.hpp"

namespace
{
// Enough entries of a bank to reach its later records without slowing the run.
constexpr size_t BANK_ENTRIES_TRIED = 8;

void require(bool condition)
{
    if (!condition) std::abort();
}

void requireWithin(int value, int low, int high) { require(value >= low && value <= high); }

template <class Units>
void requireUnitsWithin(const Units& units, int low, int high)
{
    for (const auto& unit : units)
        requireWithin(unit.data, low, high);
}

void checkFM(const InstrumentsManager& manager, const InstrumentFM& fm)
{
    // AR DR SR RR SL TL KS ML DT of each operator, then SSG-EG.
    static constexpr int fieldMax[9] = {31, 31, 31, 15, 15, 127, 3, 15, 7};
    const int envelope = fm.getEnvelopeNumber();
    requireWithin(manager.getEnvelopeFMParameter(envelope, FMEnvelopeParameter::AL), 0, 7);
    requireWithin(manager.getEnvelopeFMParameter(envelope, FMEnvelopeParameter::FB), 0, 7);
    for (int op = 0; op < 4; ++op) {
        for (int k = 0; k < 9; ++k) {
            requireWithin(manager.getEnvelopeFMParameter(envelope, static_cast<FMEnvelopeParameter>(2 + 9 * op + k)), 0,
                          fieldMax[k]);
        }
        requireWithin(manager.getEnvelopeFMParameter(envelope, static_cast<FMEnvelopeParameter>(38 + op)), -1, 7);
    }
    if (fm.getLFOEnabled()) {
        const int lfo = fm.getLFONumber();
        requireWithin(manager.getLFOFMParameter(lfo, LFOFMParameter::PMS), 0, 7);
        requireWithin(manager.getLFOFMParameter(lfo, LFOFMParameter::AMS), 0, 3);
        for (int op = 0; op < 4; ++op) {
            requireWithin(manager.getLFOFMParameter(lfo, static_cast<LFOFMParameter>(4 + op)), 0, 1);
        }
    }
    if (fm.getArpeggioEnabled(FMOperatorTarget::ALL)) {
        requireUnitsWithin(manager.getArpeggioFMSequence(fm.getArpeggioNumber(FMOperatorTarget::ALL)), 0, 95);
    }
}

void checkSSG(const InstrumentsManager& manager, const InstrumentSSG& ssg)
{
    if (ssg.getEnvelopeEnabled()) requireUnitsWithin(manager.getEnvelopeSSGSequence(ssg.getEnvelopeNumber()), 0, 15);
    if (ssg.getArpeggioEnabled()) requireUnitsWithin(manager.getArpeggioSSGSequence(ssg.getArpeggioNumber()), 0, 95);
}

void checkADPCM(const InstrumentsManager& manager, const InstrumentADPCM& adpcm)
{
    const int sample = adpcm.getSampleNumber();
    requireWithin(manager.getSampleADPCMRootDeltaN(sample), 0, 0xFFFF);
    require(!manager.getSampleADPCMRawSample(sample).empty());
}

void check(const InstrumentsManager& manager, const AbstractInstrument& instrument)
{
    if (auto fm = dynamic_cast<const InstrumentFM*>(&instrument))
        checkFM(manager, *fm);
    else if (auto ssg = dynamic_cast<const InstrumentSSG*>(&instrument))
        checkSSG(manager, *ssg);
    else if (auto adpcm = dynamic_cast<const InstrumentADPCM*>(&instrument))
        checkADPCM(manager, *adpcm);
    else
        std::abort();
}

// Checks the instrument and adds it, as the controller does before it reads
// the next voice of a bank.
void add(InstrumentsManager& manager, std::unique_ptr<AbstractInstrument> instrument)
{
    require(instrument != nullptr);
    check(manager, *instrument);
    manager.adoptInstrument(std::move(instrument));
}

void importInto(const std::shared_ptr<InstrumentsManager>& manager, uint8_t first, const ByteBuffer& file)
{
    const fuzz_support::ImportFormat format = fuzz_support::importFormatOf(first);
    const std::string path = "fuzz." + format.extension;
    if (!format.bank) {
        add(*manager, InstrumentIOManager::getInstance().loadInstrument(file, path, manager, 0));
        return;
    }
    std::unique_ptr<AbstractBank> bank = BankIOManager::getInstance().loadBank(file, path);
    for (size_t i = 0; i < bank->getNumInstruments() && i < BANK_ENTRIES_TRIED; ++i) {
        bank->getInstrumentIdentifier(i);
        bank->getInstrumentName(i);
        add(*manager, bank->loadInstrument(i, manager, static_cast<int>(i)));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Building a manager costs more than most imports, so one serves every
    // run. Under the loose reuse rule every free property is handed out at its
    // defaults, so nothing an earlier run wrote can reach this one once its
    // instruments are gone.
    static const auto manager = std::make_shared<InstrumentsManager>(false);
    if (size == 0) return 0;
    ByteBuffer file;
    file.appendArray(data + 1, size - 1);
    try {
        importInto(manager, data[0], file);
    } catch (const io::FileIOError&) {}
    for (int number : manager->getInstrumentIndices())
        manager->detachInstrument(number);
    return 0;
}
