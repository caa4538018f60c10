#pragma once

/// Which entry of a freshly filled list to make current: the last one equal to `wanted`,
/// else the last one equal to `fallback`, else the first (index 0, also for an empty list).
/// Used for interfaces (configured, then in use), devices (configured, then default) and
/// MIDI ports (configured only: pass a fallback no entry has).
template <typename List, typename Name>
int preferredIndex(const List& names, const Name& wanted, const Name& fallback)
{
    int wantedIndex = -1;
    int fallbackIndex = -1;
    int index = 0;
    for (const auto& name : names) {
        if (name == wanted) wantedIndex = index;
        if (name == fallback) fallbackIndex = index;
        ++index;
    }
    if (wantedIndex >= 0) return wantedIndex;
    return fallbackIndex >= 0 ? fallbackIndex : 0;
}
