/*
 * Turns a file or a decoded picture into an open document, by a route chosen from the file's type.
 * The picture, Photoshop and PDF routes read their source into an image and pass it to the shared
 * document controller; other files go to the controller as documents. finishWith translates the
 * controller's answer, so the caller gets a document, perhaps with a notice, or null with an
 * error. Pictures somewhat over the engine's limits are scaled down with a notice, while far
 * larger ones are refused with an error that stays unwrapped, so that callers can recognise it.
 */
#include "model/documentmodel/TLDocumentImporter.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLPDFParser.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documents/TLFileFormat.h"
#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/formats/QVPhotoshopDocumentReader.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "util/TLCoordinatedFileManager.h"
#include "util/TavBitmapImage.h"
#include "util/TavErrorAdditions.h"
#include "util/TavImageAdditions.h"
#include "util/TavImageMetadata.h"
#include "util/TavURLAdditions.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {
// QImageReader takes its allocation limit in mebibytes, so byte counts are divided by this.
constexpr uint64_t kBytesPerMebibyte = 1024 * 1024;
// The most a decoded pixel takes: four 16-bit channels.
constexpr uint64_t kDecodedBytesPerPixel = 8;

std::optional<TavError> importFailedOver(const std::optional<TavError>& underlying)
{
    return tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed), underlying);
}

// The Photoshop import's failure: error 101 over the read's error. A large-document file says so,
// rather than that the import failed for some reason untold.
std::optional<TavError> photoshopImportFailedOver(const std::optional<TavError>& readError)
{
    std::optional<TavError> failure = importFailedOver(readError);
    // The match is on the text of the innermost error, so the reader's constant has to be the very
    // message it reports.
    if (readError && tlerror::rootUnderlyingError(*readError).message == QVPhotoshopDocumentReader::kLargeDocumentReason)
        failure->failureReason = TavLocalization::tr("Documents", "The large-document format is not supported.");
    return failure;
}

// Both domain and code have to match, since a code has a meaning only within its domain. The
// import routes ask this first and pass such an error on without wrapping it.
bool isRefusalForSize(const std::optional<TavError>& error)
{
    return error && error->domain == TavError::kDomain && error->code == tlerror::TLDocumentErrorImageTooLarge;
}

// The info carries the limit in pixels, not the size of the refused picture.
TavError tooLargeError(double maxPixels)
{
    return tlerror::documentErrorWithCodeAndInfo(tlerror::TLDocumentErrorImageTooLarge, {{QStringLiteral("maxPixels"), maxPixels}});
}

// The document controller's answer turned into the import's: the document with its notice, or
// nothing with the failure.
TLDocumentController::DocumentCompletion finishWith(TLDocumentImporter::Completion completion, std::optional<TavError> notice,
                                                    std::optional<TavError> failure)
{
    // Both outcomes are fixed when the closure is made, before the controller has answered;
    // whether a document arrives selects one of them.
    return [completion = std::move(completion), notice = std::move(notice), failure = std::move(failure)](const std::shared_ptr<TLDocument>& document) {
        if (document)
            completion(document, notice);
        else
            completion(nullptr, failure);
    };
}

QString fileName(const QString& path)
{
    return urlexport::filename(QUrl::fromLocalFile(path));
}

// The storage manager's temporary-storage phase, open for the guard's lifetime.
class TemporaryStoragePhase {
public:
    explicit TemporaryStoragePhase(TavStorageManager& manager) : m_manager(manager) { m_manager.startTemp(); }
    ~TemporaryStoragePhase() { m_manager.endTemp(); }
    // A copy would end the phase a second time when it is destroyed.
    TemporaryStoragePhase(const TemporaryStoragePhase&) = delete;
    TemporaryStoragePhase& operator=(const TemporaryStoragePhase&) = delete;

private:
    TavStorageManager& m_manager;
};

