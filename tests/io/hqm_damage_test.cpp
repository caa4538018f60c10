/*
 * Checks that io::HqmIO refuses damaged module files and files that exceed its allocation budget,
 * and that the error names the exact byte offset. The damage cases are built up front as images,
 * each with the offset where the reader must stop, and one parameterized test loads them all.
 * Builders record that offset while writing, by taking the current size just before or just after
 * the damaged field. The budget tests instead load well-formed files twice, once with a budget
 * that is too small and once with one that suffices.
 */
#include <gtest/gtest.h>

#include "io/file_io_error.hpp"
#include "io/hqm_fixtures.hpp"
#include "io/hqm_io.hpp"

using namespace hqm_fixtures;

namespace
{
constexpr uint32_t current = 0x10600;

// In these cases a number or value out of range is reported at the start of its field, while a
// type or kind code is reported just past its byte. A new case has to mark its position to match.
struct Damage
{
    const char* what;
    ByteBuffer image;
    size_t position;
};

// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest prints a value through this name.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

// Builds a current-version file after a plain MODULE section; `sections` marks
// in `pos` where the reader must stop (every builder writes into the one image,
// so sizes are file positions).
Damage damaged(const char* what, const std::function<void(Bytes&, size_t&)>& sections, uint32_t version = current)
{
    // A builder that forgets to set the position leaves SIZE_MAX, which is no offset in the image.
    size_t pos = SIZE_MAX;
    ByteBuffer image = moduleFile(version, [&](Bytes& b) {
        // A valid MODULE section comes first, so the damage lies in the sections under test. Cases
        // that damage the MODULE section itself call moduleFile directly.
        plainModuleSection(b, version);
        sections(b, pos);
    });
    return {what, image, pos};
}

// A song section holding one standard song whose track 0 gets `patterns`.
void songWithTrack0(Bytes& b, const std::function<void(Bytes&)>& patterns, int orderPattern = 0)
{
    // The song has 64-step patterns and one order, so the pattern data of track 0 is the only
    // unusual part.
    section(b, "SONG    ", [&](Bytes& s) {
        s.u8(1);
        songBlock(s, 0, 0, current, [&](Bytes& t) { trackBlock(t, 0, {orderPattern}, current, patterns); });
    });
}

void stepRecord(Bytes& p, size_t& pos, int index, int flags, const std::function<void(Bytes&)>& fields, bool markIndex)
{
    // Writes one step into pattern 0: the step's index, a 2-byte flag set telling which fields
    // follow, and then those fields.
    p.u8(0);
    p.framed(4, [&](Bytes& steps) {
        // With markIndex the reader must stop at the step index; without it, at the first field
        // behind the flags.
        if (markIndex) pos = steps.size();
        steps.u8(index).u16(flags);
        if (!markIndex) pos = steps.size();
        fields(steps);
    });
}

void oneInstrument(Bytes& b, int type, const std::function<void(Bytes&)>& body, int number = 0)
{
    // The leading 1 is the instrument count. The body ends with the record, so a body that is cut
    // short meets the end of the record first.
    section(b, "INSTRMNT", [&](Bytes& s) {
        s.u8(1).u8(number).framed(4, [&](Bytes& r) {
            r.text("").u8(type);
            body(r);
        });
    });
}

void oneProperty(Bytes& b, int kind, const std::function<void(Bytes&)>& record)
{
    // One property kind with a count of 1; `record` writes the property number and the content.
    section(b, "INSTPROP", [&](Bytes& s) {
        s.u8(kind).u8(1);
        record(s);
    });
}

std::vector<Damage> damages()
{
    std::vector<Damage> cases;
    {
        ByteBuffer image = moduleFile(current, [](Bytes& b) { plainModuleSection(b, current); });
        // The replacement is also 16 bytes long, so the fields behind the magic keep their places.
        image.writeString(0, "HalvorQuintetMid");
        cases.push_back({"wrong magic", image, 0});
        ByteBuffer longer = moduleFile(current, [](Bytes& b) { plainModuleSection(b, current); });
        // The right value is size - 16, as the field counts from its own offset. Storing size - 15
        // claims exactly one byte too many.
        longer.writeUint32(16, static_cast<uint32_t>(longer.size() - 15));
        cases.push_back({"size field past the end of the file", longer, 16});
        // 18 bytes hold the whole magic and half of the 4-byte size field, so the read of that
        // field fails at 16.
        cases.push_back({"only a magic", moduleFile(current, [](Bytes&) {}).getSubContainer(0, 18), 16});
    }
    cases.push_back(damaged("unknown section id", [](Bytes& b, size_t& pos) {
        // The section is well formed apart from its id, and the error points at the start of the
        // id, not behind it.
        pos = b.size();
        section(b, "COMMENT ", [](Bytes& s) { s.u8(0); });
    }));
    cases.push_back(damaged("section length past the data", [](Bytes& b, size_t& pos) {
        b.str("GROOVE  ");
        pos = b.size();
        // Claims 100 bytes where 5 are left, counting the length field. The error belongs to the
        // length and not to the place where the data runs out.
        b.u32(100).u8(0);
    }));
    cases.push_back(damaged("section length shorter than its own field", [](Bytes& b, size_t& pos) {
        b.str("GROOVE  ");
        pos = b.size();
        // A length counts its own 4 bytes, so 3 can never be right; a reader that subtracts 4 from
        // it without a check would wrap around.
        b.u32(3).u8(0);
    }));
    // The offset is 24 for the file header, 12 for the section id and length, and 16 for four
    // empty texts, each a 4-byte length of zero.
    cases.push_back({"tick frequency 0",
                     moduleFile(current,
                                [](Bytes& b) {
                                    section(b, "MODULE  ", [](Bytes& m) {
                                        m.text("").text("").text("").text("").u32(0).u32(4).u32(16).u8(0);
                                    });
                                }),
                     24 + 12 + 16});
    // The text claims 1000 bytes and 3 follow. The position is behind the text's length, where its
    // characters would start.
    cases.push_back(
        {"a text longer than its section",
         moduleFile(current, [](Bytes& b) { section(b, "MODULE  ", [](Bytes& m) { m.u32(1000).str("abc"); }); }),
         24 + 12 + 4});
    cases.push_back(damaged("a groove record numbered past the grooves", [](Bytes& b, size_t& pos) {
        section(b, "GROOVE  ", [&](Bytes& g) {
            // A leading 0 still lets the reader go on to a groove record, so the refusal concerns
            // the record's number 2 and not a missing record.
            g.u8(0);
            pos = g.size();
            g.u8(2).u8(1).u8(6);
        });
    }));
    cases.push_back(damaged("an empty groove", [](Bytes& b, size_t& pos) {
        section(b, "GROOVE  ", [&](Bytes& g) {
            g.u8(0).u8(0);
            pos = g.size();
            g.u8(0);
        });
    }));
    cases.push_back(damaged("instrument number 128", [](Bytes& b, size_t& pos) {
        section(b, "INSTRMNT", [&](Bytes& s) {
            s.u8(1);
            pos = s.size();
            // The rest of the record is a valid SSG instrument, which leaves the number 128 as the
            // only reason to refuse it. Instrument numbers end at 127.
            s.u8(128).framed(4, [](Bytes& r) { r.text("").u8(1).u8(0).u8(0).u8(0).u8(0).u8(0); });
        });
    }));
    cases.push_back(damaged("instrument type 4", [](Bytes& b, size_t& pos) {
        section(b, "INSTRMNT", [&](Bytes& s) {
            s.u8(1).u8(0).framed(4, [&](Bytes& r) {
                r.text("x").u8(4);
                pos = r.size();
            });
        });
    }));
    cases.push_back(damaged("instrument record length 0", [](Bytes& b, size_t& pos) {
        section(b, "INSTRMNT", [&](Bytes& s) {
            // Two instruments are announced, so a reader that accepted the length 0 would go on to
            // look for another record.
            s.u8(2).u8(0);
            pos = s.size();
            s.u32(0);
        });
    }));
    cases.push_back(damaged("an SSG body cut short by its record", [](Bytes& b, size_t& pos) {
        oneInstrument(b, 1, [&](Bytes& r) {
            r.u8(0).u8(0).u8(0);
            pos = r.size();
        });
        b.u8(0);  // bytes follow, so only the record's own end can stop the read
    }));
    cases.push_back(damaged("FM envelope number 200", [](Bytes& b, size_t& pos) {
        oneInstrument(b, 0, [&](Bytes& r) {
            pos = r.size();
            r.u8(200);
            for (int i = 0; i < 52; ++i)
                r.u8(0x80);
        });
    }));
    cases.push_back(damaged("drum-kit key 96", [](Bytes& b, size_t& pos) {
        oneInstrument(b, 3, [&](Bytes& r) {
            // Key 95 is the highest valid key and must pass; the refusal has to wait for the
            // second entry, 96.
            r.u8(2).u8(95).u8(0).u8(0).u8(3);
            pos = r.size();
            r.u8(96).u8(0).u8(0).u8(3);
        });
    }));
    cases.push_back(damaged("drum-kit sample 128", [](Bytes& b, size_t& pos) {
        oneInstrument(b, 3, [&](Bytes& r) {
            r.u8(1).u8(5);
            // Marked after the key, since the sample number and not the key is at fault.
            pos = r.size();
            r.u8(128).u8(0).u8(3);
        });
    }));
    cases.push_back(damaged("property kind 0x2B", [](Bytes& b, size_t& pos) {
        section(b, "INSTPROP", [&](Bytes& s) {
            s.u8(0x2B);
            pos = s.size();
            s.u8(0);
        });
    }));
    cases.push_back(damaged("property number 128", [](Bytes& b, size_t& pos) {
        oneProperty(b, 0x01, [&](Bytes& s) {
            // The property number is checked before the record behind it is read, so the position
            // is that of the number.
            pos = s.size();
            s.u8(128).u8(4).u8(0).u8(0).u8(0);
        });
    }));
    cases.push_back(damaged("an FM envelope record shorter than its content", [](Bytes& b, size_t& pos) {
        oneProperty(b, 0x00, [&](Bytes& s) {
            // Length 3 covers its own byte and two data bytes, so the read of the third data byte
            // must fail.
            s.u8(1).u8(3).u8(0x57).u8(0x1F);
            pos = s.size();
        });
        // As with the SSG body, this byte makes sure that the end of the record stops the read and
        // not the end of the file.
        b.u8(0);
    }));
    cases.push_back(damaged("a sample longer than its record", [](Bytes& b, size_t& pos) {
        oneProperty(b, 0x40, [&](Bytes& s) {
            s.u8(3).framed(4, [&](Bytes& r) {
                // The claimed length is close to the 32-bit limit: adding it to an offset in 32
                // bits would wrap to a small number and pass a bounds check. The position is the
                // first sample byte, before anything is copied.
                r.u8(60).u16(0x49CD).u8(0).u32(0xFFFFFFF0u);
                pos = r.size();
                r.u8(1).u8(2);
            });
        });
    }));
    cases.push_back(damaged("a sequence with more units than bytes", [](Bytes& b, size_t& pos) {
        oneProperty(b, 0x2A, [&](Bytes& s) {
            s.u8(0).framed(2, [&](Bytes& r) {
                // Announces 65535 units and holds one. The reader has to stop after that unit, at
                // the end of the record.
                r.u16(0xFFFF).u16(1);
                pos = r.size();
            });
        });
    }));
    cases.push_back(damaged("a sequence record length 1", [](Bytes& b, size_t& pos) {
        oneProperty(b, 0x2A, [&](Bytes& s) {
            s.u8(0);
            pos = s.size();
            // The length field alone is 2 bytes, so a length of 1 ends inside itself.
            s.u16(1);
        });
    }));
    cases.push_back(damaged("a release type 2 on an arpeggio", [](Bytes& b, size_t& pos) {
        oneProperty(b, 0x28, [&](Bytes& s) {
            s.u8(0).framed(2, [&](Bytes& r) {
                // One unit, no loops, then the release type. The position just behind it shows
                // that the loop count of 0 was read correctly.
                r.u16(1).u16(60).u16(0).u8(2);
                pos = r.size();
                r.u16(0).u8(0);
            });
        });
    }));
    cases.push_back(damaged(
        "an arpeggio type code 5 in a 1.3.2 file",
        [](Bytes& b, size_t& pos) {
            oneProperty(b, 0x28, [&](Bytes& s) {
                s.u8(0).framed(2, [&](Bytes& r) {
                    // Same layout as the release case, with no release (0) and then the type code,
                    // which here is the last byte of the record.
                    r.u16(1).u16(60).u16(0).u8(0).u8(5);
                    pos = r.size();
                });
            });
        },
        0x10302));
    cases.push_back(damaged("a fixed pitch type code", [](Bytes& b, size_t& pos) {
        oneProperty(b, 0x29, [&](Bytes& s) {
            s.u8(0).framed(2, [&](Bytes& r) {
                r.u16(1).u16(60).u16(0).u8(0).u8(1);
                pos = r.size();
            });
        });
    }));
    cases.push_back(damaged(
        "an ADPCM arpeggio type code 3 in an old file",
        [](Bytes& b, size_t& pos) {
            // Kind 0x42 carries a type byte even in a 1.0.0 file, and an unknown code in it is
            // refused there too. Leniency towards old files must not spread to this kind.
            oneProperty(b, 0x42, [&](Bytes& s) {
                s.u8(0).framed(2, [&](Bytes& r) {
                    r.u16(1).u16(60).u16(0).u8(0).u8(3);
                    pos = r.size();
                });
            });
        },
        0x10000));
    cases.push_back(damaged(
        "an old SSG waveform pitch index past the table",
        [](Bytes& b, size_t& pos) {
            oneProperty(b, 0x30, [&](Bytes& s) {
                s.u8(0).framed(2, [&](Bytes& r) {
                    // Two units of 4 bytes, each a waveform followed by a pitch index. The first
                    // unit passes, and the second is refused at its index 3072, not at its start.
                    r.u16(2).u16(0).u16(0).u16(3);
                    pos = r.size();
                    r.u16(3072).u16(0).u8(0).u8(0);
                });
            });
        },
        0x10100));
    cases.push_back(damaged("song type 2", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1).u8(0).framed(4, [&](Bytes& h) {
                // The song header in order: empty title, tempo 150, the groove and speed byte,
                // speed 6, 63 for 64 steps, and the song type.
                h.text("").u32(150).u8(0x80).u32(6).u8(63).u8(2);
                pos = h.size();
                h.u8(0).u8(0).u8(0);
            });
        });
    }));
    // One builder serves both cases. The tempo is marked before its 4 bytes, and the speed after
    // the tempo and the 0x80 byte.
    for (int zeroAt : {0, 1}) {
        cases.push_back(damaged(zeroAt == 0 ? "tempo 0" : "speed 0", [zeroAt](Bytes& b, size_t& pos) {
            section(b, "SONG    ", [&](Bytes& s) {
                s.u8(1).u8(0).framed(4, [&](Bytes& h) {
                    h.text("");
                    if (zeroAt == 0) pos = h.size();
                    h.u32(zeroAt == 0 ? 0 : 150).u8(0x80);
                    if (zeroAt == 1) pos = h.size();
                    h.u32(zeroAt == 1 ? 0 : 6).u8(63).u8(0).u8(0).u8(0).u8(0);
                });
            });
        }));
    }
    cases.push_back(damaged("a song number that leaves a gap", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1);
            pos = s.size();
            // Song 2 is the only song in the file, so accepting it would leave songs 0 and 1
            // undefined.
            songBlock(s, 2, 0, current, [](Bytes&) {});
        });
    }));
    cases.push_back(damaged("a song naming a groove the module lacks", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1).u8(0).framed(4, [&](Bytes& h) {
                h.text("").u32(150);
                pos = h.size();
                // Differs from the 0x80 of the valid headers only in its low bits, which name
                // groove 3.
                h.u8(0x83).u32(6).u8(63).u8(0).u8(0).u8(0).u8(0);
            });
        });
    }));
    cases.push_back(damaged("hidden track 16 in a standard song", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1).u8(0).framed(4, [&](Bytes& h) {
                // The final 1 announces one hidden track. A standard song has tracks 0 to 15, so
                // 16 is the first number past the end.
                h.text("").u32(150).u8(0x80).u32(6).u8(63).u8(0).u8(1);
                pos = h.size();
                h.u8(16).u8(0).u8(0);
            });
        });
    }));
    cases.push_back(damaged("key signature 21", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1).u8(0).framed(4, [&](Bytes& h) {
                // The final 1 announces one key signature entry, whose first byte is then refused.
                h.text("").u32(150).u8(0x80).u32(6).u8(63).u8(0).u8(0).u8(0).u8(1);
                pos = h.size();
                h.u8(21).u8(0).u8(0);
            });
        });
    }));
    cases.push_back(damaged("track 16 in a standard song", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1);
            songBlock(s, 0, 0, current, [&](Bytes& t) {
                // Marked before trackBlock writes, so the offset is that of the track number.
                pos = t.size();
                trackBlock(t, 16, {0}, current);
            });
        });
    }));
    cases.push_back(damaged("a track given twice", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1);
            songBlock(s, 0, 0, current, [&](Bytes& t) {
                trackBlock(t, 3, {0}, current);
                // The second block repeats the first byte for byte and is refused at its track
                // number, because track 3 is already filled.
                pos = t.size();
                trackBlock(t, 3, {0}, current);
            });
        });
    }));
    cases.push_back(damaged("tracks with different order counts", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1);
            songBlock(s, 0, 0, current, [&](Bytes& t) {
                for (int track = 0; track < 16; ++track) {
                    // The other tracks have two orders and track 5 has three. The error points at
                    // the start of the block that disagrees with the ones before it.
                    if (track == 5) pos = t.size();
                    trackBlock(t, track, track == 5 ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1}, current);
                }
            });
        });
    }));
    cases.push_back(damaged("effect display width 4", [](Bytes& b, size_t& pos) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(1);
            songBlock(s, 0, 0, current, [&](Bytes& t) {
                t.u8(0).framed(4, [&](Bytes& k) {
                    k.u8(0).u8(0);
                    pos = k.size();
                    k.u8(4);
                });
            });
        });
    }));
    cases.push_back(damaged("step index 64 in a 64-step pattern", [](Bytes& b, size_t& pos) {
        songWithTrack0(b, [&](Bytes& p) {
            // A 64-step pattern has indices 0 to 63. The flags and the note are valid, so only the
            // index can be refused.
            stepRecord(
                p, pos, 64, 0x1, [](Bytes& f) { f.u8(10); }, true);
        });
    }));
    cases.push_back(damaged("note 96", [](Bytes& b, size_t& pos) {
        songWithTrack0(b, [&](Bytes& p) {
            stepRecord(
                p, pos, 1, 0x1, [](Bytes& f) { f.u8(96); }, false);
        });
    }));
    cases.push_back(damaged("note -7", [](Bytes& b, size_t& pos) {
        songWithTrack0(b, [&](Bytes& p) {
            // Stored as a signed byte: read without the sign it would be 249, also out of range,
            // but for the wrong reason.
            stepRecord(
                p, pos, 1, 0x1, [](Bytes& f) { f.i8(-7); }, false);
        });
    }));
    cases.push_back(damaged("step instrument 128", [](Bytes& b, size_t& pos) {
        songWithTrack0(b, [&](Bytes& p) {
            stepRecord(
                p, pos, 1, 0x2, [](Bytes& f) { f.u8(128); }, false);
        });
    }));
    cases.push_back(damaged("a step whose fields run past its pattern", [](Bytes& b, size_t& pos) {
        songWithTrack0(b, [&](Bytes& p) {
            // Flags 0x18 announce two fields, while the two characters supply only the first of
            // them.
            stepRecord(
                p, pos, 1, 0x18, [](Bytes& f) { f.str("0A"); }, false);
        });
        // stepRecord marked the start of the fields, and the reader gets past the two bytes that
        // exist before it fails.
        pos += 2;
    }));
    return cases;
}
}  // namespace

