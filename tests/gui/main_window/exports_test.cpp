// The WAV, VGM and S98 exports of the File menu, over our own chip emulation, written
// into a temporary folder and read back.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <functional>
#include <numeric>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "io/wav_file.hpp"
#include "playback/note_pitch.hpp"

namespace
{
// A file that cannot be opened gives the same empty array as an empty file, so the helpers below
// have to treat "no bytes" as a case of its own.
QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

/// The sample bytes of a WAV file, from its first frame on: the chip starts every export
/// afresh, so nothing rendered before may be heard in it.
QByteArray samplesOf(const QString& file) { return bytesOf(file).mid(static_cast<int>(WavFile::headerSize)); }

/// True when the WAV file has samples and all are 0.
bool isSilentWav(const QString& file)
{
    // A missing or header-only file has no samples and counts as not silent, so a test that
    // expects silence also fails when nothing was written. Counting zero bytes is enough for
    // 16-bit samples, since a sample is 0 only if both of its bytes are.
    const QByteArray samples = samplesOf(file);
    return !samples.isEmpty() && samples.count('\0') == samples.size();
}

// The negation of isSilentWav() alone would be true for a missing file too, so the size check
// comes first: at least one byte must follow the header.
bool isAudibleWav(const QString& file)
{
    return bytesOf(file).size() > static_cast<int>(WavFile::headerSize) && !isSilentWav(file);
}

// Gives the text as UTF-16 units in the byte order of the host, without a terminator: "Night
// Drive" has 11 characters and becomes 22 bytes. QByteArray copies them, so the local string may
// go out of scope.
QByteArray utf16(const char* text)
{
    const QString string = QString::fromLatin1(text);
    return QByteArray(reinterpret_cast<const char*>(string.utf16()), string.size() * 2);
}

void pressOk(QDialog& dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}
}  // namespace

/// A window over our own emulation (the exports must be heard), a song of one short
/// order, and a folder for the files.
class ExportTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it has
        // to be asked for here before a window is built.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(files.isValid());
        window = std::make_unique<MainWindow>(config, QString(), false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Eight steps keep each rendering short; a split export renders the song again for every
        // track file.
        core().setDefaultPatternSize(0, 8);
        ui().actionNew_Instrument->trigger();  // FM instrument 00 on the FM1 cursor track
    }

    HalvorQuintet& core() { return *window->core(); }
    QString path(const QString& name) const { return files.filePath(name); }
    QStringList writtenFiles() const { return QDir(files.path()).entryList(QDir::Files, QDir::Name); }

    // Writes straight to the controller, past the window's command stack, so placing a note leaves
    // the undo count as it was.
    void placeNote(int track, int noteNumber = 48)
    {
        core().setStepNote(0, track, 0, 0, noteNumberToNote(noteNumber), false, true);
    }

    /// Answers the WAV settings with the standard tracks to write separately (none: the
    /// group stays off), after noting which tracks the dialog opened checked.
    void answerWavSettings(const std::vector<int>& splitTracks, std::function<void()> beforeOk = nullptr)
    {
        // The answer runs later, inside the export action, when the caller's arguments may be
        // gone. The track list and the callback are therefore captured by value.
        dialogs.answer([this, splitTracks, beforeOk = std::move(beforeOk)](QDialog& dialog) {
            dialog.show();
            auto* list = dialog.findChild<QListWidget*>("tracksListWidget");
            openedChecked.clear();
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->checkState() == Qt::Checked) openedChecked.push_back(row);
            if (!splitTracks.empty()) {
                dialog.findChild<QGroupBox*>("tracksGroupBox")->setChecked(true);
                // Every row is set, not just the wanted ones, because the dialog opens with the
                // unmuted tracks already checked. For {0, 1, 6}, rows 2 to 5 and 7 to 15 have to
                // be switched off.
                for (int row = 0; row < list->count(); ++row) {
                    const bool split = std::find(splitTracks.begin(), splitTracks.end(), row) != splitTracks.end();
                    list->item(row)->setCheckState(split ? Qt::Checked : Qt::Unchecked);
                }
            }
            // Runs while the settings dialog is still open, so whatever the callback queues is
            // already pending when the export begins.
            if (beforeOk) beforeOk();
            pressOk(dialog);
            dialog.hide();
            return dialog.result();
        });
    }

    /// Export to WAV, answering the settings and then the file dialog with `name`.
    void exportWav(const std::vector<int>& splitTracks, const QString& name = "song")
    {
        // Both answers must be queued before the trigger, because the action opens its dialogs and
        // renders the files before it returns. The tests pass names without an extension and
        // expect the export to add ".wav".
        answerWavSettings(splitTracks);
        fileDialogs.answer({path(name)});
        ui().actionWAV->trigger();
    }

    // The rows of the settings dialog, 0 to 15, for the 16 tracks of the standard layout.
    static std::vector<int> allTracks()
    {
        std::vector<int> tracks(16);
        std::iota(tracks.begin(), tracks.end(), 0);
        return tracks;
    }

    QTemporaryDir files;
    std::vector<int> openedChecked;
};

