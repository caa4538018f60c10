/*
 * Turns the users lists of an InstrumentsManager into maps that a test can compare in one step.
 * allUsers asks the getter of each table for each slot, and usesOf filters that result for one
 * instrument. Both only read the manager and return copies, so a result can be kept and compared
 * with a later one.
 */
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "instrument/instruments_manager.hpp"

// Every users list of the manager, as "table number" -> the users there.
inline std::map<std::string, std::multiset<int>> allUsers(const InstrumentsManager& m)
{
    using Getter = std::function<std::multiset<int>(int)>;
    // The names are the first part of the keys that tests spell out, so a changed name breaks
    // their expectations. A table without an entry here would have its uses go unnoticed.
    std::vector<std::pair<std::string, Getter>> tables = {
        {"envFM", [&](int n) { return m.getEnvelopeFMUsers(n); }},
        {"lfoFM", [&](int n) { return m.getLFOFMUsers(n); }},
        {"arpFM", [&](int n) { return m.getArpeggioFMUsers(n); }},
        {"ptFM", [&](int n) { return m.getPitchFMUsers(n); }},
        {"panFM", [&](int n) { return m.getPanFMUsers(n); }},
        {"wfSSG", [&](int n) { return m.getWaveformSSGUsers(n); }},
        {"tnSSG", [&](int n) { return m.getToneNoiseSSGUsers(n); }},
        {"envSSG", [&](int n) { return m.getEnvelopeSSGUsers(n); }},
        {"arpSSG", [&](int n) { return m.getArpeggioSSGUsers(n); }},
        {"ptSSG", [&](int n) { return m.getPitchSSGUsers(n); }},
        {"sampADPCM", [&](int n) { return m.getSampleADPCMUsers(n); }},
        {"envADPCM", [&](int n) { return m.getEnvelopeADPCMUsers(n); }},
        {"arpADPCM", [&](int n) { return m.getArpeggioADPCMUsers(n); }},
        {"ptADPCM", [&](int n) { return m.getPitchADPCMUsers(n); }},
        {"panADPCM", [&](int n) { return m.getPanADPCMUsers(n); }},
    };
    for (auto param : operatorSequenceParameters()) {
        // The getter runs after this loop has ended, so param is captured by value. Parameter 7 at
        // slot 3 gives the key "opSeqFM7 3".
        tables.push_back({"opSeqFM" + std::to_string(static_cast<int>(param)),
                          [&m, param](int n) { return m.getOperatorSequenceFMUsers(param, n); }});
    }
    std::map<std::string, std::multiset<int>> users;
    for (const auto& [name, get] : tables) {
        for (int n = 0; n < InstrumentsManager::slotCount; ++n) {
            auto list = get(n);
            // Slots without users are left out, so an empty map means that nobody is registered in
            // these tables.
            if (!list.empty()) users[name + " " + std::to_string(n)] = list;
        }
    }
    return users;
}

// Where one instrument is listed: "table number" -> how many times.
inline std::map<std::string, int> usesOf(const InstrumentsManager& m, int instrument)
{
    std::map<std::string, int> uses;
    for (const auto& [where, list] : allUsers(m)) {
        // A multiset can hold the same instrument more than once, for example when two operators
        // share an arpeggio, so this can exceed 1.
        int times = static_cast<int>(list.count(instrument));
        if (times) uses[where] = times;
    }
    return uses;
}
