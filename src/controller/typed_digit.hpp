#pragma once

#include <stdexcept>
#include "controller/abstract_command.hpp"

/// A hexadecimal digit as a typed-entry command receives it: 0 to 15, else
/// std::out_of_range before the command changes anything.
inline int checkTypedDigit(int digit)
{
    if (digit < 0 || digit > 15) throw std::out_of_range("A typed digit lies outside 0 to 15.");
    return digit;
}

/// The merge of a typed-entry command with the command that arrived after it.
/// `next` is that command's entry and `nextDigit` its digit, or null when it has
/// another CommandId or addresses another cell. When this entry accepts it and the
/// two digits stay below `limit`, `value` becomes value × 16 + digit and the answer
/// is true. The entry is closed either way: a pair beyond the column's range does
/// not merge, and the second digit then stands as a command of its own.
inline bool foldSecondDigit(TypedEntry& entry, const TypedEntry* next, int nextDigit, int& value, int limit)
{
    if (!entry.acceptSecondEntry(next)) return false;
    const int merged = TypedEntry::foldDigit(value, nextDigit);
    if (merged >= limit) return false;
    value = merged;
    return true;
}