// The Photoshop file's exchange dictionary, its channels in temporary storages of the open phase;
// empty with the reason for a file the reader refuses or the engine could not hold.
QVariantMap readPSDDictionary(const QString& path, std::optional<TavError>& error)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    QVPhotoshopDocumentReader reader(path);
    const auto header = reader.readHeader();
    if (!header) {
        error = reader.error();
        return {};
    }
    const uint64_t maxPixels = manager.maxImagePixels();
    const uint64_t maxSide = manager.maxImageSize();
    // The header alone decides, before any channel is read. The product is formed in 64 bits:
    // 70000 x 70000 is 4,900,000,000, more than 32 bits hold.
    if (header->width > maxSide || header->height > maxSide || uint64_t(header->width) * header->height > maxPixels) {
        error = tooLargeError(double(maxPixels));
        return {};
    }
    reader.setTempDataBlock(manager.tempDataBlock());
    QVariantMap dictionary = reader.serializedDocument();
    // An empty dictionary is the sign of failure, and readPSDFileFromURLCompletion tests for the
    // same.
    if (dictionary.isEmpty()) error = reader.error();
    return dictionary;
}

// dataRead separates a file that was read but gave no picture from one that could not be opened.
// With a null image the first gets the unsupported-file error on top, the second keeps its own
// error.
struct LoadedPicture {
    QImage image;
    QByteArray data;
    std::optional<TavError> readError;
    bool dataRead = false;
};

// The whole file, measured from its header first: a picture of far more pixels than the engine
// takes is refused (error 106) without being decoded; the others are decoded with the reader's
// allocation limit raised for this one read to what the announced size needs.
LoadedPicture loadPicture(const QString& path)
{
    LoadedPicture loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.readError = TavError(TavError::kCocoaDomain, tlerror::kFileReadError, file.errorString());
        return loaded;
    }
    loaded.data = file.readAll();
    loaded.dataRead = true;
    QBuffer buffer(&loaded.data);
    buffer.open(QIODevice::ReadOnly);
    // The reader works through the buffer on loaded.data itself, so those bytes must stay in place
    // and unchanged until the read is done.
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // A format that does not announce its size gives an invalid one; such a picture is decoded
    // without this check and with the allocation limit as it stands.
    if (size.isValid()) {
        const uint64_t maxPixels = TavStorageManager::sharedInstance().maxImagePixels();
        const uint64_t pixels = uint64_t(size.width()) * uint64_t(size.height());
        // Pictures above maxPixels but within the factor are still decoded, because
        // processImageBeforeUseError can scale them down afterwards.
        if (pixels > TLDocumentImporter::kDecodablePixelFactor * maxPixels) {
            loaded.readError = tooLargeError(double(maxPixels));
            return loaded;
        }
        // For 6000 x 4000 pixels, 192,000,000 bytes are 183 whole mebibytes, and the added one
        // makes 184. It covers the remainder lost in the division and keeps a tiny picture from
        // giving 0, which Qt takes as no limit at all.
        reader.setAllocationLimit(int(pixels * kDecodedBytesPerPixel / kBytesPerMebibyte + 1));
    }
    // A failed decode leaves a null image without a readError; dataRead is what lets the caller
    // report it.
    loaded.image = reader.read();
    return loaded;
}

LoadedPicture loadRAWPhoto(const QString& path)
{
    // There are no file bytes to pass on here. dataRead is set regardless of the result, so that a
    // photo that gave no picture is reported as an unsupported file.
    return LoadedPicture{TLRAWFileImporter::sharedInstance().imageFromRAWFileWithURL(path), {}, std::nullopt, true};
}
}  // namespace

TLDocumentImporter& TLDocumentImporter::sharedDocumentImporter()
{
    static TLDocumentImporter importer;
    return importer;
}

void TLDocumentImporter::importDocumentCompletion(const QString& path, Completion completion)
{
    const QUrl url = QUrl::fromLocalFile(path);
    // The first match wins, so the order matters for a type that more than one test accepts.
    if (TLFileFormat::isImageFile(url))
        importImageAtURLCompletion(path, std::move(completion));
    else if (TLFileFormat::isAdobePSDFile(url))
        importPSDFileAtURLCompletion(path, std::move(completion));
    else if (TLFileFormat::isPDFFile(url))
        importPDFFileAtURLCompletion(path, std::move(completion));
    else
        _importDocumentCompletion(path, std::move(completion));
}

