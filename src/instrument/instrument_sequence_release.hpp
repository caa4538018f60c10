#pragma once

/// How the part of a sequence after key off is entered. Numbered unlike
/// SequenceType, where 1 is absolute and 2 fixed.
enum ReleaseType : int
{
    NO_RELEASE = 0,
    FIXED_RELEASE = 1,     // jump to the release point
    ABSOLUTE_RELEASE = 2,  // first release unit at or below the level reached
    RELATIVE_RELEASE = 3   // release part scaled by the level reached
};

/// Where and how the release part begins. With type NO_RELEASE the begin is -1.
class InstrumentSequenceRelease
{
public:
    InstrumentSequenceRelease();
    InstrumentSequenceRelease(int newType, int newBegin);

    int getType() const { return type; }
    void setType(int newType);
    int getBegin() const { return begin; }
    /// Ignored while the type is NO_RELEASE.
    void setBegin(int newBegin);
    void reset();

    bool operator==(const InstrumentSequenceRelease& other) const { return type == other.type && begin == other.begin; }
    bool operator!=(const InstrumentSequenceRelease& other) const { return !(*this == other); }

private:
    int type;
    int begin;
};
