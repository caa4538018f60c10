// An instruments manager that serves one fuzz run after another. Building a
// manager makes thousands of properties, which costs far more than reading
// most inputs, so the same manager is handed out again: every property a run
// wrote is put back as a twin built the same way holds it, and only when that
// does not give back the state as built (the same instruments and the same
// properties, as a module file stores them) is the manager built afresh. A run
// that wrote to it only through the readers that an io::ManagerWriteLog follows
// has just what the log lists put back and compared.
#pragma once

#include <memory>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "io/property_restore.hpp"
#include "io/manager_write_log.hpp"

namespace fuzz_support
{
using io::restoreProperties;
inline std::vector<char> stateOf(const InstrumentsManager& manager) { return io::storedStateOf(manager); }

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
        } else if (state_ == Logged && putBackLogged()) {
        } else if (state_ != Unknown || stateOf(*manager_) != builtState_) {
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
    // The run wrote to the manager only through the readers that `log`, open
    // on it, follows; unless a later mark says more, only what it lists is put
    // back and compared.
    void markWritten(const io::ManagerWriteLog& log)
    {
        if (state_ == Dirty) return;
        logged_ = log.properties();
        loggedInstruments_ = log.instruments();
        state_ = Logged;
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
        Logged,
        Dirty
    } state_ = Unknown;
    std::vector<io::ManagerWriteLog::Property> logged_;
    std::vector<int> loggedInstruments_;

    // Takes out the instruments the readers added and puts back the properties
    // they wrote. False when that cannot be shown to give the manager as built
    // (an instrument replaced one it was built with, a property that differs).
    bool putBackLogged()
    {
        for (int number : loggedInstruments_) {
            if (twin_->getInstrumentSharedPtr(number)) return false;
            manager_->detachInstrument(number);
        }
        restoreProperties(*manager_, *twin_, logged_);
        return io::sameProperties(*manager_, *twin_, logged_);
    }

    std::shared_ptr<InstrumentsManager> make() const
    {
        auto manager = std::make_shared<InstrumentsManager>(overwriteUnusedUnedited_);
        if (prepare_) prepare_(*manager);
        return manager;
    }
};
}  // namespace fuzz_support
