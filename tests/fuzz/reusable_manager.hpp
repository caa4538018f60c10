// An instruments manager that serves one fuzz run after another. Building a
// manager makes thousands of properties, which costs far more than reading
// most inputs, so the same manager is handed out again: every property a run
// wrote is put back as a twin built the same way holds it, and only when that
// does not give back the state as built (the same instruments and the same
// properties, as a module file stores them) is the manager built afresh.
#pragma once

#include <memory>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/instrument_section.hpp"
#include "io/property_section.hpp"
#include "io/sequence_kind.hpp"

namespace fuzz_support
{
// Every instrument and every property the manager holds, as a module stores them.
inline std::vector<char> stateOf(const InstrumentsManager& manager)
{
    ByteBuffer image;
    io::writeInstrumentSection(image, manager, manager.getInstrumentIndices(), FileType::Module);
    io::writePropertySection(image, manager);
    return image.toVector();
}

// Copies every property of `from` that `to` holds edited or in use back
// into `to`, both having been built the same way.
inline void restoreProperties(InstrumentsManager& to, const InstrumentsManager& from)
{
    for (int n : to.getEditedEnvelopeFMIndices()) {
        for (int p = 0; p <= static_cast<int>(FMEnvelopeParameter::SSGEG4); ++p) {
            const auto param = static_cast<FMEnvelopeParameter>(p);
            to.setEnvelopeFMParameter(n, param, from.getEnvelopeFMParameter(n, param));
        }
        for (int op = 0; op < 4; ++op)
            to.setEnvelopeFMOperatorEnabled(n, op, from.getEnvelopeFMOperatorEnabled(n, op));
    }
    for (int n : to.getEditedLFOFMIndices()) {
        for (int p = 0; p <= static_cast<int>(LFOFMParameter::AM4); ++p) {
            const auto param = static_cast<LFOFMParameter>(p);
            to.setLFOFMParameter(n, param, from.getLFOFMParameter(n, param));
        }
    }
    for (int n : to.getEditedSampleADPCMIndices()) {
        to.setSampleADPCMRootKeyNumber(n, from.getSampleADPCMRootKeyNumber(n));
        to.setSampleADPCMRootDeltaN(n, from.getSampleADPCMRootDeltaN(n));
        to.setSampleADPCMRepeatEnabled(n, from.getSampleADPCMRepeatEnabled(n));
        to.storeSampleADPCMRawSample(n, from.getSampleADPCMRawSample(n));
        to.setSampleADPCMStartAddress(n, from.getSampleADPCMStartAddress(n));
        to.setSampleADPCMStopAddress(n, from.getSampleADPCMStopAddress(n));
    }
    for (const io::SequenceKind& kind : io::sequenceKinds()) {
        for (int n : kind.usedOrEditedIndices(to)) {
            kind.clearLoops(to, n);
            kind.setRelease(to, n, InstrumentSequenceRelease());
            for (size_t count = kind.units(to, n).size(); count > 1; --count)
                kind.removeLastUnit(to, n);
            const std::vector<InstrumentSequenceExtendUnit> units = kind.units(from, n);
            for (size_t i = 0; i < units.size(); ++i) {
                if (i == 0)
                    kind.setUnit(to, n, 0, units[0]);
                else
                    kind.addUnit(to, n, units[i]);
            }
            for (const InstrumentSequenceLoop& loop : kind.loopRoot(from, n).getAllNestedLoops())
                kind.addLoop(to, n, loop);
            kind.setRelease(to, n, kind.release(from, n));
            if (kind.type) kind.setType(to, n, kind.type(from, n));
        }
    }
}

class ReusableManager
{
public:
    using Prepare = void (*)(InstrumentsManager&);

    explicit ReusableManager(bool overwriteUnusedUnedited, Prepare prepare = nullptr)
        : overwriteUnusedUnedited_(overwriteUnusedUnedited), prepare_(prepare)
    {
        twin_ = make();
        builtState_ = stateOf(*twin_);
        manager_ = make();
    }

    // The manager as built, for the next run.
    const std::shared_ptr<InstrumentsManager>& get()
    {
        if (manager_.use_count() > 1) {
            manager_ = make();
        } else if (state_ == Untouched) {
        } else if (state_ == Dirty || stateOf(*manager_) != builtState_) {
            for (int number : manager_->getInstrumentIndices()) {
                if (!twin_->getInstrumentSharedPtr(number)) manager_->detachInstrument(number);
            }
            restoreProperties(*manager_, *twin_);
            if (stateOf(*manager_) != builtState_) manager_ = make();
        }
        state_ = Unknown;
        return manager_;
    }
    // What get() hands out, as stateOf gives it.
    const std::vector<char>& builtState() const { return builtState_; }
    // The run changed the manager, perhaps in a way its state does not show.
    void markDirty() { state_ = Dirty; }
    // The run cannot have reached the manager, which needs no check.
    void markUntouched()
    {
        if (state_ == Unknown) state_ = Untouched;
    }

private:
    bool overwriteUnusedUnedited_;
    Prepare prepare_;
    std::shared_ptr<InstrumentsManager> twin_;  // never handed out
    std::shared_ptr<InstrumentsManager> manager_;
    std::vector<char> builtState_;
    enum
    {
        Unknown,
        Untouched,
        Dirty
    } state_ = Unknown;

    std::shared_ptr<InstrumentsManager> make() const
    {
        auto manager = std::make_shared<InstrumentsManager>(overwriteUnusedUnedited_);
        if (prepare_) prepare_(*manager);
        return manager;
    }
};
}  // namespace fuzz_support
