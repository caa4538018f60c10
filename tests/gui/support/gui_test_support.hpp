#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>
#include "gui/seams/clipboard_notifier.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/seams/file_dialog_seam.hpp"

class QMenu;
class QWidget;

namespace gui_test
{
/// A clipboard that is a plain string; installed for its lifetime.
class FakeClipboard : public ClipboardSeam
{
public:
    FakeClipboard() { ClipboardSeam::install(this); }
    ~FakeClipboard() override { ClipboardSeam::install(nullptr); }
    QString text() const override { return text_; }
    void setText(const QString& text) override
    {
        text_ = text;
        emit ClipboardNotifier::instance().changed();
    }

private:
    QString text_;
};

/// What a scripted runner saw of one dialog it was handed.
struct SeenDialog
{
    QString className;  ///< metaObject()->className()
    QString title;
    QString text;  ///< a message box's text, else empty
    QString informativeText;
    QString detailedText;
};

/// A box the window shows of its own accord about the machine's sound set-up: the audio
/// stream could not open, ran at another rate or stopped, the MIDI input or a real chip's
/// library could not be used. A loaded machine's sound server brings one at any moment:
/// late in a slow start-up, or in the middle of what a test does.
bool isSoundSetUpBox(const SeenDialog& dialog);

/// Answers modal dialogs without a person: each dialog handed to it goes to the next
/// scripted answer (a function that may look at and change the dialog and returns the
/// exec() result). With no answer left it rejects (or presses Escape's button) and
/// records the dialog as unexpected. Installed for its lifetime.
class ScriptedDialogs : public DialogSeam
{
public:
    using Answer = std::function<int(QDialog&)>;
    using Filter = std::function<bool(const SeenDialog&)>;
    /// Where the records stand, to go back to.
    struct Mark
    {
        std::size_t seen = 0;
        int unexpected = 0;
        std::size_t passedOver = 0;
    };
    ScriptedDialogs() { DialogSeam::install(this); }
    ~ScriptedDialogs() override { DialogSeam::install(nullptr); }

    void answer(Answer answer) { answers.push_back(std::move(answer)); }
    /// Answers the next dialog with a fixed result (a QMessageBox::StandardButton or a
    /// QDialog::DialogCode).
    void answerWith(int result);
    int run(QDialog& dialog) override;

    /// Dialogs for which `isNotTheTests` holds (isSoundSetUpBox, say) are not the test's
    /// own: each is answered with its Escape button, takes no scripted answer and is kept
    /// in passedOver() instead of seen(), so that a test counts only the boxes of what it
    /// does. An empty filter (the default) passes over nothing.
    void passOver(Filter isNotTheTests) { passesOver = std::move(isNotTheTests); }

    const std::vector<SeenDialog>& seen() const { return seen_; }
    int unexpected() const { return unexpected_; }
    const std::vector<SeenDialog>& passedOver() const { return passedOver_; }
    Mark mark() const { return {seen_.size(), unexpected_, passedOver_.size()}; }
    /// Forgets what was seen and passed over since the mark: for a fixture that tries a
    /// start-up again.
    void rewind(const Mark& to);
    std::size_t pending() const { return answers.size(); }

private:
    std::deque<Answer> answers;
    std::vector<SeenDialog> seen_;
    std::vector<SeenDialog> passedOver_;
    int unexpected_ = 0;
    Filter passesOver;
};

/// Answers file dialogs with prepared paths, in order; records every call's caption,
/// folder and filter. With nothing prepared the user "cancels".
class ScriptedFileDialogs : public FileDialogSeam
{
public:
    struct Call
    {
        QString kind;  ///< "open", "openMany", "save" or "directory"
        QString caption;
        QString dir;
        QString filter;
    };
    ScriptedFileDialogs() { FileDialogSeam::install(this); }
    ~ScriptedFileDialogs() override { FileDialogSeam::install(nullptr); }

    /// The next answer: one path (or several for getOpenFileNames); an empty list cancels.
    /// selectedFilter, when not empty, is written to the caller's selected filter.
    void answer(QStringList paths, QString selectedFilter = {});

    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                            QString* selectedFilter, QFileDialog::Options options) override;
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter, QFileDialog::Options options) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                            QString* selectedFilter, QFileDialog::Options options) override;
    QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                 QFileDialog::Options options) override;

    const std::vector<Call>& calls() const { return calls_; }

private:
    QStringList next(const char* kind, const QString& caption, const QString& dir, const QString& filter,
                     QString* selectedFilter);
    std::deque<std::pair<QStringList, QString>> answers;
    std::vector<Call> calls_;
};

/// The folder where GUI tests save their grabs (made on demand): $HQ_GRAB_DIR when set,
/// else grabs/ under the build tree.
QString grabFolder();
/// Grabs the widget (QWidget::grab) to <grabFolder>/<name>.png and returns the image's
/// path; fails the current test when the file cannot be written.
QString saveGrab(QWidget& widget, const QString& name);
/// The widget's pixels as they are on screen now (its window's backing store), in
/// Format_RGB32; unlike a grab, nothing is painted anew for it.
QImage onScreen(const QWidget& widget);

/// The menu that a modal exec() shows, once the window system has made it the active
/// window; null until then. A click or close before that leaves the closed menu as the
/// application's active window, and every later setFocus in the window under it fails.
QMenu* shownPopupMenu();

/// The device-pixel ratio a child run started by runAtRatio is for; 1 in a plain run.
qreal expectedRatio();
/// A grab name for the ratio of this run: "<name>_scale<ratio>" in a child run.
QString ratioGrabName(const QString& name);
/// Runs the tests that `filter` selects once more, in a child run of this test program
/// on a screen of device-pixel ratio `ratio` (QT_SCALE_FACTOR), and expects `count`
/// tests to pass there (or all of them to be skipped, as without a sound server). In a
/// child run it only skips the calling test.
void runAtRatio(const char* ratio, const QString& filter, int count);
}  // namespace gui_test