// ---- Photoshop files --------------------------------------------------------------------------

void TLDocumentImporter::importPSDFileAtURLCompletion(const QString& path, Completion completion)
{
    // Encoding the name as JSON escapes quotes and control characters in it. The folder is left
    // out of the breadcrumb.
    const QJsonObject crumb{{QStringLiteral("FileName"), QFileInfo(path).fileName()}};
    TavBreadcrumbs::leave(QStringLiteral("PSD import: ") + QString::fromUtf8(QJsonDocument(crumb).toJson(QJsonDocument::Compact)));
    readPSDFileFromURLCompletion(path, [this, path, completion](const std::shared_ptr<TavImage3>& image, const std::optional<TavError>& error) {
        // The reading is over when this runs, so the inbox copy can go before the outcome is
        // looked at, and a failed import does not leave it behind. The path serves only as a name
        // from here on.
        deleteTemporaryCopyLocatedInInbox(path);
        if (!image) {
            completion(nullptr, isRefusalForSize(error) ? error : photoshopImportFailedOver(error));
            return;
        }
        // With an image the read error is empty, so the failure passed here stands for the
        // controller not opening the document.
        TLDocumentController::sharedDocumentController()->openDocumentWithTavImageNamedCompletionHandler(
            image, fileName(path), finishWith(completion, std::nullopt, importFailedOver(error)));
    });
}

void TLDocumentImporter::readPSDFileFromURLCompletion(const QString& path, TavImageCompletion completion)
{
    std::shared_ptr<TavImage3> image;
    std::optional<TavError> error;
    {
        // Every channel still held by the phase is cleaned up when it closes, whatever happened.
        const TemporaryStoragePhase phase(TavStorageManager::sharedInstance());
        // Only the dictionary outlives the reader: its model and buffers are gone before the
        // engine image is built.
        const QVariantMap dictionary = readPSDDictionary(path, error);
        // Built while the phase is still open, because the dictionary's channels lie in its
        // temporary storages.
        if (!dictionary.isEmpty()) image = TavImageStoredForm::createWithPSDDictionaryError(dictionary, error);
    }
    // The phase has closed by now. The completion gets an image or an error, not both: one
    // reported alongside an image is dropped.
    completion(image, image ? std::nullopt : error);
}

// ---- Pictures ---------------------------------------------------------------------------------

void TLDocumentImporter::importImageAtURLCompletion(const QString& path, Completion completion)
{
    // Taken before the read, because the callback deletes an inbox copy of the file.
    const std::optional<QVariantMap> metadata = exif::exifWithFileURL(path);
    readImageFromURLCompletion(path, [this, path, metadata, completion](const QImage& image, const QByteArray& data,
                                                                        const std::optional<TavError>& error) {
        const QUrl url = QUrl::fromLocalFile(path);
        // PNG and GIF files pass their original bytes on with the picture; the other formats pass
        // an empty array.
        const bool keepsData = TLFileFormat::isPNGFile(url) || TLFileFormat::isGIFFile(url);
        deleteTemporaryCopyLocatedInInbox(path);
        // Tested before the null image below, which would wrap the refusal in a general import
        // failure.
        if (isRefusalForSize(error)) {
            completion(nullptr, error);
            return;
        }
        // A decoded picture has no points here: its area is its pixel count.
        const float area = float(double(image.width()) * double(image.height()));
        const float limit = float(TavStorageManager::sharedInstance().maxImagePixels());
        // Larger pictures have normally been scaled down by readImageFromURLCompletion, so this
        // stops one that still came out above the limit. A null image has an area of 0 and goes on
        // to the next test.
        if (area > limit) {
            completion(nullptr, tlerror::attachUnderlyingError(tooLargeError(limit), error));
            return;
        }
        if (image.isNull()) {
            completion(nullptr, importFailedOver(error));
            return;
        }
        // Once there is a picture, an error from reading it is no more than a notice, such as that
        // of scaling, and accompanies the document. If the controller opens nothing, the same
        // error becomes the cause beneath the import failure.
        TLDocumentController::sharedDocumentController()->openDocumentWithImageImageDataNamedOriginalNamePropertiesCompletionHandler(
            image, keepsData ? data : QByteArray(), fileName(path), QFileInfo(path).fileName(), metadata,
            finishWith(completion, error, importFailedOver(error)));
    });
}

