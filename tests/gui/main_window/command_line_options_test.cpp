#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "gui/main_window/command_line_options.hpp"
#include "gui/main_window/module_window_fixture.hpp"

namespace
{

QStringList programArguments(const QStringList& arguments) { return QStringList{"halvorquintet"} + arguments; }
}  // namespace

TEST(CommandLineOptionsTest, NamesTheModuleOrEndsTheProgram)
{
    struct Case
    {
        QStringList arguments;
        bool endsProgram;
        int exitCode;
        QString modulePath;
    };
    const int usageError = CommandLineOptions::usageErrorExitCode;
    const Case cases[] = {
        {{}, false, 0, ""},
        {{"tune.hqm"}, false, 0, "tune.hqm"},
        {{"first.hqm", "last.hqm"}, false, 0, "last.hqm"},  // only the last one counts
        {{"--", "-x.hqm"}, false, 0, "-x.hqm"},
        {{"./-x.hqm"}, false, 0, "./-x.hqm"},
        {{"--", "--help"}, false, 0, "--help"},  // after "--" nothing is an option
        {{"--help"}, true, 0, ""},
        {{"-h"}, true, 0, ""},
        {{"--version"}, true, 0, ""},
        {{"-v"}, true, 0, ""},
        {{"--bogus"}, true, usageError, ""},
        {{"tune.hqm", "--bogus"}, true, usageError, ""},
        {{"-x.hqm"}, true, usageError, ""},  // short options, one of them unknown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineOptions options(programArguments(c.arguments));
        EXPECT_EQ(options.endsProgram(), c.endsProgram);
        EXPECT_EQ(options.exitCode(), c.exitCode);
        EXPECT_EQ(options.modulePath(), c.modulePath);
    }
}

// The program itself, as a user runs it from a terminal: each of these ends by itself,
// before any window or box, with its answer on the right stream and no settings written.
TEST(CommandLineProgramTest, OptionsAnswerOnTheirStreamAndEndWithoutAWindow)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString standardOutput;  // a regular expression for the whole stream
        QString standardError;
    };
    const QString usage = "Usage: \\S*halvorquintet \\[options\\] \\[module\\]\\n(.*\\n)*"
                          ".*-h, --help.*\\n.*-v, --version.*\\n(.*\\n)*.*module.*\\n";
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"--version"}, 0, "HalvorQuintet " HQ_PROGRAM_VERSION "\\n", ""},
        {{"--bogus"},
         CommandLineOptions::usageErrorExitCode,
         "",
         "halvorquintet: Unknown option 'bogus'\\.\\n" + usage},
        {{"-x.hqm"}, CommandLineOptions::usageErrorExitCode, "", "halvorquintet: Unknown options: .*\\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(folder, home.filePath(folder));
        // Had it opened its window, it would find no sound server to join.
        environment.insert("JACK_DEFAULT_SERVER", "hq-command-line-test-no-server");
        environment.insert("JACK_NO_START_SERVER", "1");
        environment.insert("PULSE_SERVER", "unix:" + home.filePath("no-pulse-server"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(HQ_PROGRAM_PATH, c.arguments);
        ASSERT_TRUE(program.waitForStarted(60000)) << program.errorString().toStdString();
        // Only a window or a box keeps the program running: the time is a generous bound
        // for a start on a loaded machine, no goal.
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program is still running: it opened a window or a box";
            continue;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode);
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(QRegularExpression("\\A(?:" + c.standardOutput + ")\\z").match(output).hasMatch())
            << "standard output:\n"
            << output.toStdString();
        // The toolkit may warn on standard error; the answer's own text must not be there
        // when it belongs on standard output.
        if (c.standardError.isEmpty())
            EXPECT_FALSE(error.contains("Usage:") || error.contains("HalvorQuintet ")) << "standard error:\n"
                                                                                       << error.toStdString();
        else
            EXPECT_TRUE(QRegularExpression("\\A(?:" + c.standardError + ")\\z").match(error).hasMatch())
                << "standard error:\n"
                << error.toStdString();
        EXPECT_FALSE(QDir(home.filePath("XDG_CONFIG_HOME/HalvorQuintet")).exists()) << "settings were written";
    }
}

using CommandLineModuleTest = ModuleWindowTest;

// A module whose name starts with "-" opens when it is named after "--" or by "./".
TEST_F(CommandLineModuleTest, ModuleNamedLikeAnOptionOpensAfterTheEndOfOptionsOrByItsFolder)
{
    open().core()->setModuleTitle("Dashed");
    saveAs("-x.hqm");
    ASSERT_TRUE(QFile::exists(path("-x.hqm")));
    const QString startFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(files.path()));
    for (const QStringList& arguments : {QStringList{"--", "-x.hqm"}, QStringList{"./-x.hqm"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CommandLineOptions options(programArguments(arguments));
        ASSERT_FALSE(options.endsProgram());
        open(false, options.modulePath());
        EXPECT_EQ(shownTitle(), "-x.hqm [#0 Untitled] - HalvorQuintet");
        EXPECT_EQ(window->core()->getModuleTitle(), "Dashed");
    }
    QDir::setCurrent(startFolder);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
