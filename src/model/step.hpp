#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// One cell of a pattern column. It stores what it is given; the editors and
// commands keep the values in range.
class Step
{
public:
    static constexpr int effectColumnCount = 4;
    // Note numbers besides 0 to 95: none, a key off, and the echoes of the last four
    // notes of the track (firstEchoNote the newest, lastEchoNote the oldest).
    static constexpr int32_t noNote = -1;
    static constexpr int32_t keyOffNote = -2;
    static constexpr int32_t firstEchoNote = -3;
    static constexpr int32_t lastEchoNote = -6;
    // The instrument number, volume or effect value of a step that has none.
    static constexpr int32_t noValue = -1;
    // Inline so that it exists before any static object of a file that includes
    // this header copies it into a step.
    inline static const std::string emptyEffectId = "--";

    // The empty step: no note, instrument or volume, every effect column empty.
    Step();
    Step(const Step& other);
    Step(Step&& other) noexcept = default;
    Step& operator=(const Step& other);
    Step& operator=(Step&& other) noexcept = default;
    ~Step() = default;

    // 0 to 95 (octave * 12 + note), -1 none, -2 key off, -3 to -6 the last four
    // notes of the track (newest first).
    int32_t getNoteNumber() const { return note; }
    void setNoteNumber(int32_t newNote) { note = newNote; }
    // 0 to 127, -1 none.
    int32_t getInstrumentNumber() const { return instrument; }
    void setInstrumentNumber(int32_t newInstrument) { instrument = newInstrument; }
    // -1 none.
    int32_t getVolume() const { return volume; }
    void setVolume(int32_t newVolume) { volume = newVolume; }

    // Columns 0 to 3; other columns throw std::out_of_range.
    std::string getEffectId(int column) const;
    // The same id without a copy; valid until the column's id is set again or
    // the step goes away.
    std::string_view getEffectIdView(int column) const
    {
        const std::size_t c = checkedColumn(column);
        if (holdsOtherLengthId(c)) return (*otherLengthIds)[c];
        return std::string_view(shortIds[c].data(), shortIds[c].size());
    }
    void setEffectId(int column, std::string_view id)
    {
        const std::size_t c = checkedColumn(column);
        if (id.size() == 2 && !holdsOtherLengthId(c)) {
            shortIds[c] = {id[0], id[1]};
            return;
        }
        setOtherLengthEffectId(c, id);
    }
    // 0 to 255, -1 none.
    int32_t getEffectValue(int column) const { return effectValues[checkedColumn(column)]; }
    void setEffectValue(int column, int32_t value) { effectValues[checkedColumn(column)] = value; }

    // Anything but the empty step is an event: a key off, an echo, an id
    // without a value and a value under the empty id all count.
    bool hasEvent() const;
    void clear();

private:
    using ShortId = std::array<char, 2>;
    using OtherLengthIds = std::array<std::string, effectColumnCount>;

    // Patterns store steps by the thousand, so a step keeps its ids as two
    // characters each, the length every effect id has. The odd id of another
    // length (a step stores whatever it is given) goes to `otherLengthIds`, which
    // is only allocated for it; `otherLengthColumns` has a bit for each column
    // whose id is there.
    std::array<ShortId, effectColumnCount> shortIds;
    uint8_t otherLengthColumns;
    std::array<int32_t, effectColumnCount> effectValues;
    int32_t note;
    int32_t instrument;
    int32_t volume;
    std::unique_ptr<OtherLengthIds> otherLengthIds;

    static std::size_t checkedColumn(int column)
    {
        const auto c = static_cast<std::size_t>(column);
        if (c >= static_cast<std::size_t>(effectColumnCount)) throwColumnError(c);
        return c;
    }
    [[noreturn]] static void throwColumnError(std::size_t column);
    // An id that is not two characters, or any id in place of one.
    void setOtherLengthEffectId(std::size_t column, std::string_view id);
    bool holdsOtherLengthId(std::size_t column) const { return (otherLengthColumns >> column) & 1u; }
};
