// A stand-in for the real-chip vendor libraries, loaded at run time by the tests of
// the loading path: it exports both vendors' entry points and one more function that
// hands the log of calls back to the test.

#include <string>

#include "helpers/fake_real_chip/fake_real_chip_devices.hpp"

#define FAKE_REAL_CHIP_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
fake_real_chip::CallLog& callLog()
{
    static fake_real_chip::CallLog log;
    return log;
}

fake_real_chip::ScciManager& scciManager()
{
    static fake_real_chip::ScciManager manager(callLog());
    return manager;
}

fake_real_chip::C86Base& c86Base()
{
    // One board whose first chip is no YM2608 and whose second is.
    static fake_real_chip::C86Base base(callLog(), {0, 1});
    return base;
}
}  // namespace

FAKE_REAL_CHIP_EXPORT ScciSoundInterfaceManager* getSoundInterfaceManager()
{
    callLog().push_back("getSoundInterfaceManager");
    return &scciManager();
}

// NOLINTNEXTLINE(readability-identifier-naming): the real-chip interface looks the entry up by this name.
FAKE_REAL_CHIP_EXPORT std::int32_t CreateInstance(const C86ctlGuid& iid, void** object)
{
    callLog().push_back("CreateInstance");
    return c86Base().create(iid, object);
}

/// The calls since the last take, one a line, followed by the count of references
/// and lent chips still held.
FAKE_REAL_CHIP_EXPORT const char* fakeRealChipTakeLog()
{
    static std::string text;
    text.clear();
    for (const std::string& call : callLog())
        text += call + "\n";
    text += "held " + std::to_string(c86Base().referencesHeld() + scciManager().lentChips()) + "\n";
    callLog().clear();
    return text.c_str();
}
