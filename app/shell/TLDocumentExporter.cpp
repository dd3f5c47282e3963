/*
 * Renders a document as one flattened picture and sends it to a file or to the clipboard. Both
 * file commands meet in exportDocumentInFileFormat, which asks the host for a path, has the
 * picture encoded and written, and passes an error back to the host for display. A confirmed file
 * export then arms a short timer that runs writeReview; the clipboard path does not. The exporter
 * itself keeps no state except the list of pending timers.
 */
#include "app/shell/TLDocumentExporter.h"

#include "app/shell/TLReviewManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "model/documents/TLFileFormat.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "ui/dialogs/TLExportImageWriter.h"
#include "util/TavErrorAdditions.h"
#include "util/TavImageEncoders.h"

#include <memory>
#include <optional>
#include <vector>

namespace documentexporter {
namespace {
const QString kPNGExtension = QStringLiteral("png");
const QString kJPEGExtension = QStringLiteral("jpg");

bool isPNGExtension(const QString& extension) { return extension.compare(kPNGExtension, Qt::CaseInsensitive) == 0; }

// The flattened picture as PNG for "png", else as JPEG; nothing when it cannot be rendered or encoded.
std::optional<QByteArray> encodedPicture(const TLDocument& document, const QString& extension)
{
    const TavBitmapImage picture(document.exportAsOSImage());
    if (picture.isNull()) return std::nullopt;
    return isPNGExtension(extension) ? TavPNGDataFromImage(picture) : TavJPEGDataFromImage(picture, TLDocumentExporter::kQuickJPEGQuality);
}

// Reads document.image() without a check, so the caller must have made sure that it is not null. A
// failed encoding becomes the same kind of error as a failed write, which leaves the caller one
// case to present.
std::optional<TavError> writePicture(const TLDocument& document, const QString& extension, const QString& path)
{
    const std::optional<QByteArray> encoded = encodedPicture(document, extension);
    if (!encoded) return TLExportImageWriter::writeError(path, QStringLiteral("The picture could not be encoded."));
    // The EXIF data goes into the finished PNG or JPEG bytes, so encoding has to come first.
    return TLExportImageWriter::writeDataToPath(document.image()->renders().addExifToImageData(*encoded), path);
}
}  // namespace
}  // namespace documentexporter

TLDocumentExporter& TLDocumentExporter::sharedDocumentExporter()
{
    static TLDocumentExporter exporter;
    return exporter;
}

void TLDocumentExporter::exportDocumentAsPNG(const TLDocument& document) { exportDocumentInFileFormat(document, documentexporter::kPNGExtension); }

void TLDocumentExporter::exportDocumentAsJPEG(const TLDocument& document) { exportDocumentInFileFormat(document, documentexporter::kJPEGExtension); }

void TLDocumentExporter::exportDocumentInFileFormat(const TLDocument& document, const QString& extension)
{
    TLDocumentHost& host = TLDocumentHost::shared();
    const QString path = host.runExportPanelForDocument(document, extension);
    if (path.isEmpty()) return;
    // encodedPicture treats whatever is not PNG as JPEG, so other extensions must be held back
    // here; "tiff" would otherwise yield JPEG bytes under a foreign name.
    const bool encodable = documentexporter::isPNGExtension(extension) || TLFileFormat::isJPEGFileExtension(extension);
    if (encodable && document.image()) {
        // The user would otherwise believe the picture was exported.
        if (const auto error = documentexporter::writePicture(document, extension, path)) host.presentError(*error);
    }
    writeReviewAfterDelay();
}

void TLDocumentExporter::exportDocumentToClipboard(const TLDocument& document)
{
    TLDocumentHost& host = TLDocumentHost::shared();
    host.showProgressAlertWithTitleDesc(QStringLiteral("Tavlora"), TavLocalization::tr("Alerts", "Exporting to Clipboard..."));
    TLPasteboardController::sharedInstance().copyImageToPasteboard(document.exportAsOSImage());
    host.hideProgressAlert();
}

void TLDocumentExporter::writeReview()
{
    // Asked before the increment: with 4 exports stored, the manager is called while the setting
    // still says 4, and 5 is stored afterwards.
    TLReviewManager::sharedManager().shouldDisplayReview();
    TLSettings::setIntegerForKey(TLSettings::integerForKey(TLSettingsExportCount) + 1, TLSettingsExportCount);
}

void TLDocumentExporter::writeReviewAfterDelay()
{
    // The timers belong to no window: one per finished export, kept (like the application itself)
    // for the life of the process.
    static auto* const pending = new std::vector<std::unique_ptr<TavTimer>>;
    // Timers that have fired are cleared when the next export arms one, not when they fire. The
    // new timer must be stored, because dropping its unique_ptr would destroy it before it fires.
    std::erase_if(*pending, [](const std::unique_ptr<TavTimer>& timer) { return !timer->isValid(); });
    pending->push_back(TavTimerService::shared().scheduleTimer(kWriteReviewDelay, false, [] { writeReview(); }));
}
