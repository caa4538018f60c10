#include "chip/c86ctl.hpp"

#include <cmath>

C86ctl::~C86ctl() { disconnect(); }

bool C86ctl::createInstance(std::unique_ptr<RealChipEntry> entry)
{
    const auto create = RealChipEntry::take<C86ctlEntryFunction>(std::move(entry));
    if (create) return connect(create);

    if (base) {
        chip->reset();  // leave the board silent
        disconnect();
    }
    return false;
}

bool C86ctl::connect(C86ctlEntryFunction entryFunction)
{
    void* object = nullptr;
    entryFunction(c86ctlIidBase, &object);
    // Everything held from an earlier connection goes back before the new one is
    // used, chip and module included.
    disconnect();
    if (!object) return false;

    base = static_cast<C86ctlBase*>(object);
    base->initialize();
    const int chipCount = base->getNumberOfChip();
    for (int number = 0; number < chipCount; ++number) {
        void* chipObject = nullptr;
        base->getChipInterface(number, c86ctlIidRealChip, &chipObject);
        if (!chipObject) continue;
        chip = static_cast<C86ctlRealChip*>(chipObject);
        chip->reset();

        void* moduleObject = nullptr;
        if (chip->queryInterface(c86ctlIidModule, &moduleObject) == c86ctlOk && moduleObject) {
            auto* candidate = static_cast<C86ctlModule*>(moduleObject);
            int type = 0;
            candidate->getModuleType(&type);
            if (type == C86ctlModule::typeYm2608) {
                module = candidate;
                return true;
            }
            candidate->release();
        }
        chip->release();
        chip = nullptr;
    }

    base->deinitialize();
    base->release();
    base = nullptr;
    return false;
}

void C86ctl::reset()
{
    if (chip) chip->reset();
}

void C86ctl::setRegister(std::uint32_t address, std::uint8_t value)
{
    if (chip) chip->out(address, value);
}

void C86ctl::setSSGVolume(double dB)
{
    if (module) module->setSSGVolume(ssgVolumeLevel(dB));
}

std::uint8_t C86ctl::ssgVolumeLevel(double dB)
{
    // Two straight pieces meeting at -3 dB (38); halves round away from zero.
    const double level = std::round(dB < -3.0 ? dB * 2.5 + 45.5 : dB * 7.0 + 59.0);
    // Clamped rather than wrapped: a level past the ends would otherwise come out
    // near the other end of the board's range.
    if (!(level > 0.0)) return 0;
    if (level > 255.0) return 255;
    return static_cast<std::uint8_t>(level);
}

void C86ctl::disconnect()
{
    if (module) {
        module->release();
        module = nullptr;
    }
    if (chip) {
        chip->release();
        chip = nullptr;
    }
    if (base) {
        base->deinitialize();
        base->release();
        base = nullptr;
    }
}
