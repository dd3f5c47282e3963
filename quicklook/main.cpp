// tavlora-thumbnailer: the file manager's thumbnailer of zipped documents, and the preview of
// one for any tool that asks. It needs no display, writes no temporary file and reads nothing
// outside its input.

#include "quicklook/TavloraLookFileFormat.h"
#include "quicklook/TavloraLookGenerator.h"
#include "quicklook/TavloraLookPicture.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QUrl>

#include <cstdio>
#include <new>
#include <optional>

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitNothingWritten = 2;

void printError(const QString& message)
{
    std::fprintf(stderr, "tavlora-thumbnailer: %s\n", qUtf8Printable(message));
}

// A local path, or a file URI as the file manager passes it.
std::optional<QString> localPath(const QString& argument)
{
    if (!argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return argument;
    const QUrl url(argument);
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    return url.toLocalFile();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the thumbnail, or with --preview the preview, of a zipped Tavlora document (%1) as a PNG file.")
                                         .arg(tavloralook::TLFileFormatTavloraFileZipMIMEType));
    const QCommandLineOption sizeOption(QStringList{QStringLiteral("s"), QStringLiteral("size")},
                                        QStringLiteral("The most pixels on each side (the thumbnail needs it; the preview is at its own size without it)."),
                                        QStringLiteral("SIZE"));
    const QCommandLineOption previewOption(QStringLiteral("preview"), QStringLiteral("Write the full preview instead of the thumbnail."));
    parser.addOption(sizeOption);
    parser.addOption(previewOption);
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The document: a path or a file:// URI."));
    parser.addPositionalArgument(QStringLiteral("OUTPUT"), QStringLiteral("The PNG file to write."));

    const auto usage = [&](const QString& problem) {
        printError(problem);
        std::fputs(qUtf8Printable(parser.helpText()), stderr);
        return kExitUsage;
    };
    if (!parser.parse(QCoreApplication::arguments())) return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    const bool preview = parser.isSet(previewOption);
    int size = 0;
    if (parser.isSet(sizeOption)) {
        bool ok = false;
        size = parser.value(sizeOption).toInt(&ok);
        if (!ok || size < 1 || size > kTavloraLookMaximumSide) return usage(QStringLiteral("SIZE must be a whole number from 1 to %1").arg(kTavloraLookMaximumSide));
    } else if (!preview) {
        return usage(QStringLiteral("the thumbnail needs -s SIZE"));
    }
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2) return usage(QStringLiteral("INPUT and OUTPUT are needed, and nothing else"));
    const std::optional<QString> input = localPath(arguments[0]);
    if (!input) {
        printError(QStringLiteral("%1 is no local file").arg(arguments[0]));
        return kExitNothingWritten;
    }

    // The thumbnail is a PNG, which Qt decodes and encodes itself: looking for no image plugin
    // spares the process loading every codec library installed, most of its start-up.
    if (!preview) QCoreApplication::setLibraryPaths({});
    std::optional<QString> error;
    try {
        error = preview ? GeneratePreviewForURL(*input, size, arguments[1]) : GenerateThumbnailForURL(*input, size, arguments[1]);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("out of memory");
    }
    if (error) {
        printError(*error);
        return kExitNothingWritten;
    }
    return 0;
}