class HqmDamageTest : public ::testing::TestWithParam<Damage>
{};

TEST_P(HqmDamageTest, RefusedAtTheFieldThatFailed)
{
    // Comparing the exact offset, and not just that the load fails, catches a file refused for
    // some other reason than the intended one.
    EXPECT_EQ(corruptionPosition(GetParam().image), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Cases, HqmDamageTest, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<Damage>& testInfo) {
                             // GoogleTest needs test names that are unique and free of spaces, so
                             // every label must stay distinct after testNameOf has converted it.
                             return testNameOf(testInfo.param.what);
                         });

// The position of the corruption error a load under `budget` raises, SIZE_MAX
// for any other outcome.
size_t budgetFailure(const ByteBuffer& image, size_t budget)
{
    try {
        // The budget counts pattern steps over the whole load; a budget is given here, where the
        // damage tests use none of their own.
        io::HqmIO(budget).load(image, Loaded().module, Loaded().instruments);
    } catch (const io::FileCorruptionError& e) {
        // Only corruption errors are turned into a position. An exception of another type leaves
        // this function and fails the test that called it.
        return static_cast<size_t>(e.getFailedPosition());
    }
    return SIZE_MAX;
}

TEST(HqmBudgetTest, SongsBeyondTheAllocationBudgetAreRefused)
{
    // Songs of one-step patterns naming no patterns: pattern 0 of 16 tracks.
    const size_t songSteps = 16;
    size_t fourthSong = 0;
    ByteBuffer image = moduleFile(current, [&](Bytes& b) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(4);
            for (int song = 0; song < 4; ++song) {
                // Replacing song 0 again and again frees the old one, but the work
                // and the allocations still add up.
                if (song == 3) fourthSong = s.size();
                // The step field is 0, which stands for one step, and the type is standard, so
                // each song costs 1 step for each of 16 tracks.
                s.u8(0).framed(4, [](Bytes& h) { h.text("").u32(150).u8(0x80).u32(6).u8(0).u8(0).u8(0).u8(0).u8(0); });
            }
        });
    });
    // Three songs use up 48 steps exactly, and the fourth is refused at its number. With 64 the
    // last song just fits, so spending the whole budget is allowed.
    EXPECT_EQ(budgetFailure(image, 3 * songSteps), fourthSong);
    EXPECT_EQ(budgetFailure(image, 4 * songSteps), SIZE_MAX);
}

