/*
 * Checks instruments as holders of numbers and on/off flags that point at properties kept by a
 * manager. Their own state works without an owner, while questions about the sound itself go to
 * the owner with those numbers. Clones copy the state and keep the owner pointer, but being
 * registered depends on the very object sitting in the manager's slot. Drumkits store their
 * settings per key, and only assigned keys have them.
 */
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "instrument/instruments_manager.hpp"

TEST(InstrumentTest, NewFMInstrumentHasEverythingOffAtNumberZero)
{
    // No owner is needed here: numbers and flags live in the instrument, and nothing in this test
    // asks for the sound.
    InstrumentFM fm(3, "bass", nullptr);
    EXPECT_EQ(3, fm.getNumber());
    EXPECT_EQ("bass", fm.getName());
    EXPECT_EQ(SoundSource::FM, fm.getSoundSource());
    EXPECT_EQ(InstrumentType::FM, fm.getType());
    EXPECT_EQ(0, fm.getEnvelopeNumber());
    EXPECT_FALSE(fm.getLFOEnabled());
    EXPECT_EQ(0, fm.getLFONumber());
    EXPECT_FALSE(fm.getPanEnabled());
    EXPECT_EQ(0, fm.getPanNumber());
    EXPECT_EQ(38u, operatorSequenceParameters().size());
    for (auto param : operatorSequenceParameters()) {
        EXPECT_FALSE(fm.getOperatorSequenceEnabled(param));
        EXPECT_EQ(0, fm.getOperatorSequenceNumber(param));
    }
    for (auto target : fmOperatorTargets()) {
        EXPECT_FALSE(fm.getArpeggioEnabled(target));
        EXPECT_EQ(0, fm.getArpeggioNumber(target));
        EXPECT_FALSE(fm.getPitchEnabled(target));
        EXPECT_EQ(0, fm.getPitchNumber(target));
        EXPECT_FALSE(fm.getEnvelopeResetEnabled(target));
    }
    // Values just past the 38 operator parameters have no entry, and the lookup throws instead of
    // answering "off".
    for (int p = 38; p <= 41; ++p) {
        expectError<std::out_of_range>([&] { fm.getOperatorSequenceEnabled(static_cast<FMEnvelopeParameter>(p)); },
                                       mapAtMessage);
    }
    // The setter also throws for an unknown target, so a bad value cannot quietly add an entry.
    expectError<std::out_of_range>([&] { fm.setArpeggioNumber(static_cast<FMOperatorTarget>(5), 1); }, mapAtMessage);
}

TEST(InstrumentTest, NewSSGAndADPCMInstrumentsHaveEverythingOff)
{
    InstrumentSSG ssg(1, "", nullptr);
    EXPECT_EQ(SoundSource::SSG, ssg.getSoundSource());
    EXPECT_EQ(InstrumentType::SSG, ssg.getType());
    const bool ssgFlags[] = {ssg.getWaveformEnabled(), ssg.getToneNoiseEnabled(), ssg.getEnvelopeEnabled(),
                             ssg.getArpeggioEnabled(), ssg.getPitchEnabled()};
    const int ssgNumbers[] = {ssg.getWaveformNumber(), ssg.getToneNoiseNumber(), ssg.getEnvelopeNumber(),
                              ssg.getArpeggioNumber(), ssg.getPitchNumber()};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(ssgFlags[i]);
        EXPECT_EQ(0, ssgNumbers[i]);
    }

    InstrumentADPCM adpcm(2, "", nullptr);
    EXPECT_EQ(SoundSource::ADPCM, adpcm.getSoundSource());
    EXPECT_EQ(InstrumentType::ADPCM, adpcm.getType());
    EXPECT_EQ(0, adpcm.getSampleNumber());
    EXPECT_FALSE(adpcm.getEnvelopeEnabled() || adpcm.getArpeggioEnabled() || adpcm.getPitchEnabled() ||
                 adpcm.getPanEnabled());

    InstrumentDrumkit kit(3, "", nullptr);
    // Drumkits share the ADPCM sound source, so only the type tells the two apart.
    EXPECT_EQ(SoundSource::ADPCM, kit.getSoundSource());
    EXPECT_EQ(InstrumentType::DRUMKIT, kit.getType());
    EXPECT_TRUE(kit.getAssignedKeys().empty());
}

TEST(InstrumentTest, DrumkitKeys)
{
    InstrumentDrumkit kit(0, "kit", nullptr);
    // Key 40 goes in first, yet the list comes back in rising key order.
    kit.setKeyEnabled(40, true);
    kit.setKeyEnabled(36, true);
    kit.setSampleNumber(36, 5);
    kit.setPitch(36, 2);
    kit.setPan(36, 1);
    EXPECT_EQ((std::vector<int>{36, 40}), kit.getAssignedKeys());
    EXPECT_EQ(5, kit.getSampleNumber(36));

    kit.setKeyEnabled(36, true);  // assigning again starts the key afresh
    EXPECT_EQ(0, kit.getSampleNumber(36));
    EXPECT_EQ(0, kit.getPitch(36));
    EXPECT_EQ(3, kit.getPan(36));

    // With key 50 unassigned the three setters do nothing, while the getters below throw, so a
    // caller has to check isAssignedKey before reading.
    kit.setPan(50, 1);
    kit.setSampleNumber(50, 1);
    kit.setPitch(50, 1);
    EXPECT_FALSE(kit.isAssignedKey(50)) << "setters leave unassigned keys alone";
    kit.setKeyEnabled(51, false);
    EXPECT_EQ((std::vector<int>{36, 40}), kit.getAssignedKeys());
    expectError<std::out_of_range>([&] { kit.getPan(50); }, mapAtMessage);
    expectError<std::out_of_range>([&] { kit.getSampleNumber(50); }, mapAtMessage);

    kit.setKeyEnabled(40, false);
    EXPECT_EQ(std::vector<int>{36}, kit.getAssignedKeys());
}

