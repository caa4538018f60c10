#pragma once

// Instruments of every kind, each using every property its kind has, for the
// instrument and bank file tests; and the byte images by which the tests compare
// what two managers hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "instrument/sequence_type.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/hqi_io.hpp"
#include "io/instrument_section.hpp"
#include "io/property_section.hpp"

namespace own_fixtures
{
using Manager = std::shared_ptr<InstrumentsManager>;
using Unit = InstrumentSequenceExtendUnit;

inline Manager newManager(bool strict = true) { return std::make_shared<InstrumentsManager>(strict); }

// Everything the manager holds as the module file would store it.
inline std::vector<char> stateOf(const InstrumentsManager& manager)
{
    ByteBuffer image;
    io::writeInstrumentSection(image, manager, manager.getInstrumentIndices(), FileType::MODULE);
    io::writePropertySection(image, manager);
    return image.toVector();
}

// An instrument as its own file: the same bytes for two instruments that play
// the same, whatever their property numbers.
inline std::vector<char> soundOf(const Manager& manager, int number)
{
    ByteBuffer image;
    io::HqiIO().save(image, manager, number);
    return image.toVector();
}

// A sequence of three units with a loop and a fixed release.
template <class AddUnit, class SetUnit, class AddLoop, class SetRelease>
void fillSequence(int first, SetUnit setUnit, AddUnit addUnit, AddLoop addLoop, SetRelease setRelease)
{
    setUnit(first);
    addUnit(first + 1);
    addUnit(first + 2);
    ASSERT_TRUE(addLoop(InstrumentSequenceLoop(0, 1, 2)));
    setRelease(InstrumentSequenceRelease(FIXED_RELEASE, 2));
}

// FM at `number`: envelope 3 (edited), LFO 2 on, AR1 and DT4 sequences on,
// arpeggios ALL and OP2 at 5, OP3 at 9 (OP1, OP4 off), pitch ALL at 4, pan 1,
// envelope reset of OP1 and OP3.
inline void addFM(InstrumentsManager& m, int number, const std::string& name = "FM lead")
{
    auto fm = std::make_unique<InstrumentFM>(number, name, &m);
    fm->setEnvelopeNumber(3);
    fm->setLFOEnabled(true);
    fm->setLFONumber(2);
    for (auto param : {FMEnvelopeParameter::AR1, FMEnvelopeParameter::DT4}) {
        fm->setOperatorSequenceEnabled(param, true);
        fm->setOperatorSequenceNumber(param, 6);
    }
    for (auto [target, arpeggio] :
         {std::pair{FMOperatorTarget::ALL, 5}, {FMOperatorTarget::OP2, 5}, {FMOperatorTarget::OP3, 9}}) {
        fm->setArpeggioEnabled(target, true);
        fm->setArpeggioNumber(target, arpeggio);
    }
    fm->setPitchEnabled(FMOperatorTarget::ALL, true);
    fm->setPitchNumber(FMOperatorTarget::ALL, 4);
    fm->setPanEnabled(true);
    fm->setPanNumber(1);
    fm->setEnvelopeResetEnabled(FMOperatorTarget::OP1, true);
    fm->setEnvelopeResetEnabled(FMOperatorTarget::OP3, true);
    m.adoptInstrument(std::move(fm));

    m.setEnvelopeFMParameter(3, FMEnvelopeParameter::AL, 5);
    m.setEnvelopeFMParameter(3, FMEnvelopeParameter::TL2, 99);
    m.setEnvelopeFMParameter(3, FMEnvelopeParameter::SSGEG3, 3);
    m.setEnvelopeFMOperatorEnabled(3, 3, false);
    m.setLFOFMParameter(2, LFOFMParameter::FREQ, 6);
    m.setLFOFMParameter(2, LFOFMParameter::AM3, 1);
    for (auto param : {FMEnvelopeParameter::AR1, FMEnvelopeParameter::DT4}) {
        fillSequence(
            3, [&](int v) { m.setOperatorSequenceFMSequenceData(param, 6, 0, v); },
            [&](int v) { m.addOperatorSequenceFMSequenceData(param, 6, v); },
            [&](const InstrumentSequenceLoop& l) { return m.addOperatorSequenceFMLoop(param, 6, l); },
            [&](const InstrumentSequenceRelease& r) { m.setOperatorSequenceFMRelease(param, 6, r); });
    }
    for (int arpeggio : {5, 9}) {
        fillSequence(
            40 + arpeggio, [&](int v) { m.setArpeggioFMSequenceData(arpeggio, 0, v); },
            [&](int v) { m.addArpeggioFMSequenceData(arpeggio, v); },
            [&](const InstrumentSequenceLoop& l) { return m.addArpeggioFMLoop(arpeggio, l); },
            [&](const InstrumentSequenceRelease& r) { m.setArpeggioFMRelease(arpeggio, r); });
    }
    m.setArpeggioFMType(9, FIXED_SEQUENCE);
    m.setPitchFMSequenceData(4, 0, 120);
    m.setPitchFMType(4, RELATIVE_SEQUENCE);
    m.setPanFMSequenceData(1, 0, 1);
    m.addPanFMSequenceData(1, 2);
}

// SSG at `number` using waveform, tone/noise, envelope, arpeggio and pitch 2.
inline void addSSG(InstrumentsManager& m, int number, const std::string& name = "SSG square")
{
    auto ssg = std::make_unique<InstrumentSSG>(number, name, &m);
    ssg->setWaveformEnabled(true);
    ssg->setToneNoiseEnabled(true);
    ssg->setEnvelopeEnabled(true);
    ssg->setArpeggioEnabled(true);
    ssg->setPitchEnabled(true);
    ssg->setWaveformNumber(2);
    ssg->setToneNoiseNumber(2);
    ssg->setEnvelopeNumber(2);
    ssg->setArpeggioNumber(2);
    ssg->setPitchNumber(2);
    m.adoptInstrument(std::move(ssg));

    m.setWaveformSSGSequenceData(2, 0, Unit::fromData(1));
    m.addWaveformSSGSequenceData(2, Unit::fromRatioSubdata(4, 1, 2));
    m.addWaveformSSGSequenceData(2, Unit::fromRawSubdata(5, 300));
    ASSERT_TRUE(m.addWaveformSSGLoop(2, InstrumentSequenceLoop(1, 2, 3)));
    m.setEnvelopeSSGSequenceData(2, 0, Unit::fromData(15));
    m.addEnvelopeSSGSequenceData(2, Unit::fromShiftSubdata(18, -2));
    m.setEnvelopeSSGRelease(2, InstrumentSequenceRelease(RELATIVE_RELEASE, 1));
    m.setToneNoiseSSGSequenceData(2, 0, 33);
    m.addToneNoiseSSGSequenceData(2, 1);
    m.setArpeggioSSGSequenceData(2, 0, 60);
    m.setArpeggioSSGType(2, RELATIVE_SEQUENCE);
    m.setPitchSSGSequenceData(2, 0, 130);
}

// ADPCM at `number` with sample 4 (edited) and envelope, arpeggio, pitch, pan 1.
inline void addADPCM(InstrumentsManager& m, int number, const std::string& name = "ADPCM voice")
{
    auto adpcm = std::make_unique<InstrumentADPCM>(number, name, &m);
    adpcm->setSampleNumber(4);
    adpcm->setEnvelopeEnabled(true);
    adpcm->setArpeggioEnabled(true);
    adpcm->setPitchEnabled(true);
    adpcm->setPanEnabled(true);
    adpcm->setEnvelopeNumber(1);
    adpcm->setArpeggioNumber(1);
    adpcm->setPitchNumber(1);
    adpcm->setPanNumber(1);
    m.adoptInstrument(std::move(adpcm));

    m.storeSampleADPCMRawSample(4, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    m.setSampleADPCMRootKeyNumber(4, 50);
    m.setSampleADPCMRootDeltaN(4, 0x1234);
    m.setSampleADPCMRepeatEnabled(4, true);
    m.setEnvelopeADPCMSequenceData(1, 0, 200);
    m.addEnvelopeADPCMSequenceData(1, 100);
    m.setEnvelopeADPCMRelease(1, InstrumentSequenceRelease(ABSOLUTE_RELEASE, 1));
    m.setArpeggioADPCMSequenceData(1, 0, 50);
    m.setArpeggioADPCMType(1, FIXED_SEQUENCE);
    m.setPitchADPCMSequenceData(1, 0, 140);
    m.setPanADPCMSequenceData(1, 0, 2);
}

// A drum kit at `number` whose keys 0, 1 and 2 play the samples 7, 3 and 7.
inline void addDrumkit(InstrumentsManager& m, int number, const std::string& name = "kit")
{
    auto kit = std::make_unique<InstrumentDrumkit>(number, name, &m);
    for (auto [key, sample] : {std::pair{0, 7}, {1, 3}, {2, 7}}) {
        kit->setKeyEnabled(key, true);
        kit->setSampleNumber(key, sample);
        kit->setPitch(key, key - 1);
        kit->setPan(key, key + 1);
    }
    m.adoptInstrument(std::move(kit));
    m.storeSampleADPCMRawSample(7, std::vector<uint8_t>{7, 7, 7});
    m.storeSampleADPCMRawSample(3, std::vector<uint8_t>{3, 3});
    m.setSampleADPCMRootKeyNumber(3, 40);
}

struct KindCase
{
    const char* name;
    InstrumentType type;
    std::function<void(InstrumentsManager&, int)> add;
};

// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest prints a value through this name.
inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<KindCase> everyKind()
{
    return {
        {"FM", InstrumentType::FM, [](InstrumentsManager& m, int n) { addFM(m, n); }},
        {"SSG", InstrumentType::SSG, [](InstrumentsManager& m, int n) { addSSG(m, n); }},
        {"ADPCM", InstrumentType::ADPCM, [](InstrumentsManager& m, int n) { addADPCM(m, n); }},
        {"Drumkit", InstrumentType::DRUMKIT, [](InstrumentsManager& m, int n) { addDrumkit(m, n); }},
    };
}

// Fills the manager so that the low property numbers are taken: instrument 100
// of every kind uses the numbers the fixtures above use, which a loaded copy
// must therefore avoid.
inline void occupyLowNumbers(InstrumentsManager& m)
{
    addFM(m, 100, "other FM");
    addSSG(m, 101, "other SSG");
    addADPCM(m, 102, "other ADPCM");
    addDrumkit(m, 103, "other kit");
}

// The failure position of the corruption error `load` raises; fails the test for
// any other outcome.
inline uint64_t corruptionAt(const std::function<void()>& load, FileType expectedType)
{
    try {
        load();
    } catch (const io::FileCorruptionError& e) {
        EXPECT_EQ(e.getFileType(), expectedType);
        return e.getFailedPosition();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected exception: " << e.what();
        return UINT64_MAX;
    }
    ADD_FAILURE() << "no exception";
    return UINT64_MAX;
}
}  // namespace own_fixtures
