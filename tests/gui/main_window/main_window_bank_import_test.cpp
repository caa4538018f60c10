/*
 * Runs the import of instruments from a bank file through the window's menu action and checks the
 * instrument list, the undo stack, the error texts and the chip writes that follow. Answers for
 * the file dialog, the selection dialog and any error box are queued before the action is
 * triggered, because the dialogs run inside the trigger. A second fixture shuts the audio stream
 * and plays entries while the selection dialog is open, to see that a preview's samples give way
 * to the module's afterwards.
 */
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <set>
#include "audio/audio_stream.hpp"
#include "gui/main_window/instrument_file_window_fixture.hpp"

using BankImportTest = InstrumentFileWindowTest;

namespace
{
/// A PMD FF bank of two 32-byte records: the second holds a voice named ピアノ in Shift-JIS.
QByteArray ffBank()
{
    // Record 0 covers bytes 0 to 31 and stays zero; the test expects only the entry from record 1
    // to be listed.
    QByteArray file(64, '\0');
    file[32 + 24] = char(0x2A);  // feedback and algorithm
    // Two bytes for each of the three characters. The loop copies exactly these six to bytes 57 to
    // 62, and byte 63 stays zero after the name.
    const char name[] = "\x83\x73\x83\x41\x83\x6D";
    for (int i = 0; i < 6; ++i)
        file[32 + 25 + i] = name[i];
    return file;
}

/// A WOPN bank (version 1) of one melodic bank whose first voice is named "Bässe" in UTF-8.
QByteArray wopnBank()
{
    // The length is given and the zero byte appended separately, making an 11-byte signature.
    QByteArray file("WOPN2-BANK", 10);
    file.append('\0');
    // The explicit length is needed because the data starts with a zero byte, which would end a
    // plain string. The counts are big-endian: 00 01 is one melodic bank and 00 00 no percussion
    // bank.
    file.append(QByteArray("\x00\x01\x00\x00\x00", 5));  // one melodic bank, no percussion, no LFO
    // A bank always has 128 programs of 65 bytes here, so the whole file is 11 + 5 + 128 * 65 =
    // 8336 bytes.
    for (int program = 0; program < 128; ++program) {
        QByteArray record(65, '\0');
        const QByteArray name = program == 0 ? QByteArray("B\xC3\xA4sse") : "v" + QByteArray::number(program);
        // Overwrites as many bytes as the name has, so the record keeps its 65 bytes and the
        // fields after the name stay in place.
        record.replace(0, name.size(), name);
        record[35] = char(0x1C);
        file.append(record);
    }
    return file;
}

int countWrites(const opna_test::ModelProbe& probe, std::uint32_t address)
{
    return static_cast<int>(std::count_if(probe.writes.begin(), probe.writes.end(),
                                          [address](const opna_test::Write& w) { return w.address == address; }));
}

/// Key-on writes: FM key register with slots set, or the ADPCM start bit.
int keyOns(const opna_test::ModelProbe& probe, std::uint32_t address)
{
    // The FM key register carries its slots in the high nibble, while the ADPCM control register
    // starts playback with bit 7, so the mask depends on the address.
    const int bits = address == 0x28 ? 0xF0 : 0x80;
    return static_cast<int>(std::count_if(probe.writes.begin(), probe.writes.end(), [&](const opna_test::Write& w) {
        return w.address == address && (w.value & bits);
    }));
}
}  // namespace

