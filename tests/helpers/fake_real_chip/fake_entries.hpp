#pragma once

// Entry functions as a real-chip library would export them, handing out the fakes
// that a test points them at.

#include "helpers/fake_real_chip/fake_real_chip_devices.hpp"

namespace fake_real_chip
{
inline ScciManager* currentManager = nullptr;
inline C86Base* currentBase = nullptr;
inline CallLog* currentLog = nullptr;

inline void logEntryCall(const char* name)
{
    if (currentLog) currentLog->push_back(name);
}

inline ScciSoundInterfaceManager* getSoundInterfaceManager()
{
    logEntryCall("getSoundInterfaceManager");
    return currentManager;
}

inline std::int32_t createInstance(const C86ctlGuid& iid, void** object)
{
    logEntryCall("CreateInstance");
    if (!currentBase) {
        *object = nullptr;
        return -1;
    }
    return currentBase->create(iid, object);
}

/// Points the entries at a test's fakes for its lifetime.
class EntryScope
{
public:
    explicit EntryScope(CallLog& log) { currentLog = &log; }
    ~EntryScope()
    {
        currentManager = nullptr;
        currentBase = nullptr;
        currentLog = nullptr;
    }
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;
};
}  // namespace fake_real_chip