TEST(HqmBudgetTest, OrdersNamingPatternsBeyondTheBudgetAreRefusedBeforeTheyArePlaced)
{
    // Twenty expanded songs of one-step patterns, every track naming all 256
    // patterns: each track costs 255 steps beyond its pattern 0.
    const size_t songSteps = 19 * 256;
    // Descending order puts pattern 255 first, so the highest pattern number is met at once
    // instead of being approached step by step.
    std::vector<int> everyPattern(256);
    for (int n = 0; n < 256; ++n)
        everyPattern[static_cast<size_t>(n)] = 255 - n;
    size_t failingOrders = 0;
    ByteBuffer image = moduleFile(current, [&](Bytes& b) {
        section(b, "SONG    ", [&](Bytes& s) {
            s.u8(20);
            for (int song = 0; song < 20; ++song) {
                s.u8(song).framed(4, [&](Bytes& h) {
                    // Song type 1 is the expanded song with 19 tracks, again with one step in each
                    // pattern.
                    h.text("").u32(150).u8(0x80).u32(6).u8(0).u8(1).u8(0).u8(0).u8(0);
                    for (int track = 0; track < 19; ++track) {
                        if (song == 14 && track == 2) failingOrders = h.size() + 5;  // past number and length
                        trackBlock(h, track, everyPattern, current);
                    }
                });
            }
        });
    });
    // 14 full songs cost 14 * 4864 = 68096. Song 14 adds 19 for pattern 0 of its tracks, and its
    // tracks 0 and 1 add 255 each, which makes 68625.
    const size_t beforeFailure = 14 * songSteps + 19 + 2 * 255;
    // Track 2 needs 255 more steps, and 254 is one short. The position is the start of its orders,
    // so the cost is checked before the patterns are created.
    EXPECT_EQ(budgetFailure(image, beforeFailure + 254), failingOrders);
    EXPECT_EQ(budgetFailure(image, 20 * songSteps), SIZE_MAX);
}

TEST(HqmBudgetTest, StepRecordsOfPatternsBeyondTheBudgetAreRefused)
{
    // Pattern 0 is held already; patterns 1 to 3 of 64 steps are not.
    size_t lastRecord = 0;
    ByteBuffer image = moduleFile(current, [&](Bytes& b) {
        songWithTrack0(b, [&](Bytes& p) {
            for (int pattern = 0; pattern < 4; ++pattern) {
                // Overwritten on each pass, so it ends up at the record of pattern 3, the one that
                // goes over the smaller budget.
                lastRecord = p.size();
                p.u8(pattern).framed(4, [](Bytes& steps) { steps.u8(1).u16(0x1).u8(10); });
            }
        });
    });
    // Pattern 0 of 16 tracks and patterns 1 to 3 of track 0 make 19 patterns of 64 steps, 1216 in
    // all. With 1215 the last pattern no longer fits.
    EXPECT_EQ(budgetFailure(image, (16 + 3) * 64 - 1), lastRecord);
    EXPECT_EQ(budgetFailure(image, (16 + 3) * 64), SIZE_MAX);
}
