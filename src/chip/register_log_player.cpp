/*
 * Replays timed register writes into a chip model and renders the stretches between them, so that
 * each write lands just before its FM sample. play() cuts the time line at write times and block
 * ends; render() takes one piece from the model and moves position on. Since position lasts across
 * calls, a log can be played in consecutive stretches. parse() makes the log that play() takes,
 * and writeWav() stores its output.
 */
#include "chip/register_log_player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <sstream>

namespace chip
{
namespace
{
// The clamp comes first because converting a double outside the 16-bit range is undefined; the
// cast then drops the fraction.
std::int16_t saturate16(double value) { return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0)); }

bool parseNumber(const std::string& text, unsigned long long limit, unsigned long long& value)
{
    // strtoull accepts a sign and wraps negative numbers, so "-1" would otherwise come out as a
    // huge value.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 0);
    // Text left over after the number, as in "12x", fails here.
    return end && *end == '\0' && value <= limit;
}

void putLittleEndian(std::ostream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

// Example: rates 55466 and 249600 give 144 * 55466 / 249600 = 31.9996, rounded to 32 clocks.
RegisterLogPlayer::RegisterLogPlayer(Ym2608Interface& newChip, int newFmRate, int newSsgRate)
    : chip(newChip), fmRate(std::max(newFmRate, 1)), ssgRate(std::max(newSsgRate, 0)),
      // The rates are whole numbers cut from clock / 144 and clock / 32: the master
      // clocks of an SSG sample are taken back from their ratio.
      clocksPerSsgSample(
          std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(static_cast<double>(clocksPerFmSample) *
                                                                             fmRate / std::max(ssgRate, 1)))))
{
    // Both ends of a piece are rounded up to whole SSG samples, so it can hold more than the plain
    // quotient; at 32 clocks this gives 4608 + 2.
    const std::size_t ssgBlock = static_cast<std::size_t>(blockSize * clocksPerFmSample / clocksPerSsgSample + 2);
    fmLeft.resize(blockSize);
    fmRight.resize(blockSize);
    ssgLeft.resize(ssgBlock);
    ssgRight.resize(ssgBlock);
}

void RegisterLogPlayer::setGains(double fm, double ssg)
{
    fmGain = fm;
    ssgGain = ssg;
}

void RegisterLogPlayer::write(const RegisterWrite& entry)
{
    const auto address = static_cast<std::uint8_t>(entry.address & 0xFF);
    // The address must be latched before its data on the same port: 0x130 becomes register 0x30 of
    // port 1.
    if (entry.address & 0x100) {
        chip.writeAddressPort1(address);
        chip.writeDataPort1(entry.value);
    } else {
        chip.writeAddressPort0(address);
        chip.writeDataPort0(entry.value);
    }
}

void RegisterLogPlayer::play(const std::vector<RegisterWrite>& log, std::uint64_t samples,
                             std::vector<std::int16_t>* output)
{
    if (output) output->reserve(output->size() + 2 * samples);
    const std::uint64_t end = position + samples;
    std::size_t next = 0;
    // Writes before position are skipped as past. One exactly at the end of a call is not sent by
    // it, but by the next call given the same log.
    while (next < log.size() && log[next].sample < position)
        ++next;
    while (position < end) {
        // Everything due goes out before rendering, in log order. The next write then lies beyond
        // position, so the piece below has at least one sample.
        while (next < log.size() && log[next].sample <= position)
            write(log[next++]);
        // With writes at 0 and 1500 and 2000 samples to play, the pieces are 1024, 476 and 500.
        std::uint64_t until = std::min<std::uint64_t>(end, position + blockSize);
        if (next < log.size()) until = std::min<std::uint64_t>(until, log[next].sample);
        render(static_cast<int>(until - position), output);
    }
}

