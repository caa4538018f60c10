/*
 * Keeps a list of the open logs for each thread and copies every note into those that watch the
 * given manager. With no such log open, a note has no effect.
 */
#include "io/manager_write_log.hpp"

#include <algorithm>

namespace io
{
namespace
{
thread_local std::vector<ManagerWriteLog*> openLogs;
}  // namespace

ManagerWriteLog::ManagerWriteLog(const InstrumentsManager& newManager) : manager(&newManager)
{
    openLogs.push_back(this);
}

// A log must be destroyed on the thread that created it, where its entry is.
ManagerWriteLog::~ManagerWriteLog() { openLogs.erase(std::find(openLogs.begin(), openLogs.end(), this)); }

void ManagerWriteLog::noteProperty(const InstrumentsManager& manager, uint8_t kind, int number)
{
    for (ManagerWriteLog* log : openLogs) {
        if (log->manager == &manager) log->properties_.push_back({kind, number});
    }
}

void ManagerWriteLog::noteInstrument(const InstrumentsManager& manager, int number)
{
    for (ManagerWriteLog* log : openLogs) {
        if (log->manager == &manager) log->instruments_.push_back(number);
    }
}
}  // namespace io
