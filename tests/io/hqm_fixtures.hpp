#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "model/module.hpp"

namespace hqm_fixtures
{
// Builds file images by hand, little-endian, with back-patched lengths that
// count from their own first byte.
class Bytes
{
public:
    Bytes& u8(int v);
    Bytes& i8(int v) { return u8(v & 0xFF); }
    Bytes& u16(int v);
    Bytes& u32(uint32_t v);
    Bytes& str(const std::string& s);
    Bytes& text(const std::string& s) { return u32(static_cast<uint32_t>(s.size())).str(s); }
    // A length field of 1, 2 or 4 bytes around what `content` appends.
    Bytes& framed(int width, const std::function<void(Bytes&)>& content);
    size_t size() const { return buffer.size(); }

    ByteBuffer buffer;
};

// magic, size field, version, then the sections.
ByteBuffer moduleFile(uint32_t version, const std::function<void(Bytes&)>& sections);
void section(Bytes& b, const std::string& id, const std::function<void(Bytes&)>& content);
// A MODULE section as `version` lays it out: empty texts, 60 Hz, highlights 4
// (and 16), mixer type 0.
void plainModuleSection(Bytes& b, uint32_t version);
// A song block header (number, title "", tempo 150, tempo mode, speed 6, 64
// steps, the type) with the version's empty extras, then the tracks.
void songBlock(Bytes& b, int number, int type, uint32_t version, const std::function<void(Bytes&)>& tracks);
// A track block: number, orders, the effect display width when the version
// has it, then the patterns.
void trackBlock(Bytes& b, int number, const std::vector<int>& orders, uint32_t version,
                const std::function<void(Bytes&)>& patterns = {});

struct Loaded
{
    std::shared_ptr<Module> module = std::make_shared<Module>();
    std::shared_ptr<InstrumentsManager> instruments = std::make_shared<InstrumentsManager>(true);
};
// Loads an image into a fresh module and manager (throws what the reader throws).
Loaded load(const ByteBuffer& image);
ByteBuffer save(const Loaded& loaded);
// The position of the corruption error the image raises; fails the test (and
// gives SIZE_MAX) for any other outcome.
uint64_t corruptionPosition(const ByteBuffer& image);

// A module with three songs (one of them FM3ch expanded), an instrument of every
// kind using a property of every kind, bookmarks, key signatures, grooves,
// hidden tracks and custom mixer levels.
Loaded richModule();

// A case description as a test name: letters and digits kept, the rest '_'.
std::string testNameOf(const char* description);

void expectSameModule(const Module& expected, const Module& actual);
void expectSameInstruments(const InstrumentsManager& expected, const InstrumentsManager& actual);
}  // namespace hqm_fixtures
