#include "model/documentmodel/TLPasteboardController.h"

#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentImporter.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documentmodel/TLSystemPasteboard.h"
#include "model/documents/TLFileFormat.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {
// The first encoded picture the clipboard offers: its size is read before it is decoded.
QImage decodedClipboardImage(const QMimeData& data)
{
    for (const QString& format : data.formats()) {
        if (!format.startsWith(QStringLiteral("image/"))) continue;
        QBuffer buffer;
        buffer.setData(data.data(format));
        QImageReader reader(&buffer);
        if (!reader.canRead()) continue;
        if (!reader.size().isValid()) return reader.read();
        if (!TLDocumentController::sharedDocumentController()->canImportImage(reader.size())) return {};
        // The size check is the limit; Qt's own default would refuse pictures the engine holds.
        reader.setAllocationLimit(0);
        return reader.read();
    }
    return qvariant_cast<QImage>(data.imageData());
}
}  // namespace

TLPasteboardController& TLPasteboardController::sharedInstance()
{
    static TLPasteboardController controller;
    return controller;
}

QString TLPasteboardController::imageFilePath(const QMimeData& data)
{
    return TLSystemPasteboard::localImageFilePaths(data.urls()).value(0);
}

bool TLPasteboardController::canCopyFromPasteboard() const
{
    const TLSystemPasteboard::Offer& offer = TLSystemPasteboard::currentOffer();
    return !offer.imageFilePaths.isEmpty() || offer.image;
}

void TLPasteboardController::copyImageAsDocumentFromPasteboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return;
    if (const QString path = imageFilePath(*data); !path.isEmpty()) {
        TLDocumentImporter::sharedDocumentImporter().importImageAtURLCompletion(path, [](const auto&, const auto& error) {
            if (error) TLDocumentHost::shared().presentError(*error);
        });
        return;
    }
    const QImage image = decodedClipboardImage(*data);
    if (image.isNull()) return;
    TLDocumentHost& host = TLDocumentHost::shared();
    host.showProgressAlertWithTitleDesc(QStringLiteral("Tavlora"), TavLocalization::tr("Alerts", "Opening new document from Clipboard..."));
    TLDocumentController::sharedDocumentController()->openDocumentWithImageCompletionHandler(
        image, [](const auto&) { TLDocumentHost::shared().hideProgressAlert(); });
}

void TLPasteboardController::copyImageAsLayerFromPasteboard()
{
    const auto controller = TLDocumentController::sharedDocumentController();
    const auto image = controller->activeImage();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!image || !data) return;
    const QString path = imageFilePath(*data);
    const QImage picture = path.isEmpty() ? decodedClipboardImage(*data) : importImageFromFile(path);
    if (picture.isNull()) return;
    image->layers().addLayerWithOSImageUndoTitle(picture, QStringLiteral("Import Photo"));
    if (const auto canvas = controller->activeCanvas()) canvas->updateCanvasContent();
}

QImage TLPasteboardController::importImageFromFile(const QString& path)
{
    const auto controller = TLDocumentController::sharedDocumentController();
    const auto unreadable = [&controller, &path] {
        controller->showAlertWithErrorDuringDocumentImport(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed),
                                                           QFileInfo(path).fileName());
        return QImage();
    };
    if (TLFileFormat::isRAWFile(QUrl::fromLocalFile(path))) {
        TLRAWFileImporter& importer = TLRAWFileImporter::sharedInstance();
        importer.showRAWAlertWithURLJpgAllowedCompletion(path, true, nullptr);
        const QImage photo = importer.imageFromRAWFileWithURL(path);
        if (photo.isNull()) return unreadable();
        return controller->canImportImage(photo.size()) ? photo : QImage();
    }
    QImageReader reader(path);
    // A header that gives no size cannot be checked, so nothing of the file is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return unreadable();
    if (!controller->canImportImage(size)) return {};
    // The size check is the limit; Qt's own default would refuse pictures the engine holds.
    reader.setAllocationLimit(0);
    const QImage picture = reader.read();
    return picture.isNull() ? unreadable() : picture;
}
