#pragma once

#include <cstdint>

// Our own declarations of the C86CTL library's objects, in the roles this program
// uses them. They follow the component object model: every interface starts with
// query-interface, add-reference and release, and each interface obtained is
// released once by whoever obtained it.

struct C86ctlGuid
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];

    bool operator==(const C86ctlGuid& other) const
    {
        if (data1 != other.data1 || data2 != other.data2 || data3 != other.data3) return false;
        for (int i = 0; i < 8; ++i) {
            if (data4[i] != other.data4[i]) return false;
        }
        return true;
    }
    bool operator!=(const C86ctlGuid& other) const { return !(*this == other); }
};

/// {5C457918-E66D-4AC1-8CB5-B91C4704DF79}
constexpr C86ctlGuid c86ctlIidBase = {0x5C457918, 0xE66D, 0x4AC1, {0x8C, 0xB5, 0xB9, 0x1C, 0x47, 0x04, 0xDF, 0x79}};
/// {BEFA830A-0DF3-46E4-A79E-FABB78E80357}
constexpr C86ctlGuid c86ctlIidRealChip = {0xBEFA830A, 0x0DF3, 0x46E4, {0xA7, 0x9E, 0xFA, 0xBB, 0x78, 0xE8, 0x03, 0x57}};
/// {47141A01-15F5-4BF5-9554-CA7AACD54BB8}
constexpr C86ctlGuid c86ctlIidModule = {0x47141A01, 0x15F5, 0x4BF5, {0x95, 0x54, 0xCA, 0x7A, 0xAC, 0xD5, 0x4B, 0xB8}};

constexpr std::int32_t c86ctlOk = 0;

class C86ctlUnknown
{
public:
    /// C86CTL_OK and the interface in `object` when the object has it.
    virtual std::int32_t queryInterface(const C86ctlGuid& iid, void** object) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;

protected:
    ~C86ctlUnknown() = default;  // freed by release
};

/// The module behind a chip: what kind of board it is and its SSG level.
class C86ctlModule : public C86ctlUnknown
{
public:
    static constexpr int typeYm2608 = 1;

    virtual std::int32_t getModuleType(int* type) = 0;
    virtual std::int32_t setSSGVolume(std::uint8_t level) = 0;

protected:
    ~C86ctlModule() = default;
};

/// A chip. Addresses are 9 bits: bit 8 selects port 1.
class C86ctlRealChip : public C86ctlUnknown
{
public:
    virtual std::int32_t reset() = 0;
    virtual void out(std::uint32_t address, std::uint8_t value) = 0;

protected:
    ~C86ctlRealChip() = default;
};

class C86ctlBase : public C86ctlUnknown
{
public:
    virtual std::int32_t initialize() = 0;
    virtual std::int32_t deinitialize() = 0;
    virtual int getNumberOfChip() = 0;
    virtual std::int32_t getChipInterface(int number, const C86ctlGuid& iid, void** object) = 0;

protected:
    ~C86ctlBase() = default;
};

/// "CreateInstance"
using C86ctlEntryFunction = std::int32_t (*)(const C86ctlGuid& iid, void** object);