void TLDocumentImporter::readImageFromURLCompletion(const QString& path, ImageCompletion completion)
{
    TLCoordinatedFileManager::defaultManager().readFileAtURLCompletion(
        path, [completion](const QString& granted, const std::optional<TavError>& coordinationError) {
            // An empty path means that access was not granted. Otherwise the granted path is the
            // one to read, not the one asked for.
            if (granted.isEmpty()) {
                completion({}, {}, coordinationError ? coordinationError : tlerror::unsupportedFileError(260));
                return;
            }
            const LoadedPicture loaded = TLFileFormat::isRAWFile(QUrl::fromLocalFile(granted)) ? loadRAWPhoto(granted) : loadPicture(granted);
            // Returned as it is: wrapping it, or going on with the null image, would hide the
            // refusal under another error.
            if (isRefusalForSize(loaded.readError)) {
                completion({}, loaded.data, loaded.readError);
                return;
            }
            std::optional<TavError> notice;
            const QImage image = processImageBeforeUseError(loaded.image, &notice);
            // These steps settle which error ends up outermost: unsupported file over read error
            // over coordination error. The scaling notice is used only when there is none of them,
            // so it cannot hide a real error.
            std::optional<TavError> error = tlerror::attachUnderlyingError(loaded.readError, coordinationError);
            if (image.isNull() && loaded.dataRead) error = tlerror::attachUnderlyingError(tlerror::unsupportedFileError(259), error);
            if (!error) error = notice;
            completion(image, loaded.data, error);
        });
}

QImage TLDocumentImporter::processImageBeforeUseError(const QImage& image, std::optional<TavError>* error)
{
    TavStorageManager& storage = TavStorageManager::sharedInstance();
    const double width = image.width();
    const double height = image.height();
    const uint64_t pixels = uint64_t(width * height);
    const double side = std::max(width, height);
    const uint64_t maxPixels = storage.maxImagePixels();
    const double maxSide = double(storage.maxImageSize());
    // Pictures within both limits come back untouched, and so does a null image, whose sides are
    // 0.
    if (pixels <= maxPixels && side <= maxSide) return image;

    // The square root is needed because the factor applies to both sides. With a limit of
    // 16,000,000 pixels, 10000 x 2500 has 25,000,000, so the factor is 0.8 and the result 8000 x
    // 2000.
    const std::optional<double> pixelFactor = pixels > maxPixels ? std::optional(std::sqrt(double(maxPixels) / double(pixels))) : std::nullopt;
    double factor = 0;
    QSize scaled;
    if (side <= maxSide) {
        factor = *pixelFactor;
        // Rounded down, since rounding a side up could take the product past the pixel limit
        // again.
        scaled = QSize(int(std::floor(factor * width)), int(std::floor(factor * height)));
    } else {
        const double sideFactor = maxSide / side;
        // The smaller factor wins, so that both limits are kept. With a longest side of 9000
        // allowed, the picture of 10000 x 2500 has a side factor of 0.9, and the pixel factor of
        // 0.8 is taken.
        if (pixelFactor && *pixelFactor >= 0 && *pixelFactor <= sideFactor) {
            factor = *pixelFactor;
            scaled = QSize(int(std::floor(factor * width)), int(std::floor(factor * height)));
        } else {
            factor = sideFactor;
            // The longer side should land on maxSide itself, and rounding to the nearest keeps a
            // tiny floating-point error from costing a pixel. With sides up to 8000, 10000 x 1000
            // becomes 8000 x 800.
            scaled = QSize(int(std::round(factor * width)), int(std::round(factor * height)));
        }
    }
    // A limit of 0 gives a factor of 0; the picture then comes back unscaled and without a notice.
    if (factor <= 0) return image;

    // Room is requested for the unscaled picture before the scaling starts: 25,000,000 pixels ask
    // for 200,000,000 bytes.
    storage.freeMemory(pixels * kDecodedBytesPerPixel);
    const QImage result = exif::imageScaledToPixelSize(TavBitmapImage(image), scaled).bitmap();
    // A caller that wants no notice may pass null. Otherwise the notice goes on top of whatever
    // error is already there.
    if (error) {
        const QString text = QStringLiteral("Size of the loaded image (%1x%2) was bigger than max Tavlora canvas size for your device, so it "
                                            "was scaled to: %3x%4")
                                 .arg(width, 0, 'f', 0)
                                 .arg(height, 0, 'f', 0)
                                 .arg(double(scaled.width()), 0, 'f', 0)
                                 .arg(double(scaled.height()), 0, 'f', 0);
        const TavError notice =
            tlerror::documentErrorWithCodeAndInfo(tlerror::TLDocumentErrorImageScaledDown, {{QStringLiteral("maxPixelsRescale"), text}});
        *error = tlerror::attachUnderlyingError(notice, *error);
    }
    return result;
}

