/*
 * Imports a picture by checking its kind, then its size from the header, and only then reading and
 * decoding it and handing it to the shared document controller. Every early exit calls the
 * completion with no document and returns at once. A failure carries an error with a reason, while
 * a refusal for size carries none. The Photoshop and PDF entry points answer immediately, without
 * opening the file.
 */
#include "app/documentmodel/TLDocumentImporter.h"

#include "app/documentmodel/TLDocument.h"
#include "app/documentmodel/TLDocumentController.h"
#include "app/documents/TLFileFormat.h"
#include "util/TavErrorAdditions.h"
#include "util/TavURLAdditions.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace {
constexpr double kMetersPerInch = 0.0254;

std::optional<TavError> importFailed(const QString& reason)
{
    // An empty reason leaves the error's own failureReason as it was created.
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed);
    if (!reason.isEmpty()) error.failureReason = reason;
    return error;
}

// The resolution the picture announces, as the image metadata key the document presets read.
std::optional<QVariantMap> propertiesOfImage(const QImage& image)
{
    if (image.dotsPerMeterX() <= 0) return std::nullopt;
    // Rounded, not truncated: 11811 dots per metre times 0.0254 is 299.9994, which must become 300
    // and not 299.
    return QVariantMap{{QStringLiteral("DPIWidth"), int(std::lround(image.dotsPerMeterX() * kMetersPerInch))}};
}
}  // namespace

TLDocumentImporter& TLDocumentImporter::sharedDocumentImporter()
{
    static TLDocumentImporter importer;
    return importer;
}

void TLDocumentImporter::importImageAtURLCompletion(const QString& path, Completion completion)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (TLFileFormat::isRAWFile(url)) {
        completion(nullptr, importFailed(QStringLiteral("Camera RAW photos cannot be decoded yet.")));
        return;
    }
    const auto controller = TLDocumentController::sharedDocumentController();
    // The header's size, before anything is decoded or even read whole: a picture too large never is.
    QImageReader header(path);
    // An invalid size means that the header does not tell it. The import then goes on, and the
    // decoder's default allocation limit stays in force.
    if (header.size().isValid() && !controller->canImportImage(header.size())) {
        completion(nullptr, std::nullopt);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        completion(nullptr, importFailed(file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    // Decodes from the bytes already read, so the image and the data passed on together come from
    // the same read of the file.
    QImageReader reader(&buffer);
    // A size checked above is the limit; Qt's own default would refuse pictures the engine holds.
    if (header.size().isValid()) reader.setAllocationLimit(0);
    const QImage image = reader.read();
    if (image.isNull()) {
        completion(nullptr, importFailed(reader.errorString()));
        return;
    }
    controller->openDocumentWithImageImageDataNamedOriginalNamePropertiesCompletionHandler(
        image, bytes, urlexport::filename(url), QFileInfo(path).fileName(), propertiesOfImage(image),
        [completion](const std::shared_ptr<TLDocument>& document) { completion(document, std::nullopt); });
}

void TLDocumentImporter::importPSDFileAtURLCompletion(const QString&, Completion completion)
{
    completion(nullptr, importFailed(QStringLiteral("Photoshop documents cannot be read yet.")));
}

void TLDocumentImporter::importPDFFileAtURLCompletion(const QString&, Completion completion)
{
    completion(nullptr, importFailed(QStringLiteral("PDF documents cannot be read yet.")));
}
