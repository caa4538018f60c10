#pragma once

/// A position in the pattern editor. track indexes the shown tracks (-2 the row-number
/// column, -1 none); column is 0 note, 1 instrument, 2 volume, 3 + 2k and 4 + 2k the id
/// and value of effect column k (-2 with track -2, -1 none); order -2 is the header,
/// -1 none; step -2 goes with order -2, -1 is none.
struct PatternCell
{
    int track = -1;
    int column = -1;
    int order = -1;
    int step = -1;

    static PatternCell none() { return {}; }
    bool isNone() const { return track == -1 && column == -1 && order == -1 && step == -1; }
    /// A cell in a track's columns on a row of the song.
    bool isOnCell() const { return track >= 0 && order >= 0; }
    bool isOnRowNumber() const { return track == -2 && order >= 0; }
    bool isOnHeader() const { return order == -2; }
};

inline bool operator==(const PatternCell& a, const PatternCell& b)
{
    return a.track == b.track && a.column == b.column && a.order == b.order && a.step == b.step;
}

inline bool operator!=(const PatternCell& a, const PatternCell& b) { return !(a == b); }

/// A row of the song: an order and a step of its pattern (-1/-1 outside the song).
struct PatternRow
{
    int order = -1;
    int step = -1;

    bool isInSong() const { return order >= 0 && step >= 0; }
};

inline bool operator==(const PatternRow& a, const PatternRow& b) { return a.order == b.order && a.step == b.step; }

inline bool operator!=(const PatternRow& a, const PatternRow& b) { return !(a == b); }

/// Order-then-step comparison of two rows.
inline bool operator<(const PatternRow& a, const PatternRow& b)
{
    return a.order < b.order || (a.order == b.order && a.step < b.step);
}