TEST_F(BankImportTest, ChosenEntriesComeInInTheDialogsOrderAndAreDrawnInTheList)
{
    // The numbers leave a gap at 2 and 3. The dialog has to show the stored numbers 0, 1 and 4
    // rather than row numbers.
    maker->addInstrument(0, InstrumentType::FM, "organ");
    maker->addInstrument(1, InstrumentType::SSG, "beep");
    maker->addInstrument(4, InstrumentType::FM, "brass");
    const QString bank = bankFile({0, 1, 4}, "three.hqb");
    const QString first = instrumentFile(1, "beep.hqi");

    MainWindow& w = openShown();
    fileDialogs.answer({first});
    ui().actionLoad_From_File->trigger();

    const QString open = "All supported formats (*.hqb *.wopn *.ff *.ppc *.p86 *.pps *.pvi *.pzi *.dat);;"
                         "HalvorQuintet bank (*.hqb);;WOPN bank (*.wopn);;PMD FF (*.ff);;PMD PPC (*.ppc);;"
                         "PMD P86 (*.p86);;PMD PPS (*.pps);;FMP PVI (*.pvi);;FMP PZI (*.pzi);;MUCOM88 voice (*.dat);;"
                         "All files (*)";
    const QStringList entries = open.split(";;");
    // Differs from the filter chosen below, so that the later check for 1 proves the choice was
    // stored.
    config->setBankOpenFormat(2);
    QString shownLabel;
    dialogs.answer([&](QDialog& dialog) {
        shownLabel = dialog.findChild<QLabel*>("label")->text();
        dialog.show();
        const QString png = gui_test::saveGrab(dialog, "bank_import_selection_dialog");
        EXPECT_FALSE(QImage(png).isNull());
        dialog.hide();
        QListWidget& list = entriesOf(dialog);
        shownEntries.clear();
        for (int row = 0; row < list.count(); ++row)
            shownEntries << list.item(row)->text();
        // Row 2 is selected before row 0 on purpose: "brass" then comes in as 01 and "organ" as
        // 02, so the order of selection counts, not the order of rows.
        list.item(2)->setSelected(true);
        list.item(0)->setSelected(true);
        return int(QDialog::Accepted);
    });
    fileDialogs.answer({bank}, entries.at(1));
    ui().actionImport_From_Bank_File->trigger();
    EXPECT_EQ(fileDialogs.calls().back().caption, "Open bank");
    EXPECT_EQ(fileDialogs.calls().back().filter, open);
    EXPECT_EQ(config->getBankOpenFormat(), 1);
    EXPECT_EQ(shownLabel, "Select instruments to load:");
    EXPECT_EQ(shownEntries, (QStringList{"0 organ", "1 beep", "4 brass"}));
    EXPECT_EQ(listTexts(), (QStringList{"00: beep", "01: brass", "02: organ"}));
    EXPECT_EQ(ui().instrumentList->currentRow(), 2);
    EXPECT_EQ(w.core()->getInstrument(1)->getType(), InstrumentType::FM);
    // One command for the instrument loaded from a file and one for each of the two imported
    // entries.
    EXPECT_EQ(w.commandStack().count(), 3);

    // The new items are drawn: their rows hold text, the empty row below them does not.
    QApplication::processEvents();
    const QImage grab(gui_test::saveGrab(w, "main_window_after_bank_import"));
    ASSERT_FALSE(grab.isNull());
    // The grab is in device pixels while widget rectangles are in logical ones. With a ratio of 2,
    // logical x 10 is pixel 20.
    const qreal ratio = grab.devicePixelRatio();
    auto colours = [&](const QRect& rect) {
        // visualItemRect is relative to the list's viewport, so it is mapped to the window before
        // pixels are read.
        const QRect inWindow(ui().instrumentList->viewport()->mapTo(&w, rect.topLeft()), rect.size());
        std::set<QRgb> seen;
        for (int y = inWindow.top(); y <= inWindow.bottom(); ++y)
            for (int x = inWindow.left(); x <= inWindow.right(); ++x)
                seen.insert(grab.pixel(int(x * ratio), int(y * ratio)));
        return seen.size();
    };
    for (int row : {1, 2}) {
        const QRect rect = ui().instrumentList->visualItemRect(ui().instrumentList->item(row));
        ASSERT_FALSE(rect.isEmpty());
        // More than two colours means something beyond a flat background was painted in the row.
        EXPECT_GT(colours(rect), 2u) << "row " << row;
    }

    // Each import is undoable on its own.
    undo();
    EXPECT_EQ(listTexts(), (QStringList{"00: beep", "01: brass"}));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(BankImportTest, NamesOfPc98BanksAreDecodedAndOthersShownAsStored)
{
    writeBytes(path("voices.ff"), ffBank());
    writeBytes(path("voices.wopn"), wopnBank());
    openShown();

    answerBankDialog({0});
    fileDialogs.answer({path("voices.ff")});
    ui().actionImport_From_Bank_File->trigger();
    EXPECT_EQ(shownEntries, (QStringList{QString::fromUtf8("1 ピアノ")}));
    EXPECT_EQ(listTexts(), (QStringList{QString::fromUtf8("00: ピアノ")}));

    answerBankDialog({0});
    fileDialogs.answer({path("voices.wopn")});
    ui().actionImport_From_Bank_File->trigger();
    ASSERT_EQ(shownEntries.size(), 128);
    // Only the end is compared, so that the test does not depend on how the entry's number is
    // written before the name.
    EXPECT_TRUE(shownEntries.front().endsWith(QString::fromUtf8(" Bässe"))) << shownEntries.front().toStdString();
    EXPECT_EQ(listTexts().back(), QString::fromUtf8("01: Bässe"));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(BankImportTest, BadBanksAreReportedAndTheLimitKeepsWhatCameIn)
{
    // Shorter than a single 32-byte record.
    writeBytes(path("short.ff"), QByteArray(10, '\0'));
    writeBytes(path("bank.xyz"), QByteArray(64, '\0'));
    maker->addInstrument(0, InstrumentType::FM, "a");
    maker->addInstrument(1, InstrumentType::FM, "b");
    const QString bank = bankFile({0, 1}, "two.hqb");
    MainWindow& w = openShown();
    // A marker value: a failed import must not move the working directory to the file's folder.
    config->setWorkingDirectory("/before");

    for (const QString& file : {path("missing.hqb"), path("short.ff"), path("bank.xyz")}) {
        SCOPED_TRACE(file.toStdString());
        dialogs.answerWith(QMessageBox::Ok);  // the error box; no selection dialog follows
        fileDialogs.answer({file});
        ui().actionImport_From_Bank_File->trigger();
        ASSERT_FALSE(errorTexts().isEmpty());
        // Only the first line is fixed for all three files; the reason after the line break may
        // differ.
        EXPECT_TRUE(errorTexts().back().startsWith(QString("Failed to load %1.\n").arg(file)));
        EXPECT_EQ(config->getWorkingDirectory(), "/before");
    }
    EXPECT_EQ(dialogs.unexpected(), 0);

    // Leaves one of the 128 numbers free, 127 or 7F, so that the second of two chosen entries
    // meets the limit.
    for (int n = 0; n < 127; ++n)
        ui().actionNew_Instrument->trigger();
    // Row 1 is chosen first, so "b" takes the last number and "a" is refused. The Ok queued next
    // answers the error box for "a".
    answerBankDialog({1, 0});
    dialogs.answerWith(QMessageBox::Ok);
    fileDialogs.answer({bank});
    ui().actionImport_From_Bank_File->trigger();
    EXPECT_EQ(ui().instrumentList->count(), 128);
    EXPECT_EQ(ui().instrumentList->item(127)->text(), "7F: b");
    EXPECT_EQ(ui().instrumentList->currentRow(), 127);
    EXPECT_EQ(errorTexts().back(),
              QString("Failed to load %1.\nThe number of instruments has reached the upper limit.").arg(bank));
    EXPECT_EQ(w.core()->findFirstFreeInstrumentNumber(), -1);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

/// A module with an ADPCM instrument on a 4096-byte sample and a bank holding an ADPCM
/// entry on a 96-byte sample and an FM entry; the stream is shut so that only the
/// window's own calls write the chip.
class BankPreviewTest : public InstrumentFileWindowTest
{
protected:
    void SetUp() override
    {
        InstrumentFileWindowTest::SetUp();
        // The base SetUp may skip the test or fail, and either one returns only from that
        // function.
        if (IsSkipped() || HasFatalFailure()) return;
        makeSampledInstrument(0, "drum", 0, 4096, 0x11);
        // Saved to a file of its own, so that the drum can be loaded into the module while the
        // bank holds only the other two.
        const QString drum = instrumentFile(0, "drum.hqi");
        makeSampledInstrument(1, "snare", 1, 96, 0x22);
        maker->addInstrument(2, InstrumentType::FM, "keys");
        bank = bankFile({1, 2}, "preview.hqb");

        MainWindow& w = open();
        w.audioStream()->shutdown();
        fileDialogs.answer({drum});
        ui().actionLoad_From_File->trigger();
        // The baseline for the tests: after a preview the stored size has to return to 4096.
        ASSERT_EQ(w.core()->getADPCMStoredSize(), 4096u);
    }

    void importBank()
    {
        fileDialogs.answer({bank});
        ui().actionImport_From_Bank_File->trigger();
    }

    // Path of the bank file: row 0 is "snare" with its ADPCM sample and row 1 is "keys", an FM
    // voice.
    QString bank;
};

TEST_F(BankPreviewTest, KeysPlayTheEntryPreparedOnceAndCancellingRestoresTheModulesSamples)
{
    MainWindow& w = *window;
    std::size_t storedDuringPreview = 0;
    // This function runs while the selection dialog is being answered; the dialog then counts as
    // rejected with nothing selected.
    answerBankDialog({}, QDialog::Rejected, [&](QDialog&, QListWidget& list) {
        list.setCurrentRow(0);  // snare
        probe->writes.clear();
        QTest::keyRelease(&list, Qt::Key_Z);  // no preview yet: nothing sounds or stops
        EXPECT_TRUE(probe->writes.empty());

        QTest::keyPress(&list, Qt::Key_Z);
        // One write to the data register for each byte of the 96-byte sample.
        EXPECT_EQ(countWrites(*probe, 0x108), 96);  // its sample went into the memory
        // Kept as the reference for the second key below, so the test does not fix how many start
        // writes one note takes.
        const int started = keyOns(*probe, 0x100);
        EXPECT_GT(started, 0);
        // Read while the preview is active, because closing the dialog restores the module's
        // samples. The expected 96, not 4096 + 96 = 4192, shows that the preview replaces them.
        storedDuringPreview = w.core()->getADPCMStoredSize();
        QTest::keyRelease(&list, Qt::Key_Z);

        probe->writes.clear();
        QTest::keyPress(&list, Qt::Key_X);  // the same entry: played, not prepared again
        EXPECT_EQ(countWrites(*probe, 0x108), 0);
        EXPECT_EQ(keyOns(*probe, 0x100), started);
        QTest::keyRelease(&list, Qt::Key_X);

        list.setCurrentRow(1);  // keys, an FM voice
        probe->writes.clear();
        QTest::keyPress(&list, Qt::Key_Z);
        EXPECT_EQ(keyOns(*probe, 0x28), 1);
        QTest::keyRelease(&list, Qt::Key_Z);
    });
    importBank();
    EXPECT_EQ(storedDuringPreview, 96u);
    EXPECT_EQ(w.core()->getADPCMStoredSize(), 4096u);
    EXPECT_EQ(listTexts(), (QStringList{"00: drum"}));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(BankPreviewTest, AcceptingAnFMEntryAfterAnADPCMPreviewRestoresTheModulesSamples)
{
    MainWindow& w = *window;
    answerBankDialog({1}, QDialog::Accepted, [&](QDialog& dialog, QListWidget& list) {
        list.setCurrentRow(0);
        // Puts the 96-byte sample in place of the module's, so that there is something to restore
        // although an FM entry is accepted.
        QTest::keyPress(&list, Qt::Key_Z);
        QTest::keyRelease(&list, Qt::Key_Z);
        EXPECT_EQ(w.core()->getADPCMStoredSize(), 96u);

        // A MIDI note reaches the shown dialog and plays the current entry.
        list.setCurrentRow(1);
        dialog.show();
        probe->writes.clear();
        w.midiKeyEvent(0x90, 60, 100);
        EXPECT_EQ(keyOns(*probe, 0x28), 1);
        w.midiKeyEvent(0x80, 60, 0);
        dialog.hide();
    });
    importBank();
    EXPECT_EQ(listTexts(), (QStringList{"00: drum", "01: keys"}));
    // The accepted entry brings no sample, so the size must be exactly the module's own again and
    // not the 96 of the preview.
    EXPECT_EQ(w.core()->getADPCMStoredSize(), 4096u);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
