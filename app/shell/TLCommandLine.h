#pragma once
// What the command line asks of a launch: the files to open, whether to start an instance of its
// own, or only the usage or the version. Options are long words ("--version"; "-version" reads the
// same), "--" ends them, so a file whose name starts with "-" can still be named.
//
// It is read twice. Before the application object exists, only --help and --version are looked
// for: they are answered on the console and need no display. The application object then takes
// Qt's own options (-platform, -display, -style...), and what remains is read again: an option
// that is still unknown ends the launch with the usage on standard error.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

class TLCommandLine {
public:
    // The exit status of a launch refused for its command line.
    static constexpr int kUsageErrorStatus = 2;

    // The arguments with the program first, as the application object lists them.
    explicit TLCommandLine(const QStringList& arguments);

    // With --help or --version, prints the usage or the version to standard output and answers
    // the exit status 0; otherwise answers nothing and prints nothing. Needs no application
    // object: one for the console is made only to name the program in the usage.
    static std::optional<int> answerOnConsole(int& argc, char** argv);
    // With an unknown option or a value given to an option that takes none, prints what is wrong
    // and the usage to standard error and answers kUsageErrorStatus; otherwise answers nothing.
    std::optional<int> reportUsageError() const;

    bool isNewInstance() const;
    // The files named, absolute (relative ones taken from the current folder); empty arguments
    // are left out.
    QStringList files() const;

private:
    QCommandLineParser m_parser;
    bool m_valid = false;
};
