/*
 * Both generators open the archive, read one picture entry into memory, decode it at a size chosen
 * from its header, and write it as PNG. Each step returns either its value or a message, and the
 * first message ends the run and goes back to the caller. The sizing callbacks handed to the
 * decoder decide how large the output becomes.
 */
#include "quicklook/TavloraLookGenerator.h"

#include "quicklook/TavloraLookFileFormat.h"
#include "quicklook/TavloraLookPicture.h"

#include <QImageWriter>
#include <QSaveFile>

#include <cmath>

namespace {

// The archive is searched for an entry whose path contains this text, so the folder may also lie
// below another one.
QString previewsPath(const QString& filename)
{
    return tavloralook::kPreviewsFolder + QLatin1Char('/') + filename;
}

// The picture as an 8-bit PNG at the path, replacing what is there only once it is whole.
std::optional<QString> writePicture(const QImage& picture, const QString& outputPath)
{
    // Pictures with more than 8 bits per channel are reduced here; the alpha channel is kept only
    // where the picture has one.
    const QImage image = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1: %2").arg(outputPath, file.errorString());
    QImageWriter writer(&file, "png");
    // Returning before the commit discards what was written so far and leaves an existing output
    // file as it was.
    if (!writer.write(image)) return QStringLiteral("cannot encode %1: %2").arg(outputPath, writer.errorString());
    if (!file.commit()) return QStringLiteral("cannot write %1: %2").arg(outputPath, file.errorString());
    return std::nullopt;
}

// The preview's output: its own size, or within the maximum, and never above the pixel budget.
QSize previewOutputSize(const QSize& picture, int maximumSize)
{
    // Without a maximum the picture's own size is the bound, which gives a scale of 1.
    const QSize most = maximumSize > 0 ? QSize(maximumSize, maximumSize) : picture;
    QSizeF size = GetSizeForImage(picture, most.width(), most.height(), 0, 0);
    const double pixels = size.width() * size.height();
    // The root spreads the reduction over both sides: 8192 x 8192 is four times the budget, so
    // each side is halved to 4096.
    if (pixels > double(kTavloraLookPreviewPixelBudget)) size *= std::sqrt(double(kTavloraLookPreviewPixelBudget) / pixels);
    return wholePixelSizeWithin(size, most);
}

}  // namespace

std::optional<QString> GenerateThumbnailForURL(const QString& archivePath, int maximumSize, const QString& outputPath)
{
    auto archive = TavloraLookArchive::openAtPath(archivePath);
    if (!archive) return archive.error();
    const auto entry = archive.value()->UnzipFileWithinArchive(previewsPath(tavloralook::kThumbnailFilename), kTavloraLookThumbnailEntryLimit);
    if (!entry) return entry.error();
    const QSize most(maximumSize, maximumSize);
    const auto picture = CGImageCreatePNGWithURL(entry.value().bytes, [&](const QSize& size) {
        constexpr double minimum = kTavloraLookMinimumThumbnailSide;
        // Growing to the minimum can overshoot the maximum, so the bound is applied again: with a
        // maximum of 256, a 400 x 5 picture grows to 800 x 10 and ends as 256 x 10.
        return wholePixelSizeWithin(GetSizeForImage(size, most.width(), most.height(), minimum, minimum), most);
    });
    if (!picture) return picture.error();
    return writePicture(picture.value(), outputPath);
}

std::optional<QString> GeneratePreviewForURL(const QString& archivePath, int maximumSize, const QString& outputPath)
{
    auto archive = TavloraLookArchive::openAtPath(archivePath);
    if (!archive) return archive.error();
    const auto entry = GetPreviewFileFromDocument(*archive.value());
    if (!entry) return entry.error();
    const auto picture = CGImageCreatePreview(entry.value(), [&](const QSize& size) { return previewOutputSize(size, maximumSize); });
    if (!picture) return picture.error();
    return writePicture(picture.value(), outputPath);
}

TavloraLookResult<TavloraLookEntry> GetPreviewFileFromDocument(TavloraLookArchive& archive)
{
    std::optional<QString> firstError;
    for (const QString& extension : tavloralook::supportedPreviewFileExtensions()) {
        auto entry = archive.UnzipFileWithinArchive(previewsPath(tavloralook::kPreviewBaseFilename + QLatin1Char('.') + extension), kTavloraLookPreviewEntryLimit);
        // Any failure moves on to the next extension, not just a missing entry: a damaged PNG
        // preview still lets a TIFF one be used.
        if (entry) return entry;
        if (!firstError) firstError = entry.error();
    }
    // The message is that of the preferred extension. It is set here because the extension list is
    // not empty and every failed pass leaves one.
    return TavloraLookResult<TavloraLookEntry>::failure(*firstError);
}