TEST_F(ExportTest, WavWithSplitTracksWritesTheMixThenOneFilePerTrackWithOnlyThatTrackHeard)
{
    placeNote(0);
    core().setTrackMuteState(0, true);  // silent in the mix, heard in its own file
    exportWav({0, 1, 6});

    // Track 0 was muted before the export, so the dialog should open with rows 1 to 15 checked and
    // row 0 clear.
    std::vector<int> unmuted = allTracks();
    unmuted.erase(unmuted.begin());
    EXPECT_EQ(openedChecked, unmuted);
    ASSERT_EQ(fileDialogs.calls().size(), 1u);
    EXPECT_EQ(fileDialogs.calls()[0].caption, "Export to WAV");
    EXPECT_EQ(fileDialogs.calls()[0].dir, "./Untitled.wav");
    EXPECT_EQ(fileDialogs.calls()[0].filter, "WAV signed 16-bit PCM (*.wav);;All files (*)");
    // The number in a track file's name is the row plus one, in two digits: row 6 becomes "07 -
    // SSG1.wav".
    EXPECT_EQ(writtenFiles(), QStringList({"01 - FM1.wav", "02 - FM2.wav", "07 - SSG1.wav", "song.wav"}));
    EXPECT_TRUE(isSilentWav(path("song.wav")));
    EXPECT_TRUE(isAudibleWav(path("01 - FM1.wav")));
    EXPECT_TRUE(isSilentWav(path("02 - FM2.wav")));
    EXPECT_TRUE(isSilentWav(path("07 - SSG1.wav")));
    // Muting must not shorten a rendering: the mix and the track file cover the same length of
    // song.
    EXPECT_EQ(bytesOf(path("song.wav")).size(), bytesOf(path("01 - FM1.wav")).size());

    // Writing the track files needs other mute states than the song's: track 0 had to sound and
    // track 1 had to be quiet in the file of FM1. Afterwards both must be back as the user left
    // them.
    EXPECT_TRUE(core().isMute(0));
    EXPECT_FALSE(core().isMute(1));
    EXPECT_FALSE(core().isPlaySong());
    EXPECT_EQ(QString::fromStdString(config->getWorkingDirectory()), files.path());
    // The one command is the new instrument from SetUp().
    EXPECT_EQ(window->commandStack().count(), 1);  // an export is no edit
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ExportTest, TrackFilesOfAnEarlierExportAreReplacedOnlyAfterOneQuestion)
{
    placeNote(0);
    exportWav({0, 1, 6}, "a");
    // The only dialog so far is the settings dialog.
    ASSERT_EQ(dialogs.seen().size(), 1u);  // a folder without track files: no question
    const QByteArray earlier("an earlier song's stem");
    {
        // Replaces one track file with known bytes that no export would write, so the cases below
        // can tell a kept file from a rewritten one.
        QFile stem(path("02 - FM2.wav"));
        ASSERT_TRUE(stem.open(QIODevice::WriteOnly));
        stem.write(earlier);
    }

    struct Case
    {
        std::vector<int> tracks;
        QMessageBox::StandardButton answer;
        const char* question;
    };
    // The order of the cases matters: No has to leave the known bytes in place for Yes to replace
    // them. The second case adds track 15, which has no file yet, hence 3 of 4.
    const Case cases[] = {
        {{0, 1, 6}, QMessageBox::No, "3 of the 3 track files already exist in %1.\nDo you want to replace them?"},
        {{0, 1, 6, 15}, QMessageBox::Yes, "3 of the 4 track files already exist in %1.\nDo you want to replace them?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const size_t before = dialogs.seen().size();
        answerWavSettings(c.tracks);
        fileDialogs.answer({path("b")});
        dialogs.answer([&c](QDialog& dialog) {
            dialog.show();
            EXPECT_FALSE(QImage(gui_test::saveGrab(dialog, "replace_track_files_box")).isNull());
            dialog.hide();
            return int(c.answer);
        });
        ui().actionWAV->trigger();
        ASSERT_EQ(dialogs.seen().size(), before + 2);  // the settings, then one question
        EXPECT_EQ(dialogs.seen().back().title, "Export to WAV");
        EXPECT_EQ(dialogs.seen().back().text, QString(c.question).arg(QDir::toNativeSeparators(files.path())));
        // No writes nothing at all, not even the chosen file; Yes writes every file.
        const bool replaced = c.answer == QMessageBox::Yes;
        // One flag states both outcomes: after No, b.wav is missing and the stem still holds the
        // earlier bytes; after Yes, b.wav exists and the stem differs.
        EXPECT_EQ(QFileInfo::exists(path("b.wav")), replaced);
        EXPECT_EQ(bytesOf(path("02 - FM2.wav")) != earlier, replaced);
    }
    // a.wav is left from the first export, while b.wav and the ADPCM file come from the case
    // answered with Yes.
    EXPECT_EQ(writtenFiles(),
              QStringList({"01 - FM1.wav", "02 - FM2.wav", "07 - SSG1.wav", "16 - ADPCM.wav", "a.wav", "b.wav"}));
    EXPECT_TRUE(isSilentWav(path("02 - FM2.wav")));
    EXPECT_TRUE(isAudibleWav(path("01 - FM1.wav")));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ExportTest, CancelInTheSecondPassKeepsOnlyTheFirstFile)
{
    placeNote(0);
    bool grabbed = false;
    QTimer watcher;
    // With an interval of 0 the watcher fires whenever the export processes events, which is the
    // only chance to act on the progress dialog while the export call has not returned.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(top);
            if (!progress || !progress->isVisible()) continue;
            // The picture and the checks are taken once, at the first sight of the dialog, when
            // the mix is being written and the label names no track yet.
            if (!grabbed) {
                grabbed = true;
                EXPECT_TRUE(progress->isModal());
                EXPECT_EQ(progress->labelText(), "Export to WAV");
                EXPECT_FALSE(QImage(gui_test::saveGrab(*progress, "export_progress_dialog")).isNull());
            }
            // Waits for the pass of FM1 and for some progress in it, so the cancel interrupts a
            // file that has been started. The button clicked is the progress dialog's cancel
            // button, its only push button.
            if (progress->labelText() == "Export FM1 to WAV" && progress->value() > 2)
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        }
    });
    watcher.start();
    // A mute unrelated to the split tracks, to see that a cancelled export restores the mute
    // states as a finished one does.
    core().setTrackMuteState(3, true);
    exportWav({0, 1});
    watcher.stop();

    EXPECT_TRUE(grabbed);
    // The mix was complete before the cancel and stays. The interrupted file of FM1 is gone, and
    // that of FM2 was never begun.
    EXPECT_EQ(writtenFiles(), QStringList({"song.wav"}));
    EXPECT_TRUE(isAudibleWav(path("song.wav")));
    EXPECT_TRUE(core().isMute(3));
    EXPECT_FALSE(core().isMute(0));
    EXPECT_EQ(dialogs.unexpected(), 0);  // no message for a cancel
}

