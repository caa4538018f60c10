#pragma once

// Readers of the command streams in exported VGM and S98 files, for the export tests:
// every register write with the time at which it is made, and the time at every
// command boundary (to see where a loop offset points).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chip/register_log_player.hpp"

namespace export_test
{
struct LoggedWrite
{
    std::uint64_t time = 0;    // in the file's unit: VGM samples at 44100 Hz, S98 syncs
    std::uint8_t command = 0;  // VGM command byte, S98 device byte
    std::uint8_t address = 0;
    std::uint8_t value = 0;
};

struct CommandLog
{
    std::vector<LoggedWrite> writes;
    /// Time at the start of each command, by its offset in the command data.
    std::map<std::size_t, std::uint64_t> timeAtOffset;
    /// The memory image of the YM2608 ADPCM data block (VGM).
    std::vector<std::uint8_t> sampleMemory;
    bool hasDataBlock = false;
    std::uint64_t endTime = 0;
    std::vector<std::uint8_t> waitCommands;  // VGM wait command bytes in order
};

inline std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16) |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

/// Walks the command data of a VGM file from its data offset to the end command.
inline bool readVgmCommands(const std::vector<std::uint8_t>& file, CommandLog& log, std::string& error)
{
    std::size_t at = 0x34 + read32(file, 0x34);
    const std::size_t start = at;
    std::uint64_t time = 0;
    while (at < file.size()) {
        log.timeAtOffset[at - start] = time;
        const std::uint8_t command = file[at];
        switch (command) {
        case 0x52:
        case 0x53:
        case 0x55:
        case 0x56:
        case 0x57:
        case 0x58:
        case 0x59:
        case 0xA0:
            if (at + 2 >= file.size()) break;
            log.writes.push_back({time, command, file[at + 1], file[at + 2]});
            at += 3;
            continue;
        case 0x61:
            if (at + 2 >= file.size()) break;
            time += static_cast<std::uint64_t>(file[at + 1] | file[at + 2] << 8);
            log.waitCommands.push_back(command);
            at += 3;
            continue;
        case 0x62:
            time += 735;
            log.waitCommands.push_back(command);
            ++at;
            continue;
        case 0x63:
            time += 882;
            log.waitCommands.push_back(command);
            ++at;
            continue;
        case 0x66:
            log.endTime = time;
            return true;
        case 0x67: {
            if (at + 7 > file.size() || file[at + 1] != 0x66) break;
            const std::uint8_t type = file[at + 2];
            const std::uint32_t size = read32(file, at + 3);
            if (type != 0x81 || size < 8 || at + 7 + size > file.size()) break;
            if (read32(file, at + 11) != 0) break;  // loaded at address 0
            log.sampleMemory.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 15),
                                    file.begin() + static_cast<std::ptrdiff_t>(at + 7 + size));
            log.hasDataBlock = true;
            at += 7 + size;
            continue;
        }
        default:
            if (command >= 0x70 && command <= 0x7F) {
                time += static_cast<std::uint64_t>(command - 0x6F);
                log.waitCommands.push_back(command);
                ++at;
                continue;
            }
            break;
        }
        error = "unexpected VGM command " + std::to_string(command) + " at " + std::to_string(at);
        return false;
    }
    error = "no end command";
    return false;
}

/// Walks an S98 dump from its dump offset to the end mark.
inline bool readS98Commands(const std::vector<std::uint8_t>& file, CommandLog& log, std::string& error)
{
    std::size_t at = read32(file, 0x14);
    const std::size_t start = at;
    std::uint64_t time = 0;
    while (at < file.size()) {
        log.timeAtOffset[at - start] = time;
        const std::uint8_t command = file[at];
        if (command == 0xFD) {
            log.endTime = time;
            return true;
        }
        if (command == 0xFF) {
            ++time;
            ++at;
            continue;
        }
        if (command == 0xFE) {
            std::uint64_t count = 0;
            int shift = 0;
            ++at;
            while (at < file.size() && (file[at] & 0x80)) {
                count |= static_cast<std::uint64_t>(file[at] & 0x7F) << shift;
                shift += 7;
                ++at;
            }
            if (at >= file.size()) break;
            count |= static_cast<std::uint64_t>(file[at]) << shift;
            time += count + 2;
            ++at;
            continue;
        }
        if (command > 0x0F || at + 2 >= file.size()) break;
        log.writes.push_back({time, command, file[at + 1], file[at + 2]});
        at += 3;
    }
    error = "S98 dump broken at " + std::to_string(at);
    return false;
}

/// The YM2608 writes of a VGM log as a register log for our core, the time moved from
/// VGM ticks to the render's ticks (tick n starts at frame n × rate ÷ tick frequency,
/// rounded down). Both exports wait whole ticks, so every write of the log lies on a
/// tick boundary, which maps exactly; a write off the boundary fails the conversion.
inline std::uint64_t tickStartFrame(std::uint64_t tick, std::uint64_t rate, std::uint64_t tickFrequency)
{
    return tick * rate / tickFrequency;
}

inline bool toRegisterLog(const CommandLog& log, std::uint64_t vgmSamplesPerTick, std::uint64_t rate,
                          std::uint64_t tickFrequency, std::vector<chip::RegisterWrite>& out, std::string& error)
{
    for (const LoggedWrite& write : log.writes) {
        if (write.command != 0x56 && write.command != 0x57) {
            error = "not a YM2608 write: " + std::to_string(write.command);
            return false;
        }
        if (write.time % vgmSamplesPerTick != 0) {
            error = "write between ticks at " + std::to_string(write.time);
            return false;
        }
        const auto address = static_cast<std::uint16_t>((write.command == 0x57 ? 0x100 : 0) | write.address);
        out.push_back({tickStartFrame(write.time / vgmSamplesPerTick, rate, tickFrequency), address, write.value});
    }
    return true;
}
}  // namespace export_test
