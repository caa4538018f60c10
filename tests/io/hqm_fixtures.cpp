/*
 * Builds test inputs for the HQM module format and compares loaded data with expected data. One
 * half writes raw file images piece by piece, through a chainable byte writer whose length fields
 * are patched once their content is known. The other half fills a module and its instruments with
 * varied values and checks two such sets against each other, from the module down to steps and
 * from instruments down to sequence units. The load and save helpers connect the halves to the
 * real reader and writer. Comparisons use ASSERT where a mismatch would make later indexing or
 * casts invalid, and EXPECT elsewhere so that one run reports many differences.
 */
#include "io/hqm_fixtures.hpp"

#include <gtest/gtest.h>

#include <cctype>

#include "io/file_io_error.hpp"
#include "io/hqm_io.hpp"
#include "io/stored_sequence_kind.hpp"

namespace hqm_fixtures
{
// Takes an int so that callers can pass plain literals and computed values; the cast keeps the low
// eight bits, so -1 is written as 255 and 300 as 44. Returning the same object is what lets calls
// be chained.
Bytes& Bytes::u8(int v)
{
    buffer.appendUint8(static_cast<uint8_t>(v));
    return *this;
}

Bytes& Bytes::u16(int v)
{
    buffer.appendUint16(static_cast<uint16_t>(v));
    return *this;
}

Bytes& Bytes::u32(uint32_t v)
{
    buffer.appendUint32(v);
    return *this;
}

Bytes& Bytes::str(const std::string& s)
{
    buffer.appendString(s);
    return *this;
}

// Writes a length field of the given width followed by the content, where the stored length
// includes the field itself. With width 4 and three content bytes, the field holds 7. Widths 1 and
// 2 pick the matching write, and any other value takes the 32-bit one, so callers pass 1, 2 or 4.
Bytes& Bytes::framed(int width, const std::function<void(Bytes&)>& content)
{
    const size_t pos = buffer.size();
    // The zero bytes reserve the field before the content runs, because its length is not known
    // yet. Positions are absolute in the one shared buffer, so frames can nest: an inner frame is
    // patched first and its bytes count towards the outer one.
    for (int i = 0; i < width; ++i)
        buffer.appendUint8(0);
    content(*this);
    const size_t length = buffer.size() - pos;
    if (width == 1)
        buffer.writeUint8(pos, static_cast<uint8_t>(length));
    else if (width == 2)
        buffer.writeUint16(pos, static_cast<uint16_t>(length));
    else
        buffer.writeUint32(pos, static_cast<uint32_t>(length));
    return *this;
}

// Produces a complete image: a 16-character magic, a 32-bit size, the version, then whatever the
// callback appends. The callback must be callable, since it is invoked without a check.
ByteBuffer moduleFile(uint32_t version, const std::function<void(Bytes&)>& sections)
{
    Bytes b;
    b.str("HalvorQuintetMod").u32(0).u32(version);
    sections(b);
    // The size field sits at offset 16, right after the magic, and counts from its own first byte
    // to the end of the image. With no sections the image is 24 bytes and the field holds 8. It
    // has to be written last, when the sections are in place.
    b.buffer.writeUint32(16, static_cast<uint32_t>(b.size() - 16));
    return b.buffer;
}

// The id goes in front of the frame, so the section length covers the four-byte field and the
// content but not the id. The id is written as given, so the caller supplies any padding, as in
// "MODULE  " with its two trailing spaces.
void section(Bytes& b, const std::string& id, const std::function<void(Bytes&)>& content)
{
    b.str(id);
    b.framed(4, content);
}

// Writes a minimal module section laid out for the requested version. The trailing fields are
// cumulative: version 0x10200 gets the extra 32-bit value but not the final byte, while 0x10300
// gets both.
void plainModuleSection(Bytes& b, uint32_t version)
{
    section(b, "MODULE  ", [version](Bytes& m) {
        m.text("").text("").text("").text("").u32(60).u32(4);
        if (version >= 0x10003) m.u32(16);
        if (version >= 0x10300) m.u8(0);
    });
}

// Writes the song number outside the frame and the rest inside it, so the stored length does not
// count the number byte. The tracks callback is called unconditionally and must not be empty,
// unlike the optional patterns callback of trackBlock.
void songBlock(Bytes& b, int number, int type, uint32_t version, const std::function<void(Bytes&)>& tracks)
{
    b.u8(number);
    b.framed(4, [&](Bytes& s) {
        s.text("").u32(150).u8(0x80).u32(6).u8(63).u8(type);
        // The two bytes tied to 0x10600 stand on either side of the older bookmark byte, so these
        // lines cannot be merged or reordered without shifting the layout. A 0x10500 image
        // contains just the bookmark byte.
        if (version >= 0x10600) s.u8(0);  // hidden tracks
        if (version >= 0x10401) s.u8(0);  // bookmarks
        if (version >= 0x10600) s.u8(0);  // key signatures
        tracks(s);
    });
}

// Writes one track as its number followed by a framed body holding the order list, a
// version-dependent byte and optional patterns. Passing an empty function leaves the track without
// pattern data.
void trackBlock(Bytes& b, int number, const std::vector<int>& orders, uint32_t version,
                const std::function<void(Bytes&)>& patterns)
{
    b.u8(number);
    b.framed(4, [&](Bytes& t) {
        // The order count is stored minus one so that 256 orders still fit in a byte: one order
        // gives 0 and 256 give 255. An empty vector would also give 255, so pass at least one
        // order.
        t.u8(static_cast<int>(orders.size()) - 1);
        for (int pattern : orders)
            t.u8(pattern);
        if (version >= 0x10201) t.u8(0);
        if (patterns) patterns(t);
    });
}

// Reads an image into a newly made module and instrument set. Exceptions from the reader are
// passed on to the caller, which corruptionPosition depends on.
Loaded load(const ByteBuffer& image)
{
    Loaded loaded;
    io::HqmIO().load(image, loaded.module, loaded.instruments);
    return loaded;
}

ByteBuffer save(const Loaded& loaded)
{
    ByteBuffer image;
    io::HqmIO().save(image, loaded.module, loaded.instruments);
    return image;
}

// Expects the image to be rejected and returns the position the reader reports. If loading
// succeeds or throws a different standard exception, a test failure is recorded and SIZE_MAX is
// returned, so the caller's own position check will normally fail as well.
uint64_t corruptionPosition(const ByteBuffer& image)
{
    try {
        load(image);
    } catch (const io::FileCorruptionError& e) {
        // The macros used in this function are the non-fatal ones, because the fatal variants
        // contain a bare return and do not compile in a function that returns a value.
        EXPECT_EQ(e.getFileType(), FileType::MODULE);
        return e.getFailedPosition();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not a corruption error: " << e.what();
        return SIZE_MAX;
    }
    ADD_FAILURE() << "the image was accepted";
    return SIZE_MAX;
}

namespace
{
using ExtendUnit = InstrumentSequenceExtendUnit;

// Fills three songs with differing types, sizes and settings, so that a field dropped or swapped
// on the way through a file shows up in the comparison. Song 0 is already present in a new module;
// the two added here become songs 1 and 2.
void fillSongs(Module& module)
{
    // The last two bytes are the UTF-8 encoding of one non-ASCII letter, so the byte length of the
    // title differs from its character count.
    module.setTitle("Title \xC3\xB1");
    module.setAuthor("Author");
    module.setCopyright("(c) 2024");
    module.setComment("line 1\nline 2");
    module.setTickFrequency(50);
    module.setStepHighlight1Distance(8);
    module.setStepHighlight2Distance(32);
    module.setMixerType(1);
    module.setCustomMixerFMLevel(-5.5);
    module.setCustomMixerSSGLevel(1.5);
    // The grooves have lengths 2, 3 and 1, which makes a wrong per-groove length visible.
    module.setGrooves({{6, 6}, {3, 4, 5}, {12}});

    module.addSong(SongType::FM3CH_EXPANDED, "Second");
    module.addSong(SongType::STANDARD, "Third");

    Song& first = module.getSong(0);
    first.setTitle("First");
    first.setTempo(180);
    first.setSpeed(3);
    // The order list has to grow before patterns are registered further down: order 2 exists for
    // track 0 only after these two insertions.
    first.insertOrderBelow(0);
    first.insertOrderBelow(1);
    first.getTrack(0).registerPatternToOrder(2, 7);
    first.getTrack(15).registerPatternToOrder(1, 255);
    first.getTrack(4).setEffectDisplayWidth(2);
    Pattern& fm = first.getTrack(0).getPattern(0);
    fm.getStep(0).setNoteNumber(48);
    fm.getStep(0).setInstrumentNumber(0);
    fm.getStep(0).setVolume(127);
    // Negative note numbers sit beside ordinary ones, so a value read back without its sign would
    // differ.
    fm.getStep(1).setNoteNumber(-2);
    fm.getStep(2).setNoteNumber(-3);
    fm.getStep(3).setEffectId(1, "0A");
    fm.getStep(3).setEffectValue(1, 0x10);
    fm.getStep(4).setEffectValue(0, 5);  // a value under the empty id
    fm.getStep(5).setEffectId(3, "0B");  // an id without a value
    fm.getStep(63).setNoteNumber(95);
    Pattern& ssg = first.getTrack(6).getPattern(3);
    ssg.getStep(10).setEffectId(0, "0W");
    ssg.getStep(10).setEffectValue(0, 3);
    // Pattern 3 was filled above before any order pointed to it; this registration is what makes
    // it used, and expectSameTrack compares that use count as well as the steps.
    first.getTrack(6).registerPatternToOrder(0, 3);
    first.getTrack(7).getPattern(7).getStep(1).setInstrumentNumber(127);  // used by no order
    // The entry at (1, 4) is added before the one at (0, 0). Bookmarks are compared index by
    // index, so their sequence matters and not just their presence.
    first.addBookmark("chorus", 1, 4);
    first.addBookmark("intro", 0, 0);
    first.addKeySignature(3, 0, 0);
    first.addKeySignature(10, 1, 8);

    Song& second = module.getSong(1);
    second.toggleTempoOrGroove(false);
    second.setGroove(1);
    second.setDefaultPatternSize(32);
    second.getTrack(3).setVisibility(false);
    second.getTrack(17).setVisibility(false);
    // Step 31 is the last one at the default size of 32 set above, so an off-by-one in the pattern
    // length would lose this note. The third song does the same with step 15 of 16.
    second.getTrack(18).getPattern(0).getStep(31).setNoteNumber(0);
    second.getTrack(18).getPattern(0).getStep(31).setInstrumentNumber(2);
    second.addKeySignature(20, 0, 16);

    Song& third = module.getSong(2);
    third.setDefaultPatternSize(16);
    // Nine insertions extend the list far enough for order 9, which is given pattern 200 below.
    for (int i = 0; i < 9; ++i)
        third.insertOrderBelow(i);
    third.getTrack(9).getPattern(200).getStep(15).setEffectId(0, "FF");
    third.getTrack(9).registerPatternToOrder(9, 200);
}

// Creates the instruments first, giving them references by number, and then fills the properties
// stored in the manager under those numbers. For example, instrument 0 refers to envelope 1, LFO 5
// and pan 6, and those slots are filled below. When changing a number here, change the matching
// setter too.
void fillInstruments(InstrumentsManager& m)
{
    auto fm = std::make_unique<InstrumentFM>(0, "Lead", &m);
    fm->setEnvelopeNumber(1);
    fm->setLFOEnabled(false);
    // The LFO number is set although the LFO is disabled, so the comparison also covers a number
    // kept behind a cleared flag. The SSG arpeggio further down repeats this with number 4.
    fm->setLFONumber(5);
    // Resetting all the parameters first makes the result independent of constructor defaults; AR1
    // and DT4 are then the two left enabled. The loop over operator targets does the same for
    // arpeggio and pitch.
    for (FMEnvelopeParameter param : operatorSequenceParameters()) {
        fm->setOperatorSequenceEnabled(param, false);
        fm->setOperatorSequenceNumber(param, 0);
    }
    fm->setOperatorSequenceEnabled(FMEnvelopeParameter::AR1, true);
    fm->setOperatorSequenceNumber(FMEnvelopeParameter::AR1, 3);
    fm->setOperatorSequenceEnabled(FMEnvelopeParameter::DT4, true);
    fm->setOperatorSequenceNumber(FMEnvelopeParameter::DT4, 2);
    for (FMOperatorTarget target : fmOperatorTargets()) {
        fm->setArpeggioEnabled(target, false);
        fm->setArpeggioNumber(target, 0);
        fm->setPitchEnabled(target, false);
        fm->setPitchNumber(target, 0);
    }
    fm->setArpeggioEnabled(FMOperatorTarget::ALL, true);
    fm->setArpeggioNumber(FMOperatorTarget::ALL, 2);
    fm->setArpeggioEnabled(FMOperatorTarget::OP2, true);
    fm->setArpeggioNumber(FMOperatorTarget::OP2, 7);
    fm->setPitchEnabled(FMOperatorTarget::OP3, true);
    fm->setPitchNumber(FMOperatorTarget::OP3, 4);
    fm->setPanEnabled(true);
    fm->setPanNumber(6);
    fm->setEnvelopeResetEnabled(FMOperatorTarget::ALL, true);
    fm->setEnvelopeResetEnabled(FMOperatorTarget::OP3, true);
    // Ownership moves to the manager here, so the instrument must be fully configured beforehand
    // and the local pointer must not be used afterwards.
    m.adoptInstrument(std::move(fm));

    auto ssg = std::make_unique<InstrumentSSG>(1, "Square", &m);
    ssg->setWaveformEnabled(true);
    ssg->setWaveformNumber(1);
    ssg->setToneNoiseEnabled(true);
    ssg->setToneNoiseNumber(2);
    ssg->setEnvelopeEnabled(true);
    ssg->setEnvelopeNumber(3);
    ssg->setArpeggioEnabled(false);
    ssg->setArpeggioNumber(4);
    ssg->setPitchEnabled(true);
    ssg->setPitchNumber(5);
    m.adoptInstrument(std::move(ssg));

    auto adpcm = std::make_unique<InstrumentADPCM>(2, "Kick", &m);
    adpcm->setSampleNumber(9);
    adpcm->setEnvelopeEnabled(true);
    adpcm->setEnvelopeNumber(1);
    adpcm->setArpeggioEnabled(true);
    adpcm->setArpeggioNumber(2);
    adpcm->setPitchEnabled(true);
    adpcm->setPitchNumber(3);
    adpcm->setPanEnabled(true);
    adpcm->setPanNumber(4);
    m.adoptInstrument(std::move(adpcm));

    // The kit has an empty name, a negative pitch and widely spaced keys. Keys 0 and 95 share
    // sample 9 with the "Kick" instrument, so that sample has more than one user.
    auto kit = std::make_unique<InstrumentDrumkit>(3, "", &m);
    for (auto [key, sample, pitch, pan] :
         {std::tuple{0, 9, -3, 1}, std::tuple{12, 10, 5, 2}, std::tuple{95, 9, 0, 3}}) {
        kit->setKeyEnabled(key, true);
        kit->setSampleNumber(key, sample);
        kit->setPitch(key, pitch);
        kit->setPan(key, pan);
    }
    m.adoptInstrument(std::move(kit));

    // Number 100 leaves a gap after 3, so the instrument list is not contiguous, and this
    // instrument keeps the settings it was created with.
    m.createInstrument(100, InstrumentType::FM, "Default FM");

    m.setEnvelopeFMParameter(1, FMEnvelopeParameter::AL, 5);
    m.setEnvelopeFMParameter(1, FMEnvelopeParameter::FB, 7);
    for (int k = 0; k < 4; ++k) {
        auto set = [&](int first, int v) {
            // Parameters come in blocks of nine per operator, starting at index 2. For k = 2, the
            // TL call addresses 7 + 18 = 25 and stores 127 - 40 = 87. The values vary with k, so
            // exchanged operators are noticed.
            m.setEnvelopeFMParameter(1, static_cast<FMEnvelopeParameter>(first + 9 * k), v);
        };
        set(2, 31 - k);        // AR
        set(3, 10 + k);        // DR
        set(4, 5 + k);         // SR
        set(5, 15 - k);        // RR
        set(6, 3 + k);         // SL
        set(7, 127 - 20 * k);  // TL
        set(8, k);             // KS
        set(9, 15 - k);        // ML
        set(10, 7 - k);        // DT
        m.setEnvelopeFMOperatorEnabled(1, k, k % 2 == 0);
    }
    const int ssgeg[] = {-1, 3, 0, 7};
    // Indices 38 to 41 follow the four blocks of nine, which end at 37. The list includes both -1
    // and 0, so the two must remain distinct after loading.
    for (int k = 0; k < 4; ++k)
        m.setEnvelopeFMParameter(1, static_cast<FMEnvelopeParameter>(38 + k), ssgeg[k]);

    m.setLFOFMParameter(5, LFOFMParameter::FREQ, 7);
    m.setLFOFMParameter(5, LFOFMParameter::PMS, 6);
    m.setLFOFMParameter(5, LFOFMParameter::AMS, 3);
    m.setLFOFMParameter(5, LFOFMParameter::COUNT, 200);
    m.setLFOFMParameter(5, LFOFMParameter::AM1, 1);
    m.setLFOFMParameter(5, LFOFMParameter::AM3, 1);

    // A set call writes position 0 and the add calls supply the later values, a pattern repeated
    // for the sequences below. This one becomes 31, 20, 10, with its release at position 1.
    m.setOperatorSequenceFMSequenceData(FMEnvelopeParameter::AR1, 3, 0, 31);
    m.addOperatorSequenceFMSequenceData(FMEnvelopeParameter::AR1, 3, 20);
    m.addOperatorSequenceFMSequenceData(FMEnvelopeParameter::AR1, 3, 10);
    m.addOperatorSequenceFMLoop(FMEnvelopeParameter::AR1, 3, InstrumentSequenceLoop(0, 2, 3));
    m.setOperatorSequenceFMRelease(FMEnvelopeParameter::AR1, 3, InstrumentSequenceRelease(FIXED_RELEASE, 1));
    m.setOperatorSequenceFMSequenceData(FMEnvelopeParameter::DT4, 2, 0, 3);
    m.addOperatorSequenceFMSequenceData(FMEnvelopeParameter::DT4, 2, 4);

    m.setArpeggioFMType(2, FIXED_SEQUENCE);
    m.setArpeggioFMSequenceData(2, 0, 48);
    for (int data : {60, 72, 36})
        m.addArpeggioFMSequenceData(2, data);
    m.addArpeggioFMLoop(2, InstrumentSequenceLoop(0, 3, 1));
    // This loop lies inside the one from 0 to 3 added just before, giving the comparison a nested
    // loop to walk.
    m.addArpeggioFMLoop(2, InstrumentSequenceLoop(1, 2, 4));
    m.setArpeggioFMRelease(2, InstrumentSequenceRelease(FIXED_RELEASE, 3));
    m.setArpeggioFMType(7, RELATIVE_SEQUENCE);
    m.setArpeggioFMSequenceData(7, 0, 50);
    m.setPitchFMType(4, RELATIVE_SEQUENCE);
    m.setPitchFMSequenceData(4, 0, 127);
    m.addPitchFMSequenceData(4, 130);
    m.addPitchFMSequenceData(4, 120);
    m.setPanFMSequenceData(6, 0, 1);
    m.addPanFMSequenceData(6, 2);
    m.addPanFMSequenceData(6, 3);

    // The five units cover plain data, raw, ratio and shift subdata, the shift being negative.
    // Positions 1 to 3, which the loop spans, hold the three subdata forms, and the release at 4
    // names the last unit.
    m.setWaveformSSGSequenceData(1, 0, ExtendUnit::fromData(0));
    m.addWaveformSSGSequenceData(1, ExtendUnit::fromRawSubdata(4, 300));
    m.addWaveformSSGSequenceData(1, ExtendUnit::fromRatioSubdata(5, 1, 2));
    m.addWaveformSSGSequenceData(1, ExtendUnit::fromShiftSubdata(6, -3));
    m.addWaveformSSGSequenceData(1, ExtendUnit::fromData(2));
    m.addWaveformSSGLoop(1, InstrumentSequenceLoop(1, 3, 1));
    m.setWaveformSSGRelease(1, InstrumentSequenceRelease(FIXED_RELEASE, 4));
    m.setToneNoiseSSGSequenceData(2, 0, 0);
    for (int data : {1, 32, 33, 64})
        m.addToneNoiseSSGSequenceData(2, data);
    m.setEnvelopeSSGSequenceData(3, 0, ExtendUnit::fromData(15));
    m.addEnvelopeSSGSequenceData(3, ExtendUnit::fromData(10));
    m.addEnvelopeSSGSequenceData(3, ExtendUnit::fromRawSubdata(16, 500));
    m.addEnvelopeSSGSequenceData(3, ExtendUnit::fromRatioSubdata(18, 3, 4));
    // The release here is absolute, the one in the ADPCM envelope below is relative and the others
    // are fixed, so three release types are represented.
    m.setEnvelopeSSGRelease(3, InstrumentSequenceRelease(ABSOLUTE_RELEASE, 1));
    m.setArpeggioSSGSequenceData(4, 0, 48);
    m.addArpeggioSSGSequenceData(4, 49);
    m.setPitchSSGSequenceData(5, 0, 127);
    m.addPitchSSGSequenceData(5, 128);

    std::vector<uint8_t> kick(300);
    for (size_t i = 0; i < kick.size(); ++i)
        kick[i] = static_cast<uint8_t>(i * 13);
    m.storeSampleADPCMRawSample(9, kick);
    m.setSampleADPCMRootKeyNumber(9, 60);
    m.setSampleADPCMRootDeltaN(9, 0x49CD);
    m.setSampleADPCMRepeatEnabled(9, true);
    m.storeSampleADPCMRawSample(10, {0x80, 0x08});
    m.setSampleADPCMRootKeyNumber(10, 30);
    m.setSampleADPCMRootDeltaN(10, 100);

    m.setEnvelopeADPCMSequenceData(1, 0, 255);
    m.addEnvelopeADPCMSequenceData(1, 200);
    m.addEnvelopeADPCMSequenceData(1, 100);
    m.setEnvelopeADPCMRelease(1, InstrumentSequenceRelease(RELATIVE_RELEASE, 1));
    m.setArpeggioADPCMType(2, FIXED_SEQUENCE);
    m.setArpeggioADPCMSequenceData(2, 0, 60);
    m.setPitchADPCMType(3, RELATIVE_SEQUENCE);
    m.setPitchADPCMSequenceData(3, 0, 120);
    m.setPanADPCMSequenceData(4, 0, 1);
    m.addPanADPCMSequenceData(4, 2);
}

// Compares two patterns step by step over the expected size. The caller must have checked that the
// sizes match, or the second pattern could be indexed past its end.
void expectSameSteps(const Pattern& expected, const Pattern& actual)
{
    for (int i = 0; i < static_cast<int>(expected.getSize()); ++i) {
        const Step& e = expected.getStep(i);
        const Step& a = actual.getStep(i);
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(e.getNoteNumber(), a.getNoteNumber());
        EXPECT_EQ(e.getInstrumentNumber(), a.getInstrumentNumber());
        EXPECT_EQ(e.getVolume(), a.getVolume());
        for (int c = 0; c < Step::effectColumnCount; ++c) {
            EXPECT_EQ(e.getEffectId(c), a.getEffectId(c));
            EXPECT_EQ(e.getEffectValue(c), a.getEffectValue(c));
        }
    }
}

void expectSameTrack(const Track& expected, const Track& actual)
{
    EXPECT_EQ(expected.getDescriptor(), actual.getDescriptor());
    EXPECT_EQ(expected.getEffectDisplayWidth(), actual.getEffectDisplayWidth());
    EXPECT_EQ(expected.isVisible(), actual.isVisible());
    // A fatal assertion leaves this function alone and the caller carries on, so a bad order count
    // stops the checks for this track but not for the next one.
    ASSERT_EQ(expected.getOrderSize(), actual.getOrderSize());
    for (int o = 0; o < static_cast<int>(expected.getOrderSize()); ++o) {
        EXPECT_EQ(expected.getOrderCell(o).patternNumber, actual.getOrderCell(o).patternNumber) << "order " << o;
    }
    for (int p = 0; p < Track::patternCount; ++p) {
        const Pattern& e = expected.getPattern(p);
        const Pattern& a = actual.getPattern(p);
        ASSERT_EQ(e.getSize(), a.getSize());
        EXPECT_EQ(e.getUsedCount(), a.getUsedCount()) << "pattern " << p;
        // Step comparison is skipped when both patterns are empty, which avoids needless work over
        // all the pattern slots. Testing both sides means an event that was lost or wrongly added
        // still triggers it.
        if (e.hasEvent() || a.hasEvent()) {
            SCOPED_TRACE("pattern " + std::to_string(p));
            expectSameSteps(e, a);
        }
    }
}

// Compares song settings first, then the bookmark and key signature lists, then the tracks. Counts
// are asserted before indexing, and the descriptor lists must match before tracks are looked up by
// number.
void expectSameSong(const Song& expected, const Song& actual)
{
    EXPECT_EQ(expected.getNumber(), actual.getNumber());
    EXPECT_EQ(expected.getSongType(), actual.getSongType());
    EXPECT_EQ(expected.getTitle(), actual.getTitle());
    EXPECT_EQ(expected.isUsedTempo(), actual.isUsedTempo());
    EXPECT_EQ(expected.getTempo(), actual.getTempo());
    EXPECT_EQ(expected.getSpeed(), actual.getSpeed());
    EXPECT_EQ(expected.getGroove(), actual.getGroove());
    EXPECT_EQ(expected.getDefaultPatternSize(), actual.getDefaultPatternSize());
    ASSERT_EQ(expected.getBookmarkSize(), actual.getBookmarkSize());
    for (int i = 0; i < static_cast<int>(expected.getBookmarkSize()); ++i) {
        EXPECT_EQ(expected.getBookmark(i), actual.getBookmark(i));
    }
    ASSERT_EQ(expected.getKeySignatureSize(), actual.getKeySignatureSize());
    for (int i = 0; i < static_cast<int>(expected.getKeySignatureSize()); ++i) {
        EXPECT_EQ(expected.getKeySignature(i), actual.getKeySignature(i));
    }
    const auto tracks = expected.getTrackDescriptors();
    ASSERT_EQ(tracks, actual.getTrackDescriptors());
    for (const TrackDescriptor& track : tracks) {
        SCOPED_TRACE("track " + std::to_string(track.number));
        expectSameTrack(expected.getTrack(track.number), actual.getTrack(track.number));
    }
}

// Calls the getter with side 0 for expected and side 1 for actual, once per operator target, so a
// single lambda can describe a check for both instruments.
template <class Getter>
void expectSameForTargets(const Getter& get)
{
    for (FMOperatorTarget target : fmOperatorTargets())
        EXPECT_EQ(get(0, target), get(1, target));
}

// Compares the enabled flags and property numbers an instrument holds, not the contents of those
// properties, which expectSameInstruments checks per slot. Both arguments must have the same type,
// because the second is cast according to the type of the first.
void expectSameReferences(const AbstractInstrument& e, const AbstractInstrument& a)
{
    switch (e.getType()) {
    case InstrumentType::FM: {
        const auto& x = static_cast<const InstrumentFM&>(e);
        const auto& y = static_cast<const InstrumentFM&>(a);
        EXPECT_EQ(x.getEnvelopeNumber(), y.getEnvelopeNumber());
        EXPECT_EQ(x.getLFOEnabled(), y.getLFOEnabled());
        EXPECT_EQ(x.getLFONumber(), y.getLFONumber());
        for (FMEnvelopeParameter param : operatorSequenceParameters()) {
            EXPECT_EQ(x.getOperatorSequenceEnabled(param), y.getOperatorSequenceEnabled(param));
            EXPECT_EQ(x.getOperatorSequenceNumber(param), y.getOperatorSequenceNumber(param));
        }
        const InstrumentFM* both[] = {&x, &y};
        expectSameForTargets([&](int i, FMOperatorTarget t) { return both[i]->getArpeggioEnabled(t); });
        expectSameForTargets([&](int i, FMOperatorTarget t) { return both[i]->getArpeggioNumber(t); });
        expectSameForTargets([&](int i, FMOperatorTarget t) { return both[i]->getPitchEnabled(t); });
        expectSameForTargets([&](int i, FMOperatorTarget t) { return both[i]->getPitchNumber(t); });
        expectSameForTargets([&](int i, FMOperatorTarget t) { return both[i]->getEnvelopeResetEnabled(t); });
        EXPECT_EQ(x.getPanEnabled(), y.getPanEnabled());
        EXPECT_EQ(x.getPanNumber(), y.getPanNumber());
        break;
    }
    case InstrumentType::SSG: {
        const auto& x = static_cast<const InstrumentSSG&>(e);
        const auto& y = static_cast<const InstrumentSSG&>(a);
        // The first element names std::pair to fix the element type, and the remaining braces
        // convert to it. That works as long as the getters in each column share one signature; a
        // getter with a different return type needs a separate check.
        for (auto [enabled, number] : {std::pair{&InstrumentSSG::getWaveformEnabled, &InstrumentSSG::getWaveformNumber},
                                       {&InstrumentSSG::getToneNoiseEnabled, &InstrumentSSG::getToneNoiseNumber},
                                       {&InstrumentSSG::getEnvelopeEnabled, &InstrumentSSG::getEnvelopeNumber},
                                       {&InstrumentSSG::getArpeggioEnabled, &InstrumentSSG::getArpeggioNumber},
                                       {&InstrumentSSG::getPitchEnabled, &InstrumentSSG::getPitchNumber}}) {
            EXPECT_EQ((x.*enabled)(), (y.*enabled)());
            EXPECT_EQ((x.*number)(), (y.*number)());
        }
        break;
    }
    case InstrumentType::ADPCM: {
        const auto& x = static_cast<const InstrumentADPCM&>(e);
        const auto& y = static_cast<const InstrumentADPCM&>(a);
        EXPECT_EQ(x.getSampleNumber(), y.getSampleNumber());
        for (auto [enabled, number] :
             {std::pair{&InstrumentADPCM::getEnvelopeEnabled, &InstrumentADPCM::getEnvelopeNumber},
              {&InstrumentADPCM::getArpeggioEnabled, &InstrumentADPCM::getArpeggioNumber},
              {&InstrumentADPCM::getPitchEnabled, &InstrumentADPCM::getPitchNumber},
              {&InstrumentADPCM::getPanEnabled, &InstrumentADPCM::getPanNumber}}) {
            EXPECT_EQ((x.*enabled)(), (y.*enabled)());
            EXPECT_EQ((x.*number)(), (y.*number)());
        }
        break;
    }
    case InstrumentType::DRUMKIT: {
        const auto& x = static_cast<const InstrumentDrumkit&>(e);
        const auto& y = static_cast<const InstrumentDrumkit&>(a);
        std::vector<int> keys = x.getAssignedKeys();
        std::vector<int> otherKeys = y.getAssignedKeys();
        // Sorting both lists makes the check independent of the sequence in which the keys are
        // returned.
        std::sort(keys.begin(), keys.end());
        std::sort(otherKeys.begin(), otherKeys.end());
        ASSERT_EQ(keys, otherKeys);
        for (int key : keys) {
            EXPECT_EQ(x.getSampleNumber(key), y.getSampleNumber(key)) << key;
            EXPECT_EQ(x.getPitch(key), y.getPitch(key)) << key;
            EXPECT_EQ(x.getPan(key), y.getPan(key)) << key;
        }
        break;
    }
    }
}

// Compares slot n for all the stored sequence kinds: units, nested loops, release and, where the
// kind has one, type. The accessors come from the same table under io, so a kind added there is
// covered without a change here.
void expectSameSequences(const InstrumentsManager& e, const InstrumentsManager& a, int n)
{
    for (const io::StoredSequenceKind& kind : io::storedSequenceKinds()) {
        SCOPED_TRACE("kind " + std::to_string(kind.id));
        const auto eu = kind.units(e, n);
        const auto au = kind.units(a, n);
        ASSERT_EQ(eu.size(), au.size());
        for (size_t i = 0; i < eu.size(); ++i) {
            EXPECT_EQ(eu[i].data, au[i].data);
            EXPECT_EQ(eu[i].subdataType, au[i].subdataType);
            EXPECT_EQ(eu[i].subdata, au[i].subdata);
        }
        const auto el = kind.loopRoot(e, n).getAllNestedLoops();
        const auto al = kind.loopRoot(a, n).getAllNestedLoops();
        ASSERT_EQ(el.size(), al.size());
        for (size_t i = 0; i < el.size(); ++i) {
            EXPECT_EQ(el[i].getBegin(), al[i].getBegin());
            EXPECT_EQ(el[i].getEnd(), al[i].getEnd());
            EXPECT_EQ(el[i].getTimes(), al[i].getTimes());
        }
        EXPECT_EQ(kind.release(e, n), kind.release(a, n));
        // The type accessor is called only for kinds that report having a type.
        if (kind.hasType()) {
            EXPECT_EQ(kind.type(e, n), kind.type(a, n));
        }
    }
}
}  // namespace

// Turns a description into a name made of letters, digits and underscores, the characters
// googletest accepts for parameterized tests. "bad size (1)" becomes "bad_size__1_". Different
// descriptions can collapse to one name, such as "a b" and "a-b", and googletest requires the
// names to be unique.
std::string testNameOf(const char* description)
{
    std::string name;
    for (const char* c = description; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

Loaded richModule()
{
    Loaded rich;
    fillSongs(*rich.module);
    fillInstruments(*rich.instruments);
    return rich;
}

void expectSameModule(const Module& expected, const Module& actual)
{
    EXPECT_EQ(expected.getTitle(), actual.getTitle());
    EXPECT_EQ(expected.getAuthor(), actual.getAuthor());
    EXPECT_EQ(expected.getCopyright(), actual.getCopyright());
    EXPECT_EQ(expected.getComment(), actual.getComment());
    EXPECT_EQ(expected.getTickFrequency(), actual.getTickFrequency());
    EXPECT_EQ(expected.getStepHighlight1Distance(), actual.getStepHighlight1Distance());
    EXPECT_EQ(expected.getStepHighlight2Distance(), actual.getStepHighlight2Distance());
    EXPECT_EQ(expected.getMixerType(), actual.getMixerType());
    // The mixer levels are doubles, so this comparison tolerates a few units in the last place
    // instead of demanding identical bits.
    EXPECT_DOUBLE_EQ(expected.getCustomMixerFMLevel(), actual.getCustomMixerFMLevel());
    EXPECT_DOUBLE_EQ(expected.getCustomMixerSSGLevel(), actual.getCustomMixerSSGLevel());
    ASSERT_EQ(expected.getGrooveCount(), actual.getGrooveCount());
    for (int g = 0; g < static_cast<int>(expected.getGrooveCount()); ++g) {
        EXPECT_EQ(expected.getGroove(g), actual.getGroove(g));
    }
    ASSERT_EQ(expected.getSongCount(), actual.getSongCount());
    for (int s = 0; s < static_cast<int>(expected.getSongCount()); ++s) {
        SCOPED_TRACE("song " + std::to_string(s));
        expectSameSong(expected.getSong(s), actual.getSong(s));
    }
}

// Works in two passes: first the instruments and their references, then the property slots whether
// or not an instrument uses them, so that stray or lost data in an unused slot is found too.
void expectSameInstruments(const InstrumentsManager& expected, const InstrumentsManager& actual)
{
    // Equal index lists guarantee that each number looked up below exists on both sides before the
    // pointers are dereferenced.
    ASSERT_EQ(expected.getInstrumentIndices(), actual.getInstrumentIndices());
    for (int n : expected.getInstrumentIndices()) {
        SCOPED_TRACE("instrument " + std::to_string(n));
        auto e = expected.getInstrumentSharedPtr(n);
        auto a = actual.getInstrumentSharedPtr(n);
        ASSERT_EQ(e->getType(), a->getType());
        EXPECT_EQ(e->getName(), a->getName());
        EXPECT_EQ(a->getNumber(), n);
        expectSameReferences(*e, *a);
    }
    for (int n = 0; n < InstrumentsManager::slotCount; ++n) {
        SCOPED_TRACE("property " + std::to_string(n));
        // The bound 42 matches the parameter numbering in fillInstruments: four blocks of nine
        // from index 2, then indices 38 to 41. It has to grow if parameters are added.
        for (int p = 0; p < 42; ++p) {
            auto param = static_cast<FMEnvelopeParameter>(p);
            EXPECT_EQ(expected.getEnvelopeFMParameter(n, param), actual.getEnvelopeFMParameter(n, param)) << p;
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(expected.getEnvelopeFMOperatorEnabled(n, k), actual.getEnvelopeFMOperatorEnabled(n, k));
        }
        for (int p = 0; p < 8; ++p) {
            auto param = static_cast<LFOFMParameter>(p);
            EXPECT_EQ(expected.getLFOFMParameter(n, param), actual.getLFOFMParameter(n, param)) << p;
        }
        EXPECT_EQ(expected.getSampleADPCMRootKeyNumber(n), actual.getSampleADPCMRootKeyNumber(n));
        EXPECT_EQ(expected.getSampleADPCMRootDeltaN(n), actual.getSampleADPCMRootDeltaN(n));
        EXPECT_EQ(expected.getSampleADPCMRepeatEnabled(n), actual.getSampleADPCMRepeatEnabled(n));
        EXPECT_EQ(expected.getSampleADPCMRawSample(n), actual.getSampleADPCMRawSample(n));
        // The user lists are derived from the references between instruments and properties, so
        // comparing them checks that those links were rebuilt and not just the numbers restored.
        EXPECT_EQ(expected.getEnvelopeFMUsers(n), actual.getEnvelopeFMUsers(n));
        EXPECT_EQ(expected.getLFOFMUsers(n), actual.getLFOFMUsers(n));
        EXPECT_EQ(expected.getSampleADPCMUsers(n), actual.getSampleADPCMUsers(n));
        EXPECT_EQ(expected.getArpeggioFMUsers(n), actual.getArpeggioFMUsers(n));
        EXPECT_EQ(expected.getWaveformSSGUsers(n), actual.getWaveformSSGUsers(n));
        expectSameSequences(expected, actual, n);
    }
}
}  // namespace hqm_fixtures
