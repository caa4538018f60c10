#pragma once

#include <array>
#include <cstdint>
#include <string>

// One cell of a pattern column. It stores what it is given; the editors and
// commands keep the values in range.
class Step
{
public:
    static constexpr int effectColumnCount = 4;
    // Inline so that it exists before any static object of a file that includes
    // this header copies it into a step.
    inline static const std::string emptyEffectId = "--";

    // The empty step: no note, instrument or volume, every effect column empty.
    Step();

    // 0 to 95 (octave * 12 + note), -1 none, -2 key off, -3 to -6 the last four
    // notes of the track (newest first).
    int32_t getNoteNumber() const;
    void setNoteNumber(int32_t note);
    // 0 to 127, -1 none.
    int32_t getInstrumentNumber() const;
    void setInstrumentNumber(int32_t instrument);
    // -1 none.
    int32_t getVolume() const;
    void setVolume(int32_t volume);

    // Columns 0 to 3; other columns throw std::out_of_range.
    std::string getEffectId(int column) const;
    void setEffectId(int column, const std::string& id);
    // 0 to 255, -1 none.
    int32_t getEffectValue(int column) const;
    void setEffectValue(int column, int32_t value);

    // Anything but the empty step is an event: a key off, an echo, an id
    // without a value and a value under the empty id all count.
    bool hasEvent() const;
    void clear();

private:
    // Ids and values apart, so that the values pack beside the other numbers
    // instead of padding each id: patterns store steps by the thousand.
    std::array<std::string, effectColumnCount> effectIds;
    std::array<int32_t, effectColumnCount> effectValues;
    int32_t note;
    int32_t instrument;
    int32_t volume;
};
