#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

/// The program's command line: the options --help and --version, and the module to open.
/// An argument that starts with "-" is an option, never a module: a module whose name
/// starts with "-" is given as "./-name" or after "--".
class CommandLineOptions
{
    Q_DECLARE_TR_FUNCTIONS(CommandLineOptions)

public:
    /// What the program returns after an option it does not know, as command-line tools do.
    static constexpr int usageErrorExitCode = 2;

    /// Reads `arguments` as QCoreApplication::arguments() gives them: the program first,
    /// the toolkit's own options (-platform, -style, ...) already taken out.
    explicit CommandLineOptions(const QStringList& arguments);

    /// Whether the program ends before it opens its window: after --help or --version,
    /// or after an option it does not know.
    bool endsProgram() const { return endsProgram_; }
    /// The exit code then: 0 after --help and --version, usageErrorExitCode otherwise.
    int exitCode() const { return exitCode_; }
    /// The module to open: the last argument that is no option, or empty for a new module.
    const QString& modulePath() const { return modulePath_; }
    /// Writes what the program answers before it ends: the usage or the name and version
    /// on standard output, or a line naming the wrong option and the usage on standard error.
    void printAnswer() const;

private:
    bool endsProgram_ = false;
    int exitCode_ = 0;
    QString modulePath_;
    QString answer;
    bool answersOnStandardError = false;
};