void RegisterLogPlayer::render(int n, std::vector<std::int16_t>* output)
{
    // SSG samples belonging to FM samples [position, position + n): those that start
    // before the end of the last, on the chip's own time line (master clocks).
    const auto ssgUpTo = [this](std::uint64_t fmSample) {
        if (ssgRate == 0) return std::uint64_t{0};
        const std::uint64_t clocks = fmSample * clocksPerFmSample;
        // Rounds up to count the SSG samples that start before this time. At 32 clocks, FM samples
        // 1 and 2 give 5 and 9, so successive FM samples hold 5 and 4. Counting from time zero
        // keeps the piece boundaries from adding drift.
        return (clocks + clocksPerSsgSample - 1) / clocksPerSsgSample;
    };
    const std::uint64_t ssgStart = ssgUpTo(position);
    const int ssgCount = static_cast<int>(ssgUpTo(position + static_cast<std::uint64_t>(n)) - ssgStart);
    // Rendered even without an output, so the model advances all the same.
    chip.mixFM(fmLeft.data(), fmRight.data(), n);
    chip.mixSSG(ssgLeft.data(), ssgRight.data(), ssgCount);

    if (output) {
        std::uint64_t ssgAt = ssgStart;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t ssgEnd = ssgUpTo(position + static_cast<std::uint64_t>(i) + 1);
            double left = 0.0;
            double right = 0.0;
            for (std::uint64_t s = ssgAt; s < ssgEnd; ++s) {
                left += ssgLeft[static_cast<std::size_t>(s - ssgStart)];
                right += ssgRight[static_cast<std::size_t>(s - ssgStart)];
            }
            // At least 1, so an FM sample in which no SSG sample starts adds silence and does not
            // divide by zero.
            const double count = static_cast<double>(std::max<std::uint64_t>(ssgEnd - ssgAt, 1));
            ssgAt = ssgEnd;
            output->push_back(saturate16(fmLeft[static_cast<std::size_t>(i)] * fmGain + left / count * ssgGain));
            output->push_back(saturate16(fmRight[static_cast<std::size_t>(i)] * fmGain + right / count * ssgGain));
        }
    }
    // Moved last, since the SSG counts above are measured from the start of the piece.
    position += static_cast<std::uint64_t>(n);
}

bool RegisterLogPlayer::parse(std::istream& in, std::vector<RegisterWrite>& log, std::string& error)
{
    std::string line;
    int lineNumber = 0;
    std::uint64_t last = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string sampleText, addressText, valueText, extra;
        // Blank and comment-only lines are skipped but still counted for error messages.
        if (!(fields >> sampleText)) continue;
        unsigned long long sample = 0, address = 0, value = 0;
        // A fourth field fails the line. The limits of 9 and 8 bits make the narrowing casts below
        // lossless.
        if (!(fields >> addressText >> valueText) || (fields >> extra) || !parseNumber(sampleText, ~0ull, sample) ||
            !parseNumber(addressText, 0x1FF, address) || !parseNumber(valueText, 0xFF, value)) {
            error = "line " + std::to_string(lineNumber) + ": expected \"sample address value\"";
            return false;
        }
        // play() walks the log once and relies on this order; equal times are allowed. Entries
        // read before an error stay in the log.
        if (sample < last) {
            error = "line " + std::to_string(lineNumber) + ": time goes backwards";
            return false;
        }
        last = sample;
        log.push_back(RegisterWrite{sample, static_cast<std::uint16_t>(address), static_cast<std::uint8_t>(value)});
    }
    return true;
}

bool RegisterLogPlayer::writeWav(const std::string& path, const std::vector<std::int16_t>& stereo, int rate)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(stereo.size() * 2);
    const auto sampleRate = static_cast<std::uint32_t>(rate);
    out.write("RIFF", 4);
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);  // format chunk size
    putLittleEndian(out, 1, 2);   // PCM
    putLittleEndian(out, 2, 2);   // channels
    putLittleEndian(out, sampleRate, 4);
    putLittleEndian(out, sampleRate * 4, 4);  // bytes per second
    putLittleEndian(out, 4, 2);               // bytes per frame
    putLittleEndian(out, 16, 2);              // bits per sample
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : stereo)
        putLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return static_cast<bool>(out);
}
}  // namespace chip
