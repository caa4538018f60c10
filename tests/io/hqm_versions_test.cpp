/*
 * Feeds the reader images written by hand in the layouts of several format versions and checks
 * what it makes of them. The helpers nest: a section wraps records, a record wraps units or steps,
 * and the length fields are filled in by the framing. Every table entry pairs such content with a
 * check, and one parameterised test builds the image, loads it and runs the check. Two further
 * tests cover which versions are accepted at all and how step highlights come through a load, a
 * save and another load.
 */
#include <gtest/gtest.h>

#include "io/file_io_error.hpp"
#include "io/hqm_fixtures.hpp"
#include "model/pitch_tables.hpp"

using namespace hqm_fixtures;

namespace
{
// One hand-built file per version gate, with what reading it must give.
struct GateCase
{
    // Also becomes the test's name through testNameOf, so two entries must still differ once
    // everything but letters and digits has turned into '_'.
    const char* what;
    // One byte per part: 0x10209 is 1.2.9.
    uint32_t version;
    std::function<void(Bytes&)> sections;  // after a plain MODULE section
    std::function<void(const Loaded&)> check;
};

// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest prints a value through this name.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.what; }

// `count` is written as given, so `records` must append exactly that many instruments.
void instruments(Bytes& b, const std::function<void(Bytes&)>& records, int count = 1)
{
    section(b, "INSTRMNT", [&](Bytes& s) {
        s.u8(count);
        records(s);
    });
}

// An instrument record: number, length, name, type, body.
void instrument(Bytes& b, int number, int type, const std::function<void(Bytes&)>& body)
{
    // The number stands outside the frame. The length counts its own 4 bytes, so a record named
    // "i" with a one-byte body has length 4 + 5 + 1 + 1 = 11.
    b.u8(number);
    b.framed(4, [&](Bytes& r) {
        r.text("i").u8(type);
        body(r);
    });
}

// An FM instrument body as `version` lays it out: 43 bytes at first, 51 from 1.1.0 and 52 from
// 1.6.0. In a reference byte bit 7 means off and the low seven bits are the number, so 0x80 is
// number 0, switched off.
void fmBody(Bytes& b, uint32_t version)
{
    b.u8(0).u8(0x80);
    for (int i = 0; i < 38; ++i)
        b.u8(0x80);
    b.u8(0x02).u8(0x80).u8(0x01);  // arpeggio ALL on at 2, pitch ALL off, reset ALL
    if (version >= 0x10100) {
        for (int i = 0; i < 8; ++i)
            b.u8(0x80);
    }
    if (version >= 0x10600) b.u8(0x80);
}

// One INSTPROP subsection with a single sequence record.
void sequence(Bytes& b, int kind, int number, const std::function<void(Bytes&)>& content)
{
    // Every call writes an INSTPROP section of its own, so a case that calls this twice also needs
    // the reader to accept the section more than once.
    section(b, "INSTPROP", [&](Bytes& s) {
        s.u8(kind).u8(1).u8(number);
        s.framed(2, content);
    });
}

// Units of two bytes and more, no loops, no release, then an optional type byte.
std::function<void(Bytes&)> units(std::vector<std::vector<int>> words, int typeByte = -1)
{
    // Captures by value because the returned function runs after the parameters are gone.
    return [words, typeByte](Bytes& r) {
        // Counts units, not words: {{60, 0xAAAA}, {61, 0xBBBB}} writes 2 and then four words. How
        // wide a unit is must be known from the version and the kind.
        r.u16(static_cast<int>(words.size()));
        for (const auto& unit : words) {
            for (int w : unit)
                r.u16(w);
        }
        // The loop count takes two bytes and the release kind one. A release of kind 0 has no
        // begin after it.
        r.u16(0).u8(0);
        if (typeByte >= 0) r.u8(typeByte);
    };
}

// Keeps the data values alone, so that a whole sequence can be compared in one expectation;
// subdata is dropped.
std::vector<int> dataOf(const std::vector<InstrumentSequenceBaseUnit>& seq)
{
    std::vector<int> data;
    for (const auto& unit : seq)
        data.push_back(unit.data);
    return data;
}

// A standard song whose every track has the given orders; `steps` fills the
// pattern blocks of the tracks it returns content for.
void song(Bytes& b, uint32_t version, const std::vector<int>& orders, int trackCount,
          const std::function<void(Bytes&, int)>& patterns = {})
{
    section(b, "SONG    ", [&](Bytes& s) {
        s.u8(1);
        songBlock(s, 0, 0, version, [&](Bytes& t) {
            // The caller picks the track count to suit the version: files without an ADPCM track
            // need 15, later ones 16.
            for (int track = 0; track < trackCount; ++track) {
                trackBlock(t, track, orders, version, [&](Bytes& p) {
                    // Calling an empty std::function would throw, so without `patterns` the tracks
                    // get no pattern blocks.
                    if (patterns) patterns(p, track);
                });
            }
        });
    });
}

// Pattern 0 holding one step record.
void stepInPattern0(Bytes& p, int index, int flags, const std::function<void(Bytes&)>& fields)
{
    // The fields must follow in the order of their flag bits: 0x1 is the note, 0x8 the first
    // effect's id and 0x10 its value. A step with just a note makes the length 4 + 1 + 2 + 1 = 8.
    p.u8(0);
    p.framed(4, [&](Bytes& steps) {
        steps.u8(index).u16(flags);
        fields(steps);
    });
}

// Looks in pattern 0 directly, without going through the orders. The reference points into the
// loaded module, so `l` must outlive it.
const Step& stepOf(const Loaded& l, int track, int index)
{
    return l.module->getSong(0).getTrack(track).getPattern(0).getStep(index);
}

std::vector<GateCase> gateCases()
{
    std::vector<GateCase> cases;
    // The test puts a plain MODULE section first, so what these cases write is a second one, and
    // its values must replace those of the first.
    auto moduleOnly = [](uint32_t version, std::function<void(Bytes&)> content) {
        return [version, content](Bytes& b) {
            (void)version;
            section(b, "MODULE  ", content);
        };
    };

    // Just one highlight is stored here, so the second is derived: 3 * 4 = 12. The rate of 50
    // differs from the plain section's 60 and so proves that this section was read.
    cases.push_back({"1.0.2 module: second highlight is four times the first, mixer none", 0x10002,
                     moduleOnly(0x10002, [](Bytes& m) { m.text("T").text("").text("").text("").u32(50).u32(3); }),
                     [](const Loaded& l) {
                         EXPECT_EQ(l.module->getTitle(), "T");
                         EXPECT_EQ(l.module->getTickFrequency(), 50u);
                         EXPECT_EQ(l.module->getStepHighlight2Distance(), 12u);
                         EXPECT_EQ(l.module->getMixerType(), 0);
                     }});
    cases.push_back(
        {"1.2.9 module: both highlights, mixer none", 0x10209,
         moduleOnly(0x10209, [](Bytes& m) { m.text("").text("").text("").text("").u32(60).u32(4).u32(20); }),
         [](const Loaded& l) {
             EXPECT_EQ(l.module->getStepHighlight1Distance(), 4u);
             // 20 is not four times 4, so a reader that still derived the second highlight would
             // give 16 and fail.
             EXPECT_EQ(l.module->getStepHighlight2Distance(), 20u);
             EXPECT_EQ(l.module->getMixerType(), 0);
         }});
    cases.push_back({"1.3.0 module: custom mixer levels", 0x10300,
                     moduleOnly(0x10300,
                                [](Bytes& m) {
                                    // After mixer type 1 come the FM and SSG levels as signed
                                    // tenths of a decibel: -55 is -5.5 and 15 is 1.5.
                                    m.text("").text("").text("").text("").u32(60).u32(4).u32(16).u8(1).i8(-55).i8(15);
                                }),
                     [](const Loaded& l) {
                         EXPECT_EQ(l.module->getMixerType(), 1);
                         EXPECT_DOUBLE_EQ(l.module->getCustomMixerFMLevel(), -5.5);
                         EXPECT_DOUBLE_EQ(l.module->getCustomMixerSSGLevel(), 1.5);
                     }});
    cases.push_back(
        {"1.0.x FM body ends after the reset byte", 0x10000,
         [](Bytes& b) { instruments(b, [](Bytes& s) { instrument(s, 4, 0, [](Bytes& r) { fmBody(r, 0x10000); }); }); },
         [](const Loaded& l) {
             auto fm = std::dynamic_pointer_cast<InstrumentFM>(l.instruments->getInstrumentSharedPtr(4));
             ASSERT_TRUE(fm);
             // An untouched instrument supplies the expected defaults for the fields this old body
             // lacks, so the test need not repeat their values.
             InstrumentFM fresh(4, "", nullptr);
             EXPECT_TRUE(fm->getArpeggioEnabled(FMOperatorTarget::ALL));
             EXPECT_EQ(fm->getArpeggioNumber(FMOperatorTarget::ALL), 2);
             EXPECT_TRUE(fm->getEnvelopeResetEnabled(FMOperatorTarget::ALL));
             EXPECT_FALSE(fm->getEnvelopeResetEnabled(FMOperatorTarget::OP1));
             for (auto target : {FMOperatorTarget::OP1, FMOperatorTarget::OP4}) {
                 EXPECT_EQ(fm->getArpeggioEnabled(target), fresh.getArpeggioEnabled(target));
                 EXPECT_EQ(fm->getPitchNumber(target), fresh.getPitchNumber(target));
             }
             EXPECT_EQ(fm->getPanEnabled(), fresh.getPanEnabled());
             EXPECT_EQ(fm->getPanNumber(), fresh.getPanNumber());
         }});
    cases.push_back({"1.5.x drum kit: 3-byte keys keep the default pan", 0x10500,
                     [](Bytes& b) {
                         instruments(b, [](Bytes& s) {
                             // Two keys of three bytes: key 0 with sample 1 at pitch -2, then key
                             // 5 with sample 2 at pitch 3. A reader that expected a fourth byte
                             // for the pan would take the 5 for it and lose its place.
                             instrument(s, 7, 3, [](Bytes& r) { r.u8(2).u8(0).u8(1).i8(-2).u8(5).u8(2).i8(3); });
                         });
                     },
                     [](const Loaded& l) {
                         auto kit =
                             std::dynamic_pointer_cast<InstrumentDrumkit>(l.instruments->getInstrumentSharedPtr(7));
                         ASSERT_TRUE(kit);
                         EXPECT_EQ(kit->getSampleNumber(0), 1);
                         EXPECT_EQ(kit->getPitch(0), -2);
                         EXPECT_EQ(kit->getPan(0), 3);
                         EXPECT_EQ(kit->getSampleNumber(5), 2);
                         EXPECT_EQ(kit->getPan(5), 3);
                         // Loading must also register the kit as a user of its samples, not just
                         // store the sample numbers.
                         EXPECT_EQ(l.instruments->getSampleADPCMUsers(2), std::multiset<int>{7});
                     }});
    cases.push_back({"1.5.x ADPCM body has no pan reference", 0x10500,
                     [](Bytes& b) {
                         instruments(b, [](Bytes& s) {
                             // The sample number comes first, then references: envelope 1 on,
                             // arpeggio 2 off (0x82 has bit 7 set), pitch 3 on. The number
                             // survives even where the reference is off.
                             instrument(s, 2, 2, [](Bytes& r) { r.u8(4).u8(0x01).u8(0x82).u8(0x03); });
                         });
                     },
                     [](const Loaded& l) {
                         auto adpcm =
                             std::dynamic_pointer_cast<InstrumentADPCM>(l.instruments->getInstrumentSharedPtr(2));
                         ASSERT_TRUE(adpcm);
                         InstrumentADPCM fresh(2, "", nullptr);
                         EXPECT_EQ(adpcm->getSampleNumber(), 4);
                         EXPECT_TRUE(adpcm->getEnvelopeEnabled());
                         EXPECT_FALSE(adpcm->getArpeggioEnabled());
                         EXPECT_EQ(adpcm->getArpeggioNumber(), 2);
                         EXPECT_EQ(adpcm->getPitchNumber(), 3);
                         EXPECT_EQ(adpcm->getPanEnabled(), fresh.getPanEnabled());
                         EXPECT_EQ(adpcm->getPanNumber(), fresh.getPanNumber());
                     }});
    cases.push_back({"1.0.0 arpeggio: 4-byte units and no type byte", 0x10000,
                     [](Bytes& b) {
                         // The second word of each unit is to be skipped. Read as 2-byte units,
                         // the two would come out as 60 and 0xAAAA, so the odd fillers expose a
                         // wrong width.
                         sequence(b, 0x28, 3, units({{60, 0xAAAA}, {61, 0xBBBB}}));
                     },
                     [](const Loaded& l) {
                         EXPECT_EQ(dataOf(l.instruments->getArpeggioFMSequence(3)), (std::vector<int>{60, 61}));
                         EXPECT_EQ(l.instruments->getArpeggioFMType(3), ABSOLUTE_SEQUENCE);
                     }});
    cases.push_back({"1.3.1 arpeggio: an unknown type code reads as absolute", 0x10301,
                     [](Bytes& b) { sequence(b, 0x33, 3, units({{60}}, 5)); },
                     [](const Loaded& l) { EXPECT_EQ(l.instruments->getArpeggioSSGType(3), ABSOLUTE_SEQUENCE); }});
    cases.push_back({"1.6.0 type codes: fixed arpeggio, relative pitch", 0x10600,
                     [](Bytes& b) {
                         // After the units, code 1 stands for fixed and code 2 for relative.
                         sequence(b, 0x28, 1, units({{60}}, 1));
                         sequence(b, 0x43, 2, units({{127}}, 2));
                     },
                     [](const Loaded& l) {
                         EXPECT_EQ(l.instruments->getArpeggioFMType(1), FIXED_SEQUENCE);
                         EXPECT_EQ(l.instruments->getPitchADPCMType(2), RELATIVE_SEQUENCE);
                     }});
    cases.push_back(
        {"1.2.x tone/noise values run backwards in groups of 32", 0x10200,
         [](Bytes& b) {
             // Zero stays put and each later block of 32 is mirrored: 1 to 32 become 33 - v and 33
             // to 64 become 97 - v. So 1 gives 32, 32 gives 1, 33 gives 64 and 64 gives 33. The
             // values sit on the block edges, where an error of one would show.
             sequence(b, 0x31, 0, units({{0}, {1}, {32}, {33}, {64}}, 0));
         },
         [](const Loaded& l) {
             EXPECT_EQ(dataOf(l.instruments->getToneNoiseSSGSequence(0)), (std::vector<int>{0, 32, 1, 64, 33}));
         }});
    cases.push_back(
        {"1.3.1 tone/noise values read as stored", 0x10301,
         [](Bytes& b) {
             // The same bytes as in the case before, so the version alone decides that nothing is
             // mirrored.
             sequence(b, 0x31, 0, units({{0}, {1}, {32}, {33}, {64}}, 0));
         },
         [](const Loaded& l) {
             EXPECT_EQ(dataOf(l.instruments->getToneNoiseSSGSequence(0)), (std::vector<int>{0, 1, 32, 33, 64}));
         }});
    cases.push_back({"1.1.x tone/noise: 4-byte units, reordered", 0x10100,
                     [](Bytes& b) {
                         // Two old rules at once: the 9 in each unit is skipped, and the values
                         // are mirrored, 1 to 32 and 2 to 31.
                         sequence(b, 0x31, 0, units({{1, 9}, {2, 9}}));
                     },
                     [](const Loaded& l) {
                         EXPECT_EQ(dataOf(l.instruments->getToneNoiseSSGSequence(0)), (std::vector<int>{32, 31}));
                     }});
    cases.push_back({"1.1.x SSG waveform: kind 3 becomes 4 with the tone period of its pitch index", 0x10100,
                     [](Bytes& b) {
                         // Kinds from 3 up move by one, so 3 becomes 4 and 4 becomes 5, while 1
                         // stays. For the moved kinds the second word is a pitch index, which the
                         // reader must turn into a tone period and keep as raw subdata.
                         sequence(b, 0x30, 2, units({{3, 100}, {4, 3071}, {1, 5000}}, 0));
                     },
                     [](const Loaded& l) {
                         auto seq = l.instruments->getWaveformSSGSequence(2);
                         ASSERT_EQ(seq.size(), 3u);
                         EXPECT_EQ(seq[0].data, 4);
                         EXPECT_EQ(seq[0].subdataType, InstrumentSequenceExtendUnit::RAW_SUBDATA);
                         EXPECT_EQ(seq[0].subdata, pitch_tables::getSSGTonePeriod(100, 0));
                         EXPECT_EQ(seq[1].data, 5);
                         EXPECT_EQ(seq[1].subdata, pitch_tables::getSSGTonePeriod(3071, 0));
                         EXPECT_EQ(seq[2].data, 1);  // no subdata: its index is never looked up
                         EXPECT_EQ(seq[2].subdataType, InstrumentSequenceExtendUnit::NO_SUBDATA);
                     }});
    cases.push_back({"1.1.x SSG envelope: uint16 raw subdata from data 16 on", 0x10100,
                     [](Bytes& b) {
                         // The units sit on either side of the limit: 15 drops its stored 7, while
                         // 16 keeps 300 as raw subdata.
                         sequence(b, 0x32, 2, units({{15, 7}, {16, 300}}, 0));
                     },
                     [](const Loaded& l) {
                         auto seq = l.instruments->getEnvelopeSSGSequence(2);
                         ASSERT_EQ(seq.size(), 2u);
                         EXPECT_EQ(seq[0].subdataType, InstrumentSequenceExtendUnit::NO_SUBDATA);
                         EXPECT_EQ(seq[1].subdataType, InstrumentSequenceExtendUnit::RAW_SUBDATA);
                         EXPECT_EQ(seq[1].subdata, 300);
                     }});
    cases.push_back({"1.6.0 SSG waveform: int32 subdata keeps its encoding", 0x10600,
                     [](Bytes& b) {
                         sequence(b, 0x30, 2, [](Bytes& r) {
                             // Written by hand because units() emits 16-bit words and the subdata
                             // here takes 32. The value 0xFFFFFFFF, -1 when signed, marks a unit
                             // without subdata.
                             r.u16(2).u16(5).u32(0x10102).u16(0).u32(0xFFFFFFFFu);
                             r.u16(0).u8(0).u8(0);
                         });
                     },
                     [](const Loaded& l) {
                         auto seq = l.instruments->getWaveformSSGSequence(2);
                         ASSERT_EQ(seq.size(), 2u);
                         EXPECT_EQ(seq[0].subdataType, InstrumentSequenceExtendUnit::RATIO_SUBDATA);
                         EXPECT_EQ(seq[0].subdata, 0x10102);
                         EXPECT_EQ(seq[1].subdataType, InstrumentSequenceExtendUnit::NO_SUBDATA);
                     }});
    cases.push_back({"1.5.0 ADPCM envelope: 6-byte units", 0x10500,
                     [](Bytes& b) {
                         // Each unit has two extra words to skip. With 2-byte units the sequence
                         // would come out as 200 and 1.
                         sequence(b, 0x41, 0, units({{200, 1, 2}, {100, 1, 2}}, 0));
                     },
                     [](const Loaded& l) {
                         EXPECT_EQ(dataOf(l.instruments->getEnvelopeADPCMSequence(0)), (std::vector<int>{200, 100}));
                     }});
    cases.push_back({"1.6.0 ADPCM envelope: 2-byte units", 0x10600,
                     [](Bytes& b) {
                         // The same values as in the 1.5.0 case without the extra words, so both
                         // layouts must load alike.
                         sequence(b, 0x41, 0, units({{200}, {100}}, 0));
                     },
                     [](const Loaded& l) {
                         EXPECT_EQ(dataOf(l.instruments->getEnvelopeADPCMSequence(0)), (std::vector<int>{200, 100}));
                     }});
    cases.push_back({"1.2.1 operator sequence: 4-byte units", 0x10201,
                     [](Bytes& b) {
                         // Kind 0x04 holds the AR1 sequences; the zero after each value is
                         // skipped.
                         sequence(b, 0x04, 1, units({{31, 0}, {5, 0}}, 0));
                     },
                     [](const Loaded& l) {
                         EXPECT_EQ(dataOf(l.instruments->getOperatorSequenceFMSequence(FMEnvelopeParameter::AR1, 1)),
                                   (std::vector<int>{31, 5}));
                     }});
    cases.push_back({"releases: a begin past the units is none; the SSG envelope takes an absolute one", 0x10600,
                     [](Bytes& b) {
                         section(b, "INSTPROP", [](Bytes& s) {
                             s.u8(0x2A).u8(1).u8(0).framed(2, [](Bytes& r) {
                                 // Five units, then one loop from 0 to 4 played twice, then a
                                 // release of kind 1 that begins at 7. The units end at index 4,
                                 // so the release is dropped, but the loop must survive.
                                 r.u16(5).u16(1).u16(2).u16(3).u16(1).u16(2).u16(1).u16(0).u16(4).u8(2).u8(1).u16(7);
                             });
                             s.u8(0x32).u8(1).u8(0).framed(2, [](Bytes& r) {
                                 // Two units without subdata and no loops, then release kind 2,
                                 // the absolute one, beginning at 1. That index is inside the
                                 // sequence, so this release is kept. The last byte is the
                                 // sequence type.
                                 r.u16(2).u16(15).u32(0xFFFFFFFFu).u16(10).u32(0xFFFFFFFFu).u16(0).u8(2).u16(1).u8(0);
                             });
                         });
                     },
                     [](const Loaded& l) {
                         EXPECT_EQ(l.instruments->getPanFMRelease(0), InstrumentSequenceRelease());
                         auto loops = l.instruments->getPanFMLoopRoot(0).getAllNestedLoops();
                         ASSERT_EQ(loops.size(), 1u);
                         EXPECT_EQ(loops[0].getEnd(), 4);
                         EXPECT_EQ(loops[0].getTimes(), 2);
                         EXPECT_EQ(l.instruments->getEnvelopeSSGRelease(0),
                                   InstrumentSequenceRelease(ABSOLUTE_RELEASE, 1));
                     }});
    cases.push_back({"1.0.1 FM notes are raised an octave", 0x10001,
                     [](Bytes& b) {
                         // Track 2 is FM, so 48 becomes 60, while SSG track 6 keeps its 48. 0xFE
                         // is the signed byte -2, a special note that must not move, and 90 stays
                         // because 102 would pass the highest note, 95.
                         song(b, 0x10001, {0}, 16, [](Bytes& p, int track) {
                             if (track == 2) stepInPattern0(p, 0, 0x1, [](Bytes& f) { f.u8(48); });
                             if (track == 6) stepInPattern0(p, 0, 0x1, [](Bytes& f) { f.u8(48); });
                             if (track == 0) stepInPattern0(p, 1, 0x1, [](Bytes& f) { f.u8(0xFE); });
                             if (track == 5) stepInPattern0(p, 2, 0x1, [](Bytes& f) { f.u8(90); });
                         });
                     },
                     [](const Loaded& l) {
                         EXPECT_EQ(stepOf(l, 2, 0).getNoteNumber(), 60);
                         EXPECT_EQ(stepOf(l, 6, 0).getNoteNumber(), 48);
                         EXPECT_EQ(stepOf(l, 0, 1).getNoteNumber(), -2);
                         EXPECT_EQ(stepOf(l, 5, 2).getNoteNumber(), 90);
                         EXPECT_EQ(l.module->getSong(0).getTrack(2).getEffectDisplayWidth(), 0u);
                     }});
    for (uint32_t version : {0x10300u, 0x10301u}) {
        cases.push_back({version == 0x10300 ? "1.3.0 SSG 0W values are reversed" : "1.3.1 SSG 0W values stay", version,
                         [version](Bytes& b) {
                             song(b, version, {0}, 16, [](Bytes& p, int track) {
                                 // The FM track gets the same effect as the SSG one, to show that
                                 // the change is confined to SSG: there 1.3.0 turns 3 into 31 - 3
                                 // = 28.
                                 if (track == 6 || track == 0) {
                                     stepInPattern0(p, 4, 0x18, [](Bytes& f) { f.str("0W").u8(3); });
                                 }
                             });
                         },
                         [version](const Loaded& l) {
                             EXPECT_EQ(stepOf(l, 6, 4).getEffectValue(0), version == 0x10300 ? 28 : 3);
                             EXPECT_EQ(stepOf(l, 0, 4).getEffectValue(0), 3);
                         }});
    }
    cases.push_back({"1.3.x ADPCM track gets as many orders as the song, all pattern 0", 0x10300,
                     [](Bytes& b) {
                         std::vector<int> orders;
                         for (int i = 0; i < 12; ++i)
                             orders.push_back(i);
                         // Writes tracks 0 to 14 alone, so the reader has to make up track 15 with
                         // an order list as long as the others'.
                         song(b, 0x10300, orders, 15);
                     },
                     [](const Loaded& l) {
                         const Track& adpcm = l.module->getSong(0).getTrack(15);
                         ASSERT_EQ(adpcm.getOrderSize(), 12u);
                         for (int o = 0; o < 12; ++o)
                             EXPECT_EQ(adpcm.getOrderCell(o).patternNumber, 0);
                         // Pattern 0 must be counted once for each of the 12 orders that name it.
                         EXPECT_EQ(adpcm.getPattern(0).getUsedCount(), 12);
                         EXPECT_EQ(adpcm.getEffectDisplayWidth(), 0u);
                         // The stored tracks keep their own patterns; just the added track falls
                         // back to pattern 0.
                         EXPECT_EQ(l.module->getSong(0).getTrack(3).getOrderCell(11).patternNumber, 11);
                     }});
    cases.push_back({"1.4.1 song: bookmarks, no key signatures or hidden tracks; its groove comes later", 0x10401,
                     [](Bytes& b) {
                         section(b, "SONG    ", [](Bytes& s) {
                             s.u8(1).u8(0).framed(4, [](Bytes& h) {
                                 // In the byte after the tempo, bit 7 clear means that the low
                                 // bits name a groove, here 2. Pattern sizes are stored less one,
                                 // so 31 means 32 steps.
                                 h.text("Song").u32(120).u8(0x02).u32(4).u8(31).u8(0);
                                 // The bookmarks are out of song order on purpose: they must come
                                 // back as stored, not sorted.
                                 h.u8(2).text("b").u8(3).u8(7).text("a").u8(0).u8(1);
                             });
                         });
                         // The count byte is stored less one, so 2 announces three records. The
                         // song above already named groove 2, so the reader can't judge that
                         // number before it has read this section.
                         section(b, "GROOVE  ",
                                 [](Bytes& g) { g.u8(2).u8(0).u8(1).u8(6).u8(1).u8(1).u8(5).u8(2).u8(1).u8(4); });
                     },
                     [](const Loaded& l) {
                         const Song& s = l.module->getSong(0);
                         EXPECT_EQ(s.getTitle(), "Song");
                         EXPECT_FALSE(s.isUsedTempo());
                         EXPECT_EQ(s.getGroove(), 2);
                         EXPECT_EQ(s.getDefaultPatternSize(), 32u);
                         ASSERT_EQ(s.getBookmarkSize(), 2u);
                         EXPECT_EQ(s.getBookmark(0), (Bookmark{"b", 3, 7}));
                         EXPECT_EQ(s.getBookmark(1), (Bookmark{"a", 0, 1}));
                         // This is the key signature a song starts with, as the file stores none.
                         EXPECT_EQ(s.getKeySignatureSize(), 1u);
                     }});
    cases.push_back({"1.4.0 song: no bookmark count", 0x10400,
                     [](Bytes& b) {
                         section(b, "SONG    ", [](Bytes& s) {
                             s.u8(1).u8(0).framed(4, [](Bytes& h) {
                                 h.text("").u32(150).u8(0x80).u32(6).u8(63).u8(0);
                                 // The track follows the type byte directly. A reader that
                                 // expected a bookmark count would take the track number 0 for it
                                 // and be one byte off from there on.
                                 trackBlock(h, 0, {0}, 0x10400);
                             });
                         });
                     },
                     [](const Loaded& l) { EXPECT_EQ(l.module->getSong(0).getBookmarkSize(), 0u); }});
    cases.push_back({"1.6.0 song: hidden tracks and key signatures", 0x10600,
                     [](Bytes& b) {
                         section(b, "SONG    ", [](Bytes& s) {
                             s.u8(1).u8(0).framed(4, [](Bytes& h) {
                                 h.text("").u32(150).u8(0x80).u32(6).u8(63).u8(1);
                                 // Two hidden tracks, 18 and 4, then no bookmarks, then two key
                                 // signatures, each as key, order and step: 9 at 0/0 and 11 at
                                 // 2/3.
                                 h.u8(2).u8(18).u8(4).u8(0).u8(2).u8(9).u8(0).u8(0).u8(11).u8(2).u8(3);
                             });
                         });
                     },
                     [](const Loaded& l) {
                         const Song& s = l.module->getSong(0);
                         EXPECT_EQ(s.getSongType(), SongType::FM3CH_EXPANDED);
                         EXPECT_FALSE(s.getTrack(18).isVisible());
                         EXPECT_FALSE(s.getTrack(4).isVisible());
                         EXPECT_TRUE(s.getTrack(5).isVisible());
                         ASSERT_EQ(s.getKeySignatureSize(), 2u);
                         EXPECT_EQ(s.getKeySignature(0), (KeySignature{9, 0, 0}));
                         EXPECT_EQ(s.getKeySignature(1), (KeySignature{11, 2, 3}));
                     }});
    cases.push_back({"grooves: records 0 and 1 rebuild the list", 0x10600,
                     [](Bytes& b) {
                         section(b, "GROOVE  ",
                                 [](Bytes& g) { g.u8(1).u8(0).u8(2).u8(6).u8(6).u8(1).u8(3).u8(3).u8(4).u8(5); });
                     },
                     [](const Loaded& l) {
                         ASSERT_EQ(l.module->getGrooveCount(), 2u);
                         EXPECT_EQ(l.module->getGroove(0), (Module::Groove{6, 6}));
                         EXPECT_EQ(l.module->getGroove(1), (Module::Groove{3, 4, 5}));
                     }});
    cases.push_back({"a size field of 8 loads nothing", 0x10600, {}, [](const Loaded& l) {
                         EXPECT_EQ(l.module->getSongCount(), 1u);
                         EXPECT_EQ(l.module->getTitle(), "");
                     }});
    return cases;
}
}  // namespace

