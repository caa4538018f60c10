#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_type.hpp"

// Builders and checks for the files of other tools: every fixture is laid out
// here from the formats' field tables, never taken from elsewhere.
namespace import_fixtures
{
// A file image filled by offset; it grows to hold whatever is written.
class FileImage
{
public:
    explicit FileImage(size_t size = 0) : bytes(size, 0) {}

    FileImage& u8(size_t pos, int v);
    FileImage& le16(size_t pos, unsigned v);
    FileImage& be16(size_t pos, unsigned v);
    FileImage& le24(size_t pos, unsigned v);
    FileImage& le32(size_t pos, uint32_t v);
    FileImage& text(size_t pos, const std::string& s);
    FileImage& resize(size_t size);
    size_t size() const { return bytes.size(); }
    ByteBuffer buffer() const;

    std::vector<uint8_t> bytes;
};

// File blocks in the chip's register order feed operators 1, 3, 2, 4.
constexpr int fileBlockOperator[4] = {0, 2, 1, 3};

// Distinct in-range values for every field of operator o (0 to 3), so that a
// field or an operator read from the wrong place shows. `dt` is the register
// encoding, `dtExternal` the upward count that converts to it.
struct OperatorMarkers
{
    int ar, dr, sr, rr, sl, tl, ks, ml, dt, dtExternal, ssgeg;
    // SSG-EG as a byte whose bit 3 enables; "off" keeps shape bits set so that
    // the enable bit alone decides.
    uint8_t ssgegByte() const { return ssgeg < 0 ? 0x07 : static_cast<uint8_t>(0x08 | ssgeg); }
};
OperatorMarkers operatorMarkers(int o);

std::shared_ptr<InstrumentsManager> freshManager();

// Checks every envelope field of operator o (0 to 3) against the markers;
// `hasSsgeg` false expects the envelope's default SSG-EG instead.
void expectOperator(const InstrumentsManager& manager, int envelope, int o, const OperatorMarkers& expected,
                    bool hasSsgeg = true);
void expectAlgorithmFeedback(const InstrumentsManager& manager, int envelope, int al, int fb);

// The instrument as the kind the test expects; empty (and a failure) otherwise.
template <class Kind>
std::unique_ptr<Kind> as(std::unique_ptr<AbstractInstrument> instrument)
{
    auto* kind = dynamic_cast<Kind*>(instrument.get());
    if (!kind) {
        ADD_FAILURE() << "not the expected instrument kind";
        return nullptr;
    }
    instrument.release();
    return std::unique_ptr<Kind>(kind);
}

// Runs the call and checks that it fails with io::FileCorruptionError of this
// type at this position.
void expectCorruption(const std::function<void()>& call, FileType type, uint64_t position);

// Takes every free property of the kinds the importers use, so that the next
// import finds none free.
void useUpEnvelopesFM(InstrumentsManager& manager);
}  // namespace import_fixtures
