#pragma once

/// How arpeggio and pitch sequences read their data. Kinds without a type carry 0
/// (pan sequences carry ABSOLUTE_SEQUENCE).
enum SequenceType : int
{
    NO_SEQUENCE_TYPE = 0,
    ABSOLUTE_SEQUENCE = 1,
    FIXED_SEQUENCE = 2,
    RELATIVE_SEQUENCE = 3
};