TEST_F(ExportTest, TheFm3FileOfAnExpandedSongCarriesItsOperatorTracks)
{
    // The expanded song has 19 tracks, but the dialog still lists the 16 standard ones, so a row
    // is not a song track number. The note on song track 5 must be heard in the file of row 2,
    // FM3, and not in that of row 3, FM4.
    core().changeSongType(0, SongType::FM3CH_EXPANDED);
    window->loadSong();
    placeNote(5);  // FM3-OP4, the carrier whatever the algorithm
    exportWav({2, 3});

    EXPECT_EQ(openedChecked, allTracks());
    EXPECT_EQ(writtenFiles(), QStringList({"03 - FM3.wav", "04 - FM4.wav", "song.wav"}));
    EXPECT_TRUE(isAudibleWav(path("03 - FM3.wav")));
    EXPECT_TRUE(isSilentWav(path("04 - FM4.wav")));
    // Goes over the song's 19 tracks, not the dialog's 16 rows, so an operator track left muted by
    // the export would show.
    for (int track = 0; track < 19; ++track)
        EXPECT_FALSE(core().isMute(track)) << track;
}

TEST_F(ExportTest, AnAdpcmNoteWithoutASampleIsSilentAndOneWithASampleIsHeard)
{
    constexpr int adpcmTrack = 15;
    // The current track decides which kind of instrument the action creates. SetUp() already made
    // FM instrument 00, so this one gets number 1.
    core().setCurrentTrack(adpcmTrack);
    ui().actionNew_Instrument->trigger();  // ADPCM instrument 01, its sample as new: nothing recorded
    // The cast pointer below points into this object, so it has to stay alive until the sample
    // number is read.
    const auto copy = core().getInstrument(1);
    const auto* instrument = dynamic_cast<const InstrumentADPCM*>(copy.get());
    ASSERT_TRUE(instrument);
    placeNote(adpcmTrack);

    exportWav({adpcmTrack}, "empty");
    EXPECT_TRUE(isSilentWav(path("empty.wav")));  // no DC step while the note is on
    EXPECT_TRUE(isSilentWav(path("16 - ADPCM.wav")));

    // The same note with sound in its sample is heard, so the note did play.
    core().storeSampleADPCMRawSample(instrument->getSampleNumber(), std::vector<std::uint8_t>(4096, 0x17));
    // Storing the sample changes the instrument's data; this step assigns it a place in the chip's
    // sample memory, from which the note plays.
    window->assignADPCMSamples();
    // No split tracks this time: "16 - ADPCM.wav" exists from the export above, and writing it
    // again would bring up the question about replacing it.
    answerWavSettings({});
    fileDialogs.answer({path("sound")});
    ui().actionWAV->trigger();
    EXPECT_TRUE(isAudibleWav(path("sound.wav")));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ExportTest, MidiNotesAndProgramChangesArrivingDuringAnExportAreDropped)
{
    // A song without notes: whatever is heard in the file would be the MIDI note.
    ui().actionNew_Instrument->trigger();
    // With two instruments in the list and row 0 selected, a program change to 1 that got through
    // would visibly move the selection.
    ui().instrumentList->setCurrentRow(0);
    ui().actionEdit_Mode->trigger();  // the pattern editor would enter the note
    const int undoCount = window->commandStack().count();
    answerWavSettings({}, [this] {
        PatternEditorPanel* panel = ui().patternEditor->getPanel();
        // The note goes to both the window and the pattern panel. The queued connection keeps the
        // calls waiting until the export processes events. 0x90 is a note-on, here for note 72
        // with velocity 100.
        for (QObject* receiver : {static_cast<QObject*>(window.get()), static_cast<QObject*>(panel)})
            QMetaObject::invokeMethod(receiver, "midiKeyEvent", Qt::QueuedConnection, Q_ARG(uchar, 0x90),
                                      Q_ARG(uchar, 72), Q_ARG(uchar, 100));
        // 0xC0 is a program change, here to program 1.
        QMetaObject::invokeMethod(window.get(), "midiProgramEvent", Qt::QueuedConnection, Q_ARG(uchar, 0xC0),
                                  Q_ARG(uchar, 1));
    });
    fileDialogs.answer({path("with_midi.wav")});
    ui().actionWAV->trigger();

    EXPECT_TRUE(isSilentWav(path("with_midi.wav")));
    EXPECT_EQ(ui().instrumentList->currentRow(), 0);
    EXPECT_EQ(window->commandStack().count(), undoCount);
    // -1 means the step holds no note, so the pattern editor did not enter the MIDI note.
    EXPECT_EQ(core().getStepNoteNumber(0, 0, 0, 0), -1);
    // Afterwards MIDI is taken again.
    window->midiProgramEvent(0xC0, 1);
    // The same program change, now sent directly, does move the selection. This shows that the
    // earlier one was dropped because of the export and not for lack of an effect.
    EXPECT_EQ(ui().instrumentList->currentRow(), 1);
}

