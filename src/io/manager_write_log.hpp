#pragma once

#include <cstdint>
#include <vector>

class InstrumentsManager;

namespace io
{
// While open on a thread, notes what the readers of this library write to one
// instruments manager: every property record read into it and every property
// a staged instrument claims in it (by kind id and number, noted before the
// write, so one that fails half-way is noted too), and every instrument the
// module's instrument section adds to it. A caller that hands one manager to read after read can then put back
// just those instead of looking through every property. Writes by any other
// means are not noted: a manager written otherwise must be checked whole.
class ManagerWriteLog
{
public:
    struct Property
    {
        uint8_t kind;
        int number;
    };

    explicit ManagerWriteLog(const InstrumentsManager& newManager);
    ~ManagerWriteLog();
    ManagerWriteLog(const ManagerWriteLog&) = delete;
    ManagerWriteLog& operator=(const ManagerWriteLog&) = delete;

    const std::vector<Property>& properties() const noexcept { return properties_; }
    const std::vector<int>& instruments() const noexcept { return instruments_; }

    // Called by the readers; noted in every log open on the manager.
    static void noteProperty(const InstrumentsManager& manager, uint8_t kind, int number);
    static void noteInstrument(const InstrumentsManager& manager, int number);

private:
    const InstrumentsManager* manager;
    std::vector<Property> properties_;
    std::vector<int> instruments_;
};
}  // namespace io