// ---- PDF files --------------------------------------------------------------------------------

void TLDocumentImporter::importPDFFileAtURLCompletion(const QString& path, Completion completion)
{
    TLCoordinatedFileManager::defaultManager().readFileAtURLCompletion(
        path, [completion](const QString& granted, const std::optional<TavError>& coordinationError) {
            if (granted.isEmpty()) {
                completion(nullptr, coordinationError ? coordinationError : tlerror::unsupportedFileError(260));
                return;
            }
            std::optional<TavError> notice;
            // What the parser leaves in notice reaches the caller together with a document;
            // without an image a plain import failure is reported.
            const std::shared_ptr<TavImage3> image = TLPDFParser::parsePDFFromURL(granted, &notice);
            if (!image) {
                completion(nullptr, tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed));
                return;
            }
            TLDocumentController::sharedDocumentController()->openDocumentWithTavImageNamedCompletionHandler(
                image, fileName(granted), finishWith(completion, notice, tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed)));
        });
}

// ---- Image objects and other files ------------------------------------------------------------

void TLDocumentImporter::importImageCompletion(const QImage& image, Completion completion)
{
    importImageNamedCompletion(image, QString(), std::move(completion));
}

void TLDocumentImporter::importImageNamedCompletion(const QImage& image, const QString& name, Completion completion)
{
    // A picture handed over in memory has no file bytes, original name or metadata to go with it.
    importImageImageDataNamedOriginalNamePropertiesCompletion(image, QByteArray(), name, QString(), std::nullopt, std::move(completion));
}

void TLDocumentImporter::importImageImageDataNamedOriginalNamePropertiesCompletion(const QImage& image, const QByteArray& imageData,
                                                                                   const QString& name, const QString& originalName,
                                                                                   const std::optional<QVariantMap>& properties,
                                                                                   Completion completion)
{
    std::optional<TavError> notice;
    // This entry bypasses readImageFromURLCompletion, where pictures from files are fitted, so the
    // limits have to be applied here.
    const QImage fitted = processImageBeforeUseError(image, &notice);
    TLDocumentController::sharedDocumentController()->openDocumentWithImageImageDataNamedOriginalNamePropertiesCompletionHandler(
        fitted, imageData, name, originalName, properties,
        finishWith(std::move(completion), notice, tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed)));
}

void TLDocumentImporter::_importDocumentCompletion(const QString& path, Completion completion)
{
    std::optional<TavError> error;
    const auto document =
        TLDocumentController::sharedDocumentController()->duplicateDocumentWithContentsOfURLCopyingDisplayNameError(path, true, fileName(path), &error);
    // Built after the controller's call, because the failure takes in the error that call may have
    // set. The completion runs before this method returns.
    finishWith(std::move(completion), std::nullopt, importFailedOver(error))(document);
}
