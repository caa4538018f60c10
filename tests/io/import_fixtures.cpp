/*
 * Builds byte images of foreign instrument files and checks what an importer made of them. A test
 * chains writes at absolute offsets, turns the image into a ByteBuffer, loads it into a fresh
 * manager and compares the resulting envelope with per-operator marker values. Those markers must
 * go into the image and into the check from the same operator index.
 */
#include "io/import_fixtures.hpp"

#include <gtest/gtest.h>
#include "io/file_io_error.hpp"

namespace import_fixtures
{
FileImage& FileImage::u8(size_t pos, int v)
{
    // Gaps left by out-of-order writes read as zero; only the low 8 bits of v are kept, so -1 is
    // stored as 0xFF.
    if (pos >= bytes.size()) bytes.resize(pos + 1, 0);
    bytes[pos] = static_cast<uint8_t>(v);
    return *this;
}

FileImage& FileImage::le16(size_t pos, unsigned v) { return u8(pos, v & 0xFF).u8(pos + 1, (v >> 8) & 0xFF); }
FileImage& FileImage::be16(size_t pos, unsigned v) { return u8(pos, (v >> 8) & 0xFF).u8(pos + 1, v & 0xFF); }
FileImage& FileImage::le24(size_t pos, unsigned v) { return le16(pos, v & 0xFFFF).u8(pos + 2, (v >> 16) & 0xFF); }
FileImage& FileImage::le32(size_t pos, uint32_t v) { return le16(pos, v & 0xFFFF).le16(pos + 2, v >> 16); }

FileImage& FileImage::text(size_t pos, const std::string& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        u8(pos + i, static_cast<uint8_t>(s[i]));
    return *this;
}

// Also shortens: bytes past size are dropped, which gives a truncated file, though a later write
// beyond the end grows it again.
FileImage& FileImage::resize(size_t size)
{
    bytes.resize(size, 0);
    return *this;
}

ByteBuffer FileImage::buffer() const
{
    ByteBuffer buffer;
    buffer.appendVector(bytes);
    return buffer;
}

OperatorMarkers operatorMarkers(int o)
{
    static constexpr int dtExternal[4] = {0, 1, 2, 4};
    static constexpr int dtRegister[4] = {7, 6, 5, 1};
    static constexpr int ssgeg[4] = {-1, 2, 5, 7};
    // For o = 2 this gives ar 30, dr 18, tl 102, dt 5, dtExternal 2 and ssgeg 5; o outside 0 to 3
    // would overrun the tables.
    return {28 + o, 16 + o, 24 + o, 1 + o, 5 + o, 100 + o, o, 9 + o, dtRegister[o], dtExternal[o], ssgeg[o]};
}

std::shared_ptr<InstrumentsManager> freshManager() { return std::make_shared<InstrumentsManager>(true); }

void expectOperator(const InstrumentsManager& manager, int envelope, int o, const OperatorMarkers& expected,
                    bool hasSsgeg)
{
    SCOPED_TRACE("operator " + std::to_string(o + 1));
    auto value = [&](int k) {
        // Relies on the enum's order: nine consecutive parameters per operator from 2, so o = 3, k
        // = 8 gives 37, and the SSG-EG values follow from 38.
        return manager.getEnvelopeFMParameter(envelope, static_cast<FMEnvelopeParameter>(2 + 9 * o + k));
    };
    EXPECT_EQ(value(0), expected.ar);
    EXPECT_EQ(value(1), expected.dr);
    EXPECT_EQ(value(2), expected.sr);
    EXPECT_EQ(value(3), expected.rr);
    EXPECT_EQ(value(4), expected.sl);
    EXPECT_EQ(value(5), expected.tl);
    EXPECT_EQ(value(6), expected.ks);
    EXPECT_EQ(value(7), expected.ml);
    EXPECT_EQ(value(8), expected.dt);
    const int ssgeg = manager.getEnvelopeFMParameter(envelope, static_cast<FMEnvelopeParameter>(38 + o));
    EXPECT_EQ(ssgeg, hasSsgeg ? expected.ssgeg : -1);
}

void expectAlgorithmFeedback(const InstrumentsManager& manager, int envelope, int al, int fb)
{
    EXPECT_EQ(manager.getEnvelopeFMParameter(envelope, FMEnvelopeParameter::AL), al);
    EXPECT_EQ(manager.getEnvelopeFMParameter(envelope, FMEnvelopeParameter::FB), fb);
}

void expectCorruption(const std::function<void()>& call, FileType type, uint64_t position)
{
    try {
        call();
        // ADD_FAILURE records without throwing, so the handlers below don't see it.
        ADD_FAILURE() << "the file was accepted";
    } catch (const io::FileCorruptionError& e) {
        EXPECT_EQ(e.getFileType(), type);
        EXPECT_EQ(e.getFailedPosition(), position);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not a corruption error: " << e.what();
    }
}

void useUpEnvelopesFM(InstrumentsManager& manager)
{
    for (int n = 0; n < InstrumentsManager::slotCount; ++n)
        manager.setEnvelopeFMParameter(n, FMEnvelopeParameter::FB, 7);
}
}  // namespace import_fixtures