TEST(InstrumentTest, CloneIsAnIndependentCopyWithTheSameOwner)
{
    InstrumentsManager manager(false);
    InstrumentFM fm(7, "lead", &manager);
    fm.setLFOEnabled(true);
    fm.setArpeggioNumber(FMOperatorTarget::OP2, 9);
    fm.setEnvelopeResetEnabled(FMOperatorTarget::ALL, true);
    auto copy = fm.clone();
    // The cast is needed to reach the FM members through the pointer clone() returns, and it
    // relies on an InstrumentFM cloning to its own class.
    auto& clone = static_cast<InstrumentFM&>(*copy);
    EXPECT_EQ(7, clone.getNumber());
    EXPECT_EQ("lead", clone.getName());
    EXPECT_EQ(&manager, clone.getOwner());
    EXPECT_TRUE(clone.getLFOEnabled());
    EXPECT_EQ(9, clone.getArpeggioNumber(FMOperatorTarget::OP2));
    EXPECT_TRUE(clone.getEnvelopeResetEnabled(FMOperatorTarget::ALL));
    // The original must keep its flag and the number 9, which would fail if the two shared their
    // per-target settings.
    clone.setLFOEnabled(false);
    clone.setArpeggioNumber(FMOperatorTarget::OP2, 1);
    EXPECT_TRUE(fm.getLFOEnabled());
    EXPECT_EQ(9, fm.getArpeggioNumber(FMOperatorTarget::OP2));

    InstrumentDrumkit kit(1, "kit", &manager);
    kit.setKeyEnabled(36, true);
    auto kitCopy = kit.clone();
    static_cast<InstrumentDrumkit&>(*kitCopy).setKeyEnabled(38, true);
    EXPECT_EQ(std::vector<int>{36}, kit.getAssignedKeys());
}

TEST(InstrumentTest, SoundQuestionsAreAnsweredByTheOwnerWithTheInstrumentsNumbers)
{
    InstrumentsManager manager(false);
    manager.createInstrument(0, InstrumentType::FM, "fm");
    auto fm = std::static_pointer_cast<InstrumentFM>(manager.getInstrumentSharedPtr(0));
    // Number 6 is set for OP3 alone, and ALL keeps 0. Property 6 starts with one unit and gains a
    // second, 60, hence the sizes 2 and 1 below.
    manager.setInstrumentFMArpeggio(0, FMOperatorTarget::OP3, 6);
    manager.addArpeggioFMSequenceData(6, 60);
    manager.setArpeggioFMType(6, FIXED_SEQUENCE);
    manager.setEnvelopeFMParameter(fm->getEnvelopeNumber(), FMEnvelopeParameter::FB, 7);
    manager.setLFOFMParameter(fm->getLFONumber(), LFOFMParameter::AMS, 2);

    EXPECT_EQ(7, fm->getEnvelopeParameter(FMEnvelopeParameter::FB));
    EXPECT_EQ(2, fm->getLFOParameter(LFOFMParameter::AMS)) << "forwarders ignore the flags";
    EXPECT_EQ(FIXED_SEQUENCE, fm->getArpeggioType(FMOperatorTarget::OP3));
    EXPECT_EQ(2u, fm->getArpeggioSequence(FMOperatorTarget::OP3).size());
    EXPECT_EQ(1u, fm->getArpeggioSequence(FMOperatorTarget::ALL).size());
    auto it = fm->getArpeggioSequenceIterator(FMOperatorTarget::OP3);
    it->front();
    it->next();
    EXPECT_EQ(60, it->getCurrentUnit().data);

    manager.createInstrument(1, InstrumentType::DRUMKIT, "kit");
    // The key has to be enabled before its sample number is set, as the kit's setters ignore
    // unassigned keys.
    manager.setInstrumentDrumkitSampleEnabled(1, 36, true);
    manager.setInstrumentDrumkitSample(1, 36, 4);
    manager.storeSampleADPCMRawSample(4, {9, 9});
    manager.setSampleADPCMStartAddress(4, 32);
    auto kit = std::static_pointer_cast<InstrumentDrumkit>(manager.getInstrumentSharedPtr(1));
    EXPECT_EQ((std::vector<std::uint8_t>{9, 9}), kit->getRawSample(36));
    EXPECT_EQ(32u, kit->getSampleStartAddress(36));
    // Key 37 was not assigned, so there is no sample number to ask the manager about and the
    // lookup throws.
    expectError<std::out_of_range>([&] { kit->getSampleRootKeyNumber(37); }, mapAtMessage);
}

TEST(InstrumentTest, RegisteredWithManagerMeansThisVeryObjectIsInTheSlot)
{
    InstrumentsManager manager(false);
    manager.createInstrument(5, InstrumentType::SSG, "");
    auto held = manager.getInstrumentSharedPtr(5);
    EXPECT_TRUE(held->isRegisteredWithManager());
    // The clone has the same number and owner as the registered object, yet it is a different
    // object, so matching numbers are not enough.
    auto copy = held->clone();
    EXPECT_FALSE(copy->isRegisteredWithManager());
    // Creating at 5 again replaces the slot's object; `held` lives on through its shared pointer
    // but no longer counts as registered.
    manager.createInstrument(5, InstrumentType::SSG, "again");
    EXPECT_FALSE(held->isRegisteredWithManager());
    // With number 128 the check answers false instead of throwing, and so does an instrument
    // without an owner.
    held->setNumber(128);
    EXPECT_FALSE(held->isRegisteredWithManager());
    EXPECT_FALSE(InstrumentSSG(0, "", nullptr).isRegisteredWithManager());
}