class HqmVersionGateTest : public ::testing::TestWithParam<GateCase>
{};

TEST_P(HqmVersionGateTest, ReadsAsItsFileWasWritten)
{
    const GateCase& c = GetParam();
    // Cases without sections skip the plain MODULE section too, which leaves just the header.
    ByteBuffer image = moduleFile(c.version, [&](Bytes& b) {
        if (!c.sections) return;
        plainModuleSection(b, c.version);
        c.sections(b);
    });
    // The size field at byte 16 counts from its own first byte, so 8 covers itself and the version
    // and ends the file at byte 24.
    if (!c.sections) image.writeUint32(16, 8);
    try {
        // The check runs inside the try as well, so anything it throws is reported as a failure of
        // this case.
        c.check(load(image));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "load failed: " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HqmVersionGateTest, ::testing::ValuesIn(gateCases()),
                         [](const ::testing::TestParamInfo<GateCase>& testInfo) {
                             return testNameOf(testInfo.param.what);
                         });

TEST(HqmVersionTest, NewerFilesAreRefusedOlderOnesAccepted)
{
    // 0x10601 is the smallest step past 1.6.0, so even a newer patch level must be refused.
    for (uint32_t version : {0x10601u, 0x10700u, 0x20000u}) {
        ByteBuffer image = moduleFile(version, [version](Bytes& b) { plainModuleSection(b, version); });
        EXPECT_THROW(load(image), io::FileVersionError) << std::hex << version;
    }
    // The oldest and the newest version that the reader must accept.
    for (uint32_t version : {0x10000u, 0x10600u}) {
        ByteBuffer image = moduleFile(version, [version](Bytes& b) { plainModuleSection(b, version); });
        EXPECT_NO_THROW(load(image)) << std::hex << version;
    }
}

TEST(HqmVersionTest, EveryStepHighlightTheReaderGivesIsSavedAndReadBack)
{
    const struct
    {
        uint32_t version;
        uint32_t first, second;  // the second is not stored before 1.0.3
        // What the reader must give: four times `first` before 1.0.3, held at 0xFFFFFFFF once the
        // product passes 32 bits, and the stored second value from then on. 4 * 0x3FFFFFFF is
        // 0xFFFFFFFC and still fits; 4 * 0x40000000 is 2^32 and does not.
        size_t expectedSecond;
    } cases[] = {{0x10002, 0, 0, 0},
                 {0x10002, 0x3FFFFFFF, 0, 0xFFFFFFFCu},
                 {0x10002, 0x40000000, 0, 0xFFFFFFFFu},  // four times it would not fit the file
                 {0x10002, 0xFFFFFFFF, 0, 0xFFFFFFFFu},
                 {0x10209, 0, 0xFFFFFFFF, 0xFFFFFFFFu},
                 {0x10209, 0xFFFFFFFF, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.first));
        const Loaded loaded = load(moduleFile(c.version, [&](Bytes& b) {
            section(b, "MODULE  ", [&](Bytes& m) {
                m.text("").text("").text("").text("").u32(60).u32(c.first);
                // Must match the reader's own version gate, or the section would be four bytes too
                // long or too short.
                if (c.version >= 0x10003) m.u32(c.second);
            });
        }));
        EXPECT_EQ(loaded.module->getStepHighlight1Distance(), c.first);
        EXPECT_EQ(loaded.module->getStepHighlight2Distance(), c.expectedSecond);
        ByteBuffer saved;
        // A derived highlight too large for 32 bits would fail here. The assertion ends the test,
        // as there would be no image to read back.
        ASSERT_NO_THROW(saved = save(loaded));
        // The saved image is of the current version and stores both highlights, so the second is
        // now read rather than derived and must still be the same.
        const Loaded again = load(saved);
        EXPECT_EQ(again.module->getStepHighlight1Distance(), c.first);
        EXPECT_EQ(again.module->getStepHighlight2Distance(), c.expectedSecond);
    }
}