// What differs between the two log formats: the menu action, the title field of its settings
// dialog, the extension, the first bytes of the file, and how a title is stored in the tag.
struct LogCase
{
    const char* name;
    QAction* MainWindowForm::*action;
    const char* titleEdit;
    const char* extension;
    const char* magic;
    std::function<QByteArray(const char*)> tagBytes;
};

class LogExportTest : public ExportTest, public ::testing::WithParamInterface<LogCase>
{};

TEST_P(LogExportTest, FilesCarryTheTagOfTheDialogAndTheExtensionIsAskedAbout)
{
    const LogCase& c = GetParam();
    placeNote(0);
    const QString file = path(QString("tune") + c.extension);
    {
        // The old content stands in for an earlier export, so that a refused replacement can be
        // told from a written file.
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old");
    }
    const auto answerSettings = [this, &c] {
        dialogs.answer([&c](QDialog& dialog) {
            dialog.show();
            dialog.findChild<QLineEdit*>(c.titleEdit)->setText("Night Drive");
            pressOk(dialog);
            dialog.hide();
            return dialog.result();
        });
    };
    // The typed name lacks the extension: the dialog did not ask about tune.vgm.
    answerSettings();
    fileDialogs.answer({path("tune")});
    dialogs.answerWith(QMessageBox::No);
    (ui().*c.action)->trigger();
    // The settings and the question, which the export itself has to ask about the name with its
    // extension added.
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].text, QString("tune%1 already exists.\nDo you want to replace it?").arg(c.extension));
    EXPECT_EQ(bytesOf(file), "old");

    answerSettings();
    fileDialogs.answer({path("tune")});
    dialogs.answerWith(QMessageBox::Yes);
    (ui().*c.action)->trigger();
    const QByteArray bytes = bytesOf(file);
    EXPECT_TRUE(bytes.startsWith(c.magic));
    EXPECT_TRUE(bytes.contains(c.tagBytes("Night Drive")));
    // A single entry also proves that no file was written under the typed name without the
    // extension.
    EXPECT_EQ(writtenFiles(), QStringList({QString("tune") + c.extension}));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// The VGM title is looked for as UTF-16 text, the S98 title as plain bytes after its key,
