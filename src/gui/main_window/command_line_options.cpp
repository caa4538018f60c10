/*
 * Turns the argument list into either a module path to open or a ready answer with an exit code.
 * The constructor decides this once, in a fixed order: a parse error first, then help, then
 * version, and the module last, so the first match ends the reading. Nothing is printed until
 * printAnswer() is called.
 */
#include "gui/main_window/command_line_options.hpp"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include "gui/main_window/program_version.hpp"
#include "io/version.hpp"

CommandLineOptions::CommandLineOptions(const QStringList& arguments)
{
    // QCommandLineParser::process() would end the process itself with exit(), past the
    // destructors of main; parse() leaves the ending to the caller.
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Editor and player of music for the YM2608 (OPNA) sound chip."));
    const QCommandLineOption helpOption({"h", "help"}, tr("Displays this help and exits."));
    const QCommandLineOption versionOption({"v", "version"}, tr("Displays the name and version and exits."));
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    parser.addPositionalArgument("module", tr("The module file (.hqm) to open. Only the last one is used."),
                                 "[module]");
    if (!parser.parse(arguments)) {
        // An empty list has no first argument to read, so the name stays empty then.
        const QString program = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
        endsProgram_ = true;
        exitCode_ = usageErrorExitCode;
        answersOnStandardError = true;
        answer = program + ": " + parser.errorText() + "\n" + parser.helpText();
        return;
    }
    if (parser.isSet(helpOption)) {
        endsProgram_ = true;
        answer = parser.helpText();
        return;
    }
    if (parser.isSet(versionOption)) {
        endsProgram_ = true;
        answer = "HalvorQuintet " +
                 QString::fromStdString(Version::toString(program_version::majorNumber, program_version::minorNumber,
                                                          program_version::revisionNumber)) +
                 "\n";
        return;
    }
    const QStringList modules = parser.positionalArguments();
    // With "a.hqm b.hqm" the path becomes b.hqm; without a positional argument it stays empty.
    if (!modules.isEmpty()) modulePath_ = modules.last();
}

void CommandLineOptions::printAnswer() const
{
    std::FILE* stream = answersOnStandardError ? stderr : stdout;
    std::fputs(answer.toLocal8Bit().constData(), stream);
    // Empties the stdio buffer at once, so the output does not depend on how the process ends.
    std::fflush(stream);
}
