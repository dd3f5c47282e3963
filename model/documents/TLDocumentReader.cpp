/*
 * Turns a package folder into a picture in stages: the JSON is read and checked first, and only a
 * dictionary with usable sides reaches the factory that makes the picture. Errors leave through
 * one optional pointer, and each new error is laid over what that pointer already holds, so an
 * earlier one survives as the underlying error. A picture and an error can come back together, so
 * a caller has to look at both.
 */
#include "model/documents/TLDocumentReader.h"

#include "model/documents/TLDocumentPathfinder.h"
#include "model/documents/TLFileFormat.h"
#include "model/documents/TLPackageImage.h"
#include "model/documents/TLSaveLeftovers.h"
#include "util/TLRegularFileCopy.h"
#include "model/documents/TLVideoDirectory.h"
#include "model/documents/TLVideoFileOperation.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/storage/TavPackageLayout.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace {

void report(std::optional<TavError>* pointer, const std::optional<TavError>& error)
{
    if (pointer) *pointer = tlerror::attachUnderlyingError(error, *pointer);
}

// A positive whole number, as the picture's sides must be.
bool isPositiveSide(const QVariant& value)
{
    bool ok = false;
    const double side = value.toDouble(&ok);
    // QVariant would also turn the string "800" into 800 and true into 1, so both types are
    // refused explicitly. A missing key leaves ok false, 0 fails the lower bound, and 640.5
    // differs from its floor 640.
    return ok && value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Bool && std::isfinite(side) && side >= 1 && side == std::floor(side);
}

}  // namespace

std::shared_ptr<TLDocumentReader> TLDocumentReader::createWithImageFactory(ImageFactory factory)
{
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    return std::shared_ptr<TLDocumentReader>(new TLDocumentReader(std::move(factory)));
}

TLDocumentReader::Parsed TLDocumentReader::parseDocumentData(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) return {std::nullopt, TavError{TavError::kCocoaDomain, 3840, parseError.errorString()}};
    const TavError corrupted = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorCorrupted);
    // An array such as [1, 2] parses without a syntax error, so the top level needs its own check.
    if (!document.isObject()) return {std::nullopt, corrupted};
    QVariantMap dictionary = document.object().toVariantMap();
    if (!isPositiveSide(dictionary.value(QStringLiteral("width"))) || !isPositiveSide(dictionary.value(QStringLiteral("height")))) return {std::nullopt, corrupted};
    return {std::move(dictionary), std::nullopt};
}

std::shared_ptr<TLPackageImage> TLDocumentReader::createImage(const QVariantMap& dictionary, const TLPackageSource& source, std::optional<TavError>* error) const
{
    // The factory takes its error by reference, while the caller may pass a null pointer, so a
    // local one collects what went wrong before it is handed on.
    std::optional<TavError> reported;
    // Layer after layer of the same size: each reuses the memory of the one before.
    const TavLayerFile::ReadingSession session;
    std::shared_ptr<TLPackageImage> image = m_factory(dictionary, source, reported);
    // The picture's own load error goes on top and the factory's becomes its cause; the picture is
    // still returned.
    if (image && image->error()) reported = tlerror::attachUnderlyingError(image->error(), reported);
    report(error, reported);
    return image;
}

std::shared_ptr<TLPackageImage> TLDocumentReader::readTavImageError(const QString& package, std::optional<TavError>* error) const
{
    TLSaveLeftovers::removeStaleLeftoversBesideItemAtPath(package);
    const QString path = package + QLatin1Char('/') + TavPackageLayout::dataFolder + QLatin1Char('/') + TavPackageLayout::dataFile;
    const TavFileWrapper::ReadResult read = TavFileWrapper::createWithPath(path);
    if (!read.wrapper || !read.wrapper->isRegularFile()) {
        // An item that is not a regular file may come without a read error, so a cause is made
        // here for the missing-file error to carry.
        const std::optional<TavError> cause = read.error ? read.error : TavError{TavError::kCocoaDomain, 256, QStringLiteral("Not a regular file: ") + path};
        report(error, tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorMissingDataFile), cause));
        return nullptr;
    }
    const Parsed parsed = parseDocumentData(read.wrapper->regularFileContents());
    if (!parsed.dictionary) {
        report(error, parsed.error);
        return nullptr;
    }
    return createImage(*parsed.dictionary, TLPackageSource::createWithURL(package), error);
}

QImage TLDocumentReader::readPreviewError(const QString& package, std::optional<TavError>* error) const
{
    const QString path = TLDocumentPathfinder::findPreviewForDocumentURL(package);
    // A package without a preview gives a null image and no error; only a preview that exists but
    // cannot be read is reported.
    return path.isEmpty() ? QImage() : readImageError(path, error);
}

QImage TLDocumentReader::readThumbnailError(const QString& package, std::optional<TavError>* error) const
{
    // The path is built without a search, so unlike a missing preview, a missing thumbnail reaches
    // the read below and is reported as its failure.
    const QString path = package + QLatin1Char('/') + TavPackageLayout::previewsFolder + QLatin1Char('/') + TavPackageLayout::thumbnailBaseName + QLatin1Char('.') + TLFileFormatPNGFileExtension;
    return readImageError(path, error);
}

QImage TLDocumentReader::readImageError(const QString& path, std::optional<TavError>* error)
{
    if (path.isEmpty()) {
        report(error, tlerror::unsupportedFileError(260));
        return {};
    }
    const TavFileWrapper::ReadResult read = TavFileWrapper::createWithPath(path);
    if (!read.wrapper || !read.wrapper->isRegularFile()) {
        report(error, read.error ? read.error : TavError{TavError::kCocoaDomain, 256, QStringLiteral("Not a regular file: ") + path});
        return {};
    }
    // Bytes that cannot be decoded give a null image and leave the error as it was, so a null
    // result can come without one.
    return QImage::fromData(read.wrapper->regularFileContents());
}

void TLDocumentReader::readAndCopyVideosWithDocIdError(const QString& package, const QString& docId, std::optional<TavError>* error) const
{
    const QString videos = package + QLatin1Char('/') + TavPackageLayout::videoFolder;
    if (!QFileInfo(videos).isDir()) {
        report(error, TavError{TavError::kCocoaDomain, kNoVideos, QStringLiteral("No folder at ") + videos});
        return;
    }
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    for (const QString& name : QDir(videos).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A failed copy does not end the loop: if the second and fourth of five segments fail, the
        // fifth is still tried, and the error ends as the fourth's over the second's.
        if (!TLVideoFileOperation::copyVideoFromURLToURL(videos + QLatin1Char('/') + name, saved + QLatin1Char('/') + name))
            report(error, TavError{TavError::kCocoaDomain, kCopyFailed, QStringLiteral("The time-lapse segment %1 could not be copied").arg(name)});
    }
}
