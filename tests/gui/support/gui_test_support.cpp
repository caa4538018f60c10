/*
 * Lets GUI tests run without a user and compare what was drawn. Scripted answers are queued in
 * advance and taken in order, one for each dialog or file request, while the requests are recorded
 * for the test to inspect. Pictures come either from a fresh rendering of a widget or from the
 * pixels already in its window. Tests can also be repeated in a child process at another scale
 * factor, with environment variables carrying the ratio to it.
 */
#include "gui/support/gui_test_support.hpp"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>

namespace gui_test
{
// Gives null until the popup's window also has the focus, so a menu that is open but can't yet
// receive keys doesn't count as shown.
QMenu* shownPopupMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->windowHandle() || QGuiApplication::focusWindow() != menu->windowHandle()) return nullptr;
    return menu;
}

void ScriptedDialogs::answerWith(int result)
{
    answer([result](QDialog&) { return result; });
}

// Compares only the openings, so details that follow them in a message don't matter.
bool isSoundSetUpBox(const SeenDialog& dialog)
{
    static const char* const openings[] = {
        "Could not open the audio stream.",
        "Could not set the sample rate of the audio stream",
        "The audio stream has stopped.",
        "Could not initialize MIDI input.",
        "Could not load the library of the real chip.",
    };
    return std::any_of(std::begin(openings), std::end(openings),
                       [&dialog](const char* opening) { return dialog.text.startsWith(opening); });
}

namespace
{
/// What Escape gives: the box's Escape button, or a rejection.
int escape(QDialog& dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        QAbstractButton* button = box->escapeButton();
        // A message box reports a standard button rather than a dialog code, and NoButton when it
        // has no escape button.
        return button ? box->standardButton(button) : QMessageBox::NoButton;
    }
    return QDialog::Rejected;
}
}  // namespace

// A dialog that passesOver accepts is recorded apart and escaped without using up an answer. Any
// other takes the next answer, or is escaped and counted as unexpected when none is left.
int ScriptedDialogs::run(QDialog& dialog)
{
    SeenDialog seen{dialog.metaObject()->className(), dialog.windowTitle(), {}, {}, {}};
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.detailedText = box->detailedText();
    }
    if (passesOver && passesOver(seen)) {
        passedOver_.push_back(seen);
        return escape(dialog);
    }
    // Recorded before the answer runs, so a dialog opened by that answer comes later in the list.
    seen_.push_back(seen);
    if (answers.empty()) {
        ++unexpected_;
        return escape(dialog);
    }
    // Taken off the queue before it is called, because the answer may itself open a dialog that
    // needs the next one.
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer(dialog);
}

// Only shortens the lists: with five dialogs seen and a mark at two, the last three go, while a
// mark beyond the end changes nothing. Queued answers stay as they are.
void ScriptedDialogs::rewind(const Mark& to)
{
    if (to.seen < seen_.size()) seen_.resize(to.seen);
    if (to.passedOver < passedOver_.size()) passedOver_.resize(to.passedOver);
    unexpected_ = to.unexpected;
}

void ScriptedFileDialogs::answer(QStringList paths, QString selectedFilter)
{
    answers.emplace_back(std::move(paths), std::move(selectedFilter));
}

QStringList ScriptedFileDialogs::next(const char* kind, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter)
{
    calls_.push_back({kind, caption, dir, filter});
    // With no answer left the request looks cancelled to the caller, but it is still in the
    // recorded calls.
    if (answers.empty()) return {};
    auto [paths, chosenFilter] = std::move(answers.front());
    answers.pop_front();
    // An answer without a filter leaves the caller's own choice in place.
    if (selectedFilter && !chosenFilter.isEmpty()) *selectedFilter = chosenFilter;
    return paths;
}

QString ScriptedFileDialogs::getOpenFileName(QWidget*, const QString& caption, const QString& dir,
                                             const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    const QStringList paths = next("open", caption, dir, filter, selectedFilter);
    // Only the first path of an answer is used; an empty list gives a null string, as a cancelled
    // dialog does.
    return paths.isEmpty() ? QString() : paths.front();
}

QStringList ScriptedFileDialogs::getOpenFileNames(QWidget*, const QString& caption, const QString& dir,
                                                  const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    return next("openMany", caption, dir, filter, selectedFilter);
}

QString ScriptedFileDialogs::getSaveFileName(QWidget*, const QString& caption, const QString& dir,
                                             const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    const QStringList paths = next("save", caption, dir, filter, selectedFilter);
    return paths.isEmpty() ? QString() : paths.front();
}

QString ScriptedFileDialogs::getExistingDirectory(QWidget*, const QString& caption, const QString& dir,
                                                  QFileDialog::Options)
{
    const QStringList paths = next("directory", caption, dir, {}, nullptr);
    return paths.isEmpty() ? QString() : paths.front();
}

QString grabFolder()
{
    // The environment variable wins over the folder of the same name fixed at build time.
    const QString chosen = qEnvironmentVariable("HQ_GRAB_DIR");
    const QString folder = chosen.isEmpty() ? QStringLiteral(HQ_GRAB_DIR) : chosen;
    QDir().mkpath(folder);
    return folder;
}

// A failed grab or save fails the test but still returns the path, so the result doesn't prove
// that the file exists. The same name overwrites the earlier picture.
QString saveGrab(QWidget& widget, const QString& name)
{
    const QString path = grabFolder() + "/" + name + ".png";
    const QPixmap image = widget.grab();
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
}

// Reads the pixels the window last painted, where grab() would paint anew, so stale or missing
// repaints show up.
QImage onScreen(const QWidget& widget)
{
    const QWidget* window = widget.window();
    const auto* screen =
        window->backingStore() ? dynamic_cast<const QImage*>(window->backingStore()->paintDevice()) : nullptr;
    if (!screen) {
        ADD_FAILURE() << "the window's backing store is no image";
        return {};
    }
    const qreal r = screen->devicePixelRatio();
    // The image is measured in device pixels: at ratio 1.5 a widget at (10, 20) sized 100 by 40 is
    // read from (15, 30) at 150 by 60.
    const QRect area(widget.mapTo(window, QPoint(0, 0)) * r, widget.size() * r);
    return screen->copy(area).convertToFormat(QImage::Format_RGB32);
}

qreal expectedRatio()
{
    const QByteArray ratio = qgetenv("HQ_EXPECTED_RATIO");
    return ratio.isEmpty() ? 1.0 : ratio.toDouble();
}

QString ratioGrabName(const QString& name)
{
    const qreal ratio = expectedRatio();
    // At ratio 1.5 the name "menu" becomes "menu_scale1.5", so runs at different ratios don't
    // overwrite each other's pictures.
    return ratio == 1.0 ? name : QString("%1_scale%2").arg(name).arg(ratio);
}

// Needs a new process because Qt reads the scale factor when the application starts.
void runAtRatio(const char* ratio, const QString& filter, int count)
{
    // The child has this variable set, so a filter that matches the calling test can't start
    // children without end.
    if (!qEnvironmentVariableIsEmpty("HQ_EXPECTED_RATIO")) GTEST_SKIP() << "already the child run";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", ratio);
    environment.insert("HQ_EXPECTED_RATIO", ratio);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    const QString tests = count == 1 ? "1 test" : QString("%1 tests").arg(count);
    // The count is checked because a filter that matches nothing also exits with 0. All tests must
    // pass or all be skipped; one of each with a count of 2 fails.
    EXPECT_TRUE(output.contains("[  PASSED  ] " + tests) || output.contains("[  SKIPPED ] " + tests))
        << output.toStdString();
}
}  // namespace gui_test
