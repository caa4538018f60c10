/*
 * Plays the library side of two real-chip interfaces in memory, with one string log that the
 * caller owns and passes by reference into the constructors, so it must outlive the objects. On
 * the SCCI side a manager lends out its single chip and counts the loans. On the C86CTL side
 * control goes from create() on the base to getChipInterface() for a chip and then
 * queryInterface() for that chip's module, and each successful step adds a reference to the object
 * it hands out. Those counts only keep the books: reaching zero destroys nothing. A balanced run
 * ends with lentChips() and referencesHeld() both at 0.
 */
#pragma once

// Stand-ins for the objects of the SCCI and C86CTL libraries. Every call is written
// to a shared log so tests can check the order of calls; reference counts are kept
// so tests can check that every interface obtained is released.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chip/c86ctl_api.hpp"
#include "chip/scci_api.hpp"

namespace fake_real_chip
{
using CallLog = std::vector<std::string>;

// Gives log lines a fixed look that tests can compare as text: address 0x28 with value 0xF0
// becomes "028 F0". The widths are minimums, so larger numbers take more digits, and snprintf cuts
// the text at 15 characters.
inline std::string registerText(std::uint32_t address, std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03X %02X", static_cast<unsigned>(address), static_cast<unsigned>(value));
    return text;
}

class ScciChip final : public ScciSoundChip
{
public:
    explicit ScciChip(CallLog& calls) : log(calls) {}
    bool initializeSoundChip() override
    {
        log.push_back("chip.initialize");
        return true;
    }
    bool setRegister(std::uint32_t address, std::uint32_t value) override
    {
        log.push_back("chip.setRegister " + registerText(address, value));
        return true;
    }

private:
    CallLog& log;
};

class ScciManager final : public ScciSoundInterfaceManager
{
public:
    // With lendsChip false, getSoundChip refuses every request, which plays a library that has no
    // chip to offer.
    explicit ScciManager(CallLog& calls, bool lendsChip = true) : log(calls), chip(calls), hasChip(lendsChip) {}

    bool initializeInstance() override
    {
        log.push_back("manager.initializeInstance");
        return true;
    }
    bool releaseInstance() override
    {
        log.push_back("manager.releaseInstance");
        return true;
    }
    bool reset() override
    {
        log.push_back("manager.reset");
        return true;
    }
    ScciSoundChip* getSoundChip(int chipType, std::uint32_t clock) override
    {
        // Logged before the check, so a refused request shows up in the log too.
        log.push_back("manager.getSoundChip " + std::to_string(chipType) + " " + std::to_string(clock));
        if (!hasChip || chipType != chipTypeYm2608) return nullptr;
        ++lent;
        // Repeated requests get the same chip object, and each one counts as a separate loan.
        return &chip;
    }
    bool releaseSoundChip(ScciSoundChip* released) override
    {
        // The pointer is only compared, so a null or foreign one is marked in the log without
        // being dereferenced. The loan count drops in either case.
        log.push_back(released == &chip ? "manager.releaseSoundChip" : "manager.releaseSoundChip (unknown)");
        --lent;
        return true;
    }

    int lentChips() const { return lent; }

private:
    CallLog& log;
    ScciChip chip;
    bool hasChip;
    int lent = 0;
};

/// Counts references for one interface and logs its releases under a name.
class References
{
public:
    References(CallLog& calls, std::string name) : log(calls), owner(std::move(name)) {}
    // The count starts at 0 and adding is not logged; only releases leave a line, such as
    // "chip1.release".
    std::uint32_t add() { return static_cast<std::uint32_t>(++count); }
    std::uint32_t release()
    {
        log.push_back(owner + ".release");
        return static_cast<std::uint32_t>(--count);
    }
    int held() const { return count; }
    CallLog& calls() { return log; }
    const std::string& name() const { return owner; }

private:
    CallLog& log;
    std::string owner;
    int count = 0;
};

class C86Module final : public C86ctlModule
{
public:
    C86Module(CallLog& calls, std::string name, int type) : refs(calls, std::move(name)), moduleType(type) {}

    // Fails without a log line and leaves the caller's pointer as it was.
    std::int32_t queryInterface(const C86ctlGuid&, void**) override { return -1; }
    std::uint32_t addRef() override { return refs.add(); }
    std::uint32_t release() override { return refs.release(); }
    std::int32_t getModuleType(int* type) override
    {
        refs.calls().push_back(refs.name() + ".getModuleType");
        *type = moduleType;
        return c86ctlOk;
    }
    std::int32_t setSSGVolume(std::uint8_t level) override
    {
        refs.calls().push_back(refs.name() + ".setSSGVolume " + std::to_string(level));
        return c86ctlOk;
    }

