/*
 * Saves a module with its instruments as one binary image made of length-prefixed sections, and
 * loads such an image back, filling in what older versions lack. Saving builds the image in a
 * buffer of its own and patches in the size field at 16 last. Loading checks the header first,
 * then gives each section a reader of its own, picked by the section's id. Songs may arrive before
 * their grooves, so references gathered on the way are checked after the last section.
 */
#include "io/hqm_io.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include "instrument/instruments_manager.hpp"
#include "io/bounded_reader.hpp"
#include "io/file_io_error.hpp"
#include "io/instrument_section.hpp"
#include "io/property_section.hpp"
#include "io/song_section.hpp"
#include "io/version.hpp"
#include "io/write_checks.hpp"
#include "model/module.hpp"

namespace io
{
namespace
{
constexpr FileType moduleFile = FileType::MODULE;
const std::string magic = "HalvorQuintetMod";
// 16 bytes of magic, then a 4-byte size field at 16 and a 4-byte version at 20.
constexpr size_t headerSize = 24;
constexpr size_t sectionIdSize = 8;
constexpr int customMixer = 1;
constexpr uint8_t noGrooveRecords = 0xFF;

// ---- Writing ----

void appendText(ByteBuffer& out, const std::string& text)
{
    requireStorable(fitsUint32(text.size()), "A text is too long to be saved.", moduleFile);
    out.appendUint32(static_cast<uint32_t>(text.size()));
    out.appendString(text);
}

// Levels are stored in tenths of a decibel, cut toward zero.
int8_t tenthsOfDecibel(double level)
{
    // The open bounds match the cut: 127.9 becomes 127 and -128.9 becomes -128, both still an
    // int8_t, while 128.0 is refused. A NaN fails both comparisons and is refused too.
    const double tenths = level * 10.0;
    requireStorable(tenths > -129.0 && tenths < 128.0, "A custom mixer level beyond 12.7 dB cannot be saved.",
                    moduleFile);
    return static_cast<int8_t>(tenths);
}

void writeModuleSection(ByteBuffer& out, const Module& module)
{
    out.appendString("MODULE  ");
    // The length is not known until the fields are written, so openLength gives the place that
    // closeLength fills in at the end. What is appended between the two calls counts as part of
    // the section.
    const size_t lengthPos = openLength(out, 4);
    appendText(out, module.getTitle());
    appendText(out, module.getAuthor());
    appendText(out, module.getCopyright());
    appendText(out, module.getComment());
    requireStorable(module.getTickFrequency() > 0 && module.getTickFrequency() <= std::numeric_limits<int32_t>::max(),
                    "A module with a tick frequency of 0 cannot be saved.", moduleFile);
    out.appendUint32(module.getTickFrequency());
    requireStorable(fitsUint32(module.getStepHighlight1Distance()) && fitsUint32(module.getStepHighlight2Distance()),
                    "A step highlight distance cannot be saved.", moduleFile);
    out.appendUint32(static_cast<uint32_t>(module.getStepHighlight1Distance()));
    out.appendUint32(static_cast<uint32_t>(module.getStepHighlight2Distance()));
    requireStorable(fitsUint8(module.getMixerType()), "The mixer type cannot be saved.", moduleFile);
    out.appendUint8(static_cast<uint8_t>(module.getMixerType()));
    // The reader decides by the mixer type byte just written whether two levels follow, so both
    // sides must keep the same condition.
    if (module.getMixerType() == customMixer) {
        out.appendInt8(tenthsOfDecibel(module.getCustomMixerFMLevel()));
        out.appendInt8(tenthsOfDecibel(module.getCustomMixerSSGLevel()));
    }
    closeLength(out, lengthPos, 4, moduleFile);
}

void writeGrooveSection(ByteBuffer& out, const Module& module)
{
    out.appendString("GROOVE  ");
    const size_t lengthPos = openLength(out, 4);
    const size_t count = module.getGrooveCount();
    requireStorable(count >= 1 && count <= 256, "A module needs 1 to 256 grooves to be saved.", moduleFile);
    out.appendUint8(static_cast<uint8_t>(count - 1));
    for (size_t i = 0; i < count; ++i) {
        const Module::Groove groove = module.getGroove(static_cast<int>(i));
        requireStorable(!groove.empty() && groove.size() <= 0xFF, "A groove needs 1 to 255 steps to be saved.",
                        moduleFile);
        out.appendUint8(static_cast<uint8_t>(i));
        out.appendUint8(static_cast<uint8_t>(groove.size()));
        for (int ticks : groove) {
            requireStorable(fitsUint8(ticks), "A groove step of more than 255 ticks cannot be saved.", moduleFile);
            out.appendUint8(static_cast<uint8_t>(ticks));
        }
    }
    closeLength(out, lengthPos, 4, moduleFile);
}

// ---- Reading ----

void readModuleSection(BoundedReader in, Module& module, uint32_t version)
{
    // An empty text leaves the module's own (empty in a new module).
    auto readText = [&in](void (Module::*set)(const std::string&), Module& target) {
        const std::string text = in.readString(in.readUint32());
        if (!text.empty()) (target.*set)(text);
    };
    readText(&Module::setTitle, module);
    readText(&Module::setAuthor, module);
    readText(&Module::setCopyright, module);
    readText(&Module::setComment, module);

    // Taken before the read, so that a failure points at the start of the field and not behind it.
    const size_t frequencyPos = in.position();
    const uint32_t tickFrequency = in.readUint32();
    // A tick frequency of 0 would make every tick infinitely long.
    in.require(tickFrequency > 0 && tickFrequency <= std::numeric_limits<int32_t>::max(), frequencyPos);
    module.setTickFrequency(tickFrequency);
    const uint32_t highlight1 = in.readUint32();
    module.setStepHighlight1Distance(highlight1);

    // Versions are compared in BCD, where 1.0.3 is 0x10003. Older files end the section here, so
    // the second distance is derived: a first distance of 4 gives 16. The product is formed in 64
    // bits because a first distance of 2^30 or more would wrap in 32.
    if (version < 0x10003) {
        // Kept within the 32 bits the writer stores, so every module read can be saved.
        module.setStepHighlight2Distance(std::min<uint64_t>(uint64_t{highlight1} * 4, UINT32_MAX));
        module.setMixerType(0);
        return;
    }
    module.setStepHighlight2Distance(in.readUint32());
    if (version < 0x10300) {
        module.setMixerType(0);
        return;
    }
    const int mixerType = in.readUint8();
    module.setMixerType(mixerType);
    // Undoes tenthsOfDecibel: a stored -35 becomes -3.5 dB. For other mixer types the module keeps
    // the levels it has.
    if (mixerType == customMixer) {
        module.setCustomMixerFMLevel(in.readInt8() / 10.0);
        module.setCustomMixerSSGLevel(in.readInt8() / 10.0);
    }
}

void readGrooveSection(BoundedReader in, Module& module)
{
    const uint8_t countByte = in.readUint8();
    if (countByte == noGrooveRecords) return;
    for (int i = 0; i <= countByte; ++i) {
        const size_t numberPos = in.position();
        const int number = in.readUint8();
        // Record 0 fills the groove the module must already hold; other numbers add one first.
        // Adding before the range test lets the next number pass: with one groove held, record 1
        // raises the count to 2 and passes, while a record numbered 5 in its place is still
        // refused.
        if (number != 0) module.addGroove();
        // Records come numbered 0, 1, 2, ...; a number past the grooves held is damage.
        in.require(static_cast<size_t>(number) < module.getGrooveCount(), numberPos);
        const size_t sizePos = in.position();
        const int size = in.readUint8();
        in.require(size > 0, sizePos);
        Module::Groove groove;
        for (int k = 0; k < size; ++k)
            groove.push_back(in.readUint8());
        module.setGroove(number, groove);
    }
}

// Songs may be read before the grooves they name, so their groove numbers are
// tested once every section is in.
void checkSongGrooves(const BoundedReader& file, const Module& module, const std::vector<SongGrooveReference>& refs)
{
    for (const SongGrooveReference& ref : refs) {
        if (ref.songNumber >= static_cast<int>(module.getSongCount())) continue;
        const int groove = module.getSong(ref.songNumber).getGroove();
        // The cast turns a negative groove number into a huge one, so this one comparison refuses
        // both ends of the range.
        file.require(static_cast<size_t>(groove) < module.getGrooveCount(), ref.position);
    }
}

// An expired pointer is an error of the caller, not of a file, hence std::invalid_argument. The
// returned pointer keeps the module alive while the caller works on it.
std::shared_ptr<Module> lockModule(const std::weak_ptr<Module>& module)
{
    auto locked = module.lock();
    if (!locked) throw std::invalid_argument("HqmIO: the module is gone");
    return locked;
}

std::shared_ptr<InstrumentsManager> lockManager(const std::weak_ptr<InstrumentsManager>& manager)
{
    auto locked = manager.lock();
    if (!locked) throw std::invalid_argument("HqmIO: the instruments manager is gone");
    return locked;
}
}  // namespace

HqmIO::HqmIO(size_t newStepBudget)
    : AbstractModuleIO("hqm", "HalvorQuintet module", true, true), stepBudget(newStepBudget)
{}

void HqmIO::save(ByteBuffer& container, std::weak_ptr<Module> module,
                 std::weak_ptr<InstrumentsManager> instrumentsManager) const
{
    const std::shared_ptr<Module> mod = lockModule(module);
    const std::shared_ptr<InstrumentsManager> manager = lockManager(instrumentsManager);

    // The image is built apart and appended whole, so a save that fails on a
    // value leaves the caller's container as it was.
    ByteBuffer image;
    image.appendString(magic);
    image.appendUint32(0);
    // load refuses a version above fileVersion, so the two have to be raised together.
    image.appendUint32(Version::uitobcd(1, 6, 0));
    writeModuleSection(image, *mod);
    writeInstrumentSection(image, *manager, manager->getInstrumentIndices(), moduleFile);
    writePropertySection(image, *manager);
    writeGrooveSection(image, *mod);
    writeSongSection(image, *mod, stepBudget);
    // The size counts from the size field itself, so an image of 1000 bytes stores 984. Position
    // 16 is right whatever the container already holds, because the image is still separate.
    requireStorable(fitsUint32(image.size() - 16), "The module is too large to be saved.", moduleFile);
    image.writeUint32(16, static_cast<uint32_t>(image.size() - 16));
    if (container.size() == 0)
        container = std::move(image);
    else
        container.appendByteBuffer(image);
}

void HqmIO::load(const ByteBuffer& container, std::weak_ptr<Module> module,
                 std::weak_ptr<InstrumentsManager> instrumentsManager) const
{
    const std::shared_ptr<Module> mod = lockModule(module);
    const std::shared_ptr<InstrumentsManager> manager = lockManager(instrumentsManager);

    BoundedReader file(container, moduleFile);
    // The length is tested first, so a file shorter than the magic is refused at position 0
    // without reading the string.
    file.require(container.holds(0, magic.size()) && container.readString(0, magic.size()) == magic, 0);
    file.seek(magic.size());
    const uint32_t sizeField = file.readUint32();
    const uint32_t version = file.readUint32();
    // Tested ahead of the size and the sections, so a newer file is reported as newer and not as
    // damaged by a layout this reader does not know.
    if (version > fileVersion) throw FileVersionError(moduleFile);
    // Too small to hold a section: nothing to read.
    if (sizeField < 9) return;
    // Adding 16 turns the size into the end position, in 64 bits so that a size near the 32-bit
    // limit cannot wrap past the test below. Container bytes after this end are ignored.
    const uint64_t dataEnd = uint64_t{sizeField} + 16;
    file.require(dataEnd <= container.size(), 16);

    BoundedReader data(container, moduleFile, headerSize, static_cast<size_t>(dataEnd));
    std::vector<SongGrooveReference> songGrooves;
    size_t remainingSteps = stepBudget;
    while (!data.atEnd()) {
        const size_t idPos = data.position();
        const std::string id = data.readString(sectionIdSize);
        // data moves past the whole section here, so a section reader that returns early, as
        // readModuleSection does for old versions, still leaves the loop at the next id.
        BoundedReader section = data.readFramed(4);
        if (id == "MODULE  ")
            readModuleSection(section, *mod, version);
        else if (id == "INSTRMNT")
            readInstrumentSection(section, *manager, InstrumentSectionRules::forModuleVersion(version));
        else if (id == "INSTPROP")
            readPropertySection(section, *manager, PropertyReadRules::forModuleVersion(version));
        else if (id == "GROOVE  ")
            readGrooveSection(section, *mod);
        else if (id == "SONG    ") {
            std::vector<SongGrooveReference> refs = readSongSection(section, *mod, version, remainingSteps);
            songGrooves.insert(songGrooves.end(), refs.begin(), refs.end());
        } else
            data.fail(idPos);
    }
    checkSongGrooves(file, *mod, songGrooves);
}

size_t HqmIO::loadInstrumentSection(InstrumentsManager& instrumentsManager, const ByteBuffer& buffer, size_t pos,
                                    uint32_t version)
{
    BoundedReader at(buffer, moduleFile, pos, buffer.size());
    BoundedReader section = at.readFramed(4);
    readInstrumentSection(section, instrumentsManager, InstrumentSectionRules::forModuleVersion(version));
    // This reader has passed the length field and the content, however much of it the section
    // reader used.
    return at.position();
}
}  // namespace io