// "title=Night Drive". The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(Formats, LogExportTest,
                         ::testing::Values(LogCase{"Vgm", &MainWindowForm::actionVGM, "titleEnLineEdit", ".vgm", "Vgm ",
                                                   utf16},
                                           LogCase{"S98", &MainWindowForm::actionS98, "titleLineEdit", ".s98", "S98",
                                                   [](const char* text) { return QByteArray("title=") + text; }}),
                         [](const ::testing::TestParamInfo<LogCase>& testInfo) { return testInfo.param.name; });

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReportedAndLeavesTheWorkingDirectory)
{
    // A folder other than the target's, so both the suggested path and the unchanged setting can
    // be recognised below.
    config->setWorkingDirectory("/somewhere/else");
    const QString file = path("missing/folder/song.vgm");
    dialogs.answer([](QDialog& dialog) {
        dialog.show();
        pressOk(dialog);
        dialog.hide();
        return dialog.result();
    });
    fileDialogs.answer({file});
    dialogs.answerWith(QMessageBox::Ok);
    ui().actionVGM->trigger();

    EXPECT_EQ(fileDialogs.calls().back().dir, "/somewhere/else/Untitled.vgm");
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_TRUE(dialogs.seen()[1].text.startsWith(QString("Failed to export to %1.\n").arg(file)));
    // The message must be longer than its first line, so a reason follows the file name.
    EXPECT_GT(dialogs.seen()[1].text.size(), QString("Failed to export to %1.\n").arg(file).size());
    EXPECT_EQ(config->getWorkingDirectory(), "/somewhere/else");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(core().isPlaySong());
}