    // Public so that C86Base::referencesHeld can add this count to its total.
    References refs;

private:
    int moduleType;
};

class C86Chip final : public C86ctlRealChip
{
public:
    /// A module type below 0: the chip has no module interface.
    C86Chip(CallLog& calls, int number, int moduleType)
        : refs(calls, "chip" + std::to_string(number)), module(calls, "module" + std::to_string(number), moduleType),
          hasModule(moduleType >= 0)
    {}

    std::int32_t queryInterface(const C86ctlGuid& iid, void** object) override
    {
        refs.calls().push_back(refs.name() + ".queryInterface");
        // A chip made with a negative module type still contains a module object, but this check
        // keeps it out of reach.
        if (!hasModule || iid != c86ctlIidModule) {
            *object = nullptr;
            return -1;
        }
        // The reference goes to the module, not to the chip, so the caller has to release the two
        // separately. The pointer is cast to the interface type before it becomes void*, because
        // the caller reads it back as that type.
        module.addRef();
        *object = static_cast<C86ctlModule*>(&module);
        return c86ctlOk;
    }
    std::uint32_t addRef() override { return refs.add(); }
    std::uint32_t release() override { return refs.release(); }
    std::int32_t reset() override
    {
        refs.calls().push_back(refs.name() + ".reset");
        return c86ctlOk;
    }
    void out(std::uint32_t address, std::uint8_t value) override
    {
        refs.calls().push_back(refs.name() + ".out " + registerText(address, value));
    }

    References refs;
    C86Module module;

private:
    bool hasModule;
};

class C86Base final : public C86ctlBase
{
public:
    /// One chip per entry, holding its module type (below 0: no module interface).
    C86Base(CallLog& calls, const std::vector<int>& moduleTypes) : refs(calls, "base")
    {
        // The index becomes the chip's number and its name in the log: {0, 1} makes "chip0" with
        // module type 0 and "chip1" with module type 1.
        for (std::size_t i = 0; i < moduleTypes.size(); ++i) {
            chips.push_back(std::make_unique<C86Chip>(calls, static_cast<int>(i), moduleTypes[i]));
        }
    }

    std::int32_t queryInterface(const C86ctlGuid&, void**) override { return -1; }
    std::uint32_t addRef() override { return refs.add(); }
    std::uint32_t release() override { return refs.release(); }
    std::int32_t initialize() override
    {
        refs.calls().push_back("base.initialize");
        return c86ctlOk;
    }
    std::int32_t deinitialize() override
    {
        refs.calls().push_back("base.deinitialize");
        return c86ctlOk;
    }
    int getNumberOfChip() override
    {
        refs.calls().push_back("base.getNumberOfChip");
        return static_cast<int>(chips.size());
    }
    std::int32_t getChipInterface(int number, const C86ctlGuid& iid, void** object) override
    {
        refs.calls().push_back("base.getChipInterface " + std::to_string(number));
        // The range is tested before the number is used as an index; a bad number or another
        // interface id yields null and adds no reference.
        if (number < 0 || number >= static_cast<int>(chips.size()) || iid != c86ctlIidRealChip) {
            *object = nullptr;
            return -1;
        }
        chips[static_cast<std::size_t>(number)]->addRef();
        *object = static_cast<C86ctlRealChip*>(chips[static_cast<std::size_t>(number)].get());
        return c86ctlOk;
    }

    /// References still held on the base, its chips and their modules.
    int referencesHeld() const
    {
        // After create(), one getChipInterface() and one module query, the sum is 1 + 1 + 1 = 3,
        // and it returns to 0 once all three are released.
        int held = refs.held();
        for (const auto& chip : chips)
            held += chip->refs.held() + chip->module.refs.held();
        return held;
    }

    /// What the library's entry does: hands out the base with a reference added.
    std::int32_t create(const C86ctlGuid& iid, void** object)
    {
        // Nothing is logged here; the entry functions that call this write their own
        // "CreateInstance" line first.
        if (iid != c86ctlIidBase) {
            *object = nullptr;
            return -1;
        }
        addRef();
        *object = static_cast<C86ctlBase*>(this);
        return c86ctlOk;
    }

    References refs;

private:
    // The base owns the chips, so pointers handed out stay valid until the base is destroyed,
    // whatever their counts say.
    std::vector<std::unique_ptr<C86Chip>> chips;
};
}  // namespace fake_real_chip
