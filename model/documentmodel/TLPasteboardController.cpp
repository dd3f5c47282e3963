/*
 * Moves pictures between the system clipboard and the application. Reading goes through one
 * method, which takes a local image file among the clipboard's URLs first and the clipboard's own
 * image data otherwise; the document and layer commands both build on it and do nothing with a
 * null picture. Encoded pictures and image files share a helper that checks the size in the header
 * before decoding. Writing offers the picture in two formats through functions that encode it.
 */
#include "model/documentmodel/TLPasteboardController.h"

#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documentmodel/TLSystemPasteboard.h"
#include "model/documents/TLFileFormat.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"
#include "util/TavImageEncoders.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <optional>

namespace pasteboardcontroller {
namespace {
// A picture sized from its header before it is decoded: nothing when the header gives no size
// (then nothing bounds the decoding) or the decoding fails, a null image when the engine cannot
// hold it.
std::optional<QImage> decodedAfterSizeCheck(QImageReader& reader)
{
    // Reads the header only; a format that cannot tell its size this way gives an invalid one.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    // A refusal is a null image inside the optional, not an empty optional: callers go on to
    // another format or report an unreadable file only for the empty one.
    if (!TLDocumentController::sharedDocumentController()->canImportImage(size)) return QImage();
    // The size check is the limit; Qt's own default would refuse pictures the engine holds.
    reader.setAllocationLimit(0);
    QImage image = reader.read();
    return image.isNull() ? std::nullopt : std::optional<QImage>(std::move(image));
}

// An encoded picture of the clipboard: nothing when the bytes are no readable picture.
std::optional<QImage> decodedEncodedImage(const QByteArray& bytes)
{
    // Declared before the reader, which reads from it, so that it is destroyed after it.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead()) return std::nullopt;
    return decodedAfterSizeCheck(reader);
}

// The clipboard's image data: PNG first, then the other encoded pictures in the clipboard's
// order, then Qt's own image object. A picture refused for its size is refused in every form.
QImage decodedClipboardImage(const QMimeData& data)
{
    QStringList formats = data.formats();
    // PNG moves to the front only if it is offered: image/bmp, text/html, image/png becomes
    // image/png, image/bmp, text/html.
    if (formats.removeAll(TavPasteboard::kPNGType) > 0) formats.prepend(TavPasteboard::kPNGType);
    for (const QString& format : formats) {
        if (!format.startsWith(QStringLiteral("image/"))) continue;
        // A null image refused for its size ends the search here as well; only bytes that cannot
        // be decoded lead to the next format.
        if (std::optional<QImage> image = decodedEncodedImage(data.data(format))) return *image;
    }
    return qvariant_cast<QImage>(data.imageData());
}

// Empty when the picture cannot be encoded.
QByteArray bmpData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "BMP") ? bytes : QByteArray();
}
}  // namespace
}  // namespace pasteboardcontroller

TLPasteboardController& TLPasteboardController::sharedInstance()
{
    static TLPasteboardController controller;
    return controller;
}

bool TLPasteboardController::canCopyFromPasteboard() const
{
    const TLSystemPasteboard::Offer& offer = TLSystemPasteboard::currentOffer();
    // With URLs present the first one alone decides, and image data beside it does not count.
    return offer.hasURLs ? offer.firstURLIsLocalImageFile : offer.image || offer.encodedImage;
}

QImage TLPasteboardController::imageInPasteboard() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return {};
    // value(0) gives an empty path when no URL qualifies. Once a file is found its result is
    // final: a refused or unreadable file gives a null image, without a fallback to the image
    // data.
    if (const QString path = TLSystemPasteboard::localImageFilePaths(data->urls()).value(0); !path.isEmpty()) return importImageFromFile(path);
    return pasteboardcontroller::decodedClipboardImage(*data);
}

void TLPasteboardController::copyImageAsDocumentFromPasteboard()
{
    if (!canCopyFromPasteboard()) return;
    const QImage image = imageInPasteboard();
    if (image.isNull()) return;
    TLDocumentHost& host = TLDocumentHost::shared();
    // Shown only after the picture has been read, so a RAW question or an import alert is over
    // before the progress sheet appears.
    host.showProgressAlertWithTitleDesc(QStringLiteral("Tavlora"), TavLocalization::tr("Alerts", "Opening new document from Clipboard..."));
    TLDocumentController::sharedDocumentController()->openDocumentWithImageCompletionHandler(image, [](const auto& document) {
        // Hidden whether or not a document came out, and before the new document is shown.
        TLDocumentHost::shared().hideProgressAlert();
        if (document) TLDocumentHost::shared().showDocument(document);
    });
}

void TLPasteboardController::copyImageAsLayerFromPasteboard()
{
    const auto controller = TLDocumentController::sharedDocumentController();
    const auto image = controller->activeImage();
    // Checked before the clipboard is read, so that without an open image the user gets no RAW
    // question or import alert.
    if (!image) return;
    const QImage picture = imageInPasteboard();
    if (picture.isNull()) return;
    image->layers().addLayerWithOSImageUndoTitle(picture, QStringLiteral("Import Photo"));
    if (const auto canvas = controller->activeCanvas()) canvas->updateCanvasContent();
}

void TLPasteboardController::copyImageToPasteboard(const QImage& image)
{
    const auto& pasteboard = TavPasteboard::shared();
    if (!pasteboard || image.isNull()) return;
    // Each function holds its own QImage, which shares the pixels, so it can still encode after
    // this method has returned. A failed encoding gives empty bytes.
    pasteboard->writeRepresentations({
        {TavPasteboard::kPNGType, [image] { return TavPNGDataFromImage(TavBitmapImage(image)).value_or(QByteArray()); }},
        {TavPasteboard::kBMPType, [image] { return pasteboardcontroller::bmpData(image); }},
    });
}

QImage TLPasteboardController::importImageFromFile(const QString& path)
{
    const auto controller = TLDocumentController::sharedDocumentController();
    // Reports the file by name and returns the null image, so that failing branches can return the
    // call itself.
    const auto unreadable = [&controller, &path] {
        controller->showAlertWithErrorDuringDocumentImport(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed),
                                                           QFileInfo(path).fileName());
        return QImage();
    };
    if (TLFileFormat::isRAWFile(QUrl::fromLocalFile(path))) {
        TLRAWFileImporter& importer = TLRAWFileImporter::sharedInstance();
        // Must come before the photo is loaded, because the answer sets the import type that the
        // loading reads. No completion is needed, as the answer is stored when the call returns.
        importer.showRAWAlertWithURLJpgAllowedCompletion(path, true, nullptr);
        const QImage photo = importer.imageFromRAWFileWithURL(path);
        if (photo.isNull()) return unreadable();
        // A RAW photo is measured after it is developed, unlike other files, whose header is
        // checked first.
        return controller->canImportImage(photo.size()) ? photo : QImage();
    }
    QImageReader reader(path);
    const std::optional<QImage> picture = pasteboardcontroller::decodedAfterSizeCheck(reader);
    // A size refusal passes through as a null image, without the alert for unreadable files.
    return picture ? *picture : unreadable();
}
