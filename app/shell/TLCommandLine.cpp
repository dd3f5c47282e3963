/*
 * Parses a launch's arguments once, in the constructor, and keeps the outcome in the parser and
 * m_valid for the queries to read. answerOnConsole does this with a temporary object built from
 * raw argv and never consults m_valid, so options unknown at that stage pass without complaint. On
 * an object built for the launch itself, reportUsageError belongs before isNewInstance and files,
 * since neither of them looks at m_valid.
 */
#include "app/shell/TLCommandLine.h"

#include "app/shell/TLApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
const QString kHelpOption = QStringLiteral("help");
const QString kVersionOption = QStringLiteral("version");
const QString kNewInstanceOption = QStringLiteral("new-instance");

void print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }
}  // namespace

TLCommandLine::TLCommandLine(const QStringList& arguments)
{
    m_parser.setApplicationDescription(TLApplication::kSummary);
    // Without this mode "-version" would be read as a cluster of the short options v, e, r and so
    // on.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOptions({
        {{QStringLiteral("h"), kHelpOption}, QStringLiteral("Shows this help and ends.")},
        {{QStringLiteral("v"), kVersionOption}, QStringLiteral("Shows the version and ends.")},
        {kNewInstanceOption, QStringLiteral("Starts a window of its own, even when Tavlora already runs on this display.")},
    });
    m_parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Documents, pictures or preset files to open."),
                                   QStringLiteral("[files...]"));
    // parse() only reports failure, where process() would end the program by itself; the caller
    // decides through reportUsageError.
    m_valid = m_parser.parse(arguments);
}

std::optional<int> TLCommandLine::answerOnConsole(int& argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));
    const TLCommandLine commandLine(arguments);
    // Tested before the version, so "--version --help" prints the usage.
    if (commandLine.m_parser.isSet(kHelpOption)) {
        const QCoreApplication console(argc, argv);
        print(stdout, commandLine.m_parser.helpText());
        return 0;
    }
    if (commandLine.m_parser.isSet(kVersionOption)) {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}

std::optional<int> TLCommandLine::reportUsageError() const
{
    if (m_valid) return std::nullopt;
    print(stderr, m_parser.errorText() + QStringLiteral("\n\n") + m_parser.helpText());
    return kUsageErrorStatus;
}

bool TLCommandLine::isNewInstance() const { return m_parser.isSet(kNewInstanceOption); }

QStringList TLCommandLine::files() const
{
    QStringList files;
    for (const QString& argument : m_parser.positionalArguments()) {
        if (!argument.isEmpty()) files.append(QFileInfo(argument).absoluteFilePath());
    }
    return files;
}
