// Pictures from outside as the document importer and the clipboard take them: PDF pages, camera
// RAW photos and the clipboard's image data. A picture that was made is never larger than the
// engine takes.

#include "engine/image/TavImage3.h"
#include "engine/storage/TavStorageManager.h"
#include "model/documentmodel/TLPDFParser.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "tests/fuzz/FuzzTargets.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>

namespace {

// An opaque red picture of 12 by 8 with a half-transparent blue patch. The painter is a temporary
// that ends with its statement, so the patch is finished before the image is returned. Blending
// 128/255 of blue over the red leaves about (100, 20, 148), still opaque.
QImage seedImage()
{
    QImage image(12, 8, QImage::Format_RGBA8888);
    image.fill(QColor(200, 40, 40, 255));
    QPainter(&image).fillRect(3, 2, 5, 4, QColor(0, 0, 255, 128));
    return image;
}

// Fails the check when Qt has no writer for the format, so a missing image plugin shows up here
// and not as an empty seed.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    fuzz::check(image.save(&buffer, format), "a seed picture is encoded");
    return bytes;
}

QList<QByteArray> pdfSeeds()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is declared after the writer, so it ends first and completes the PDF. Both
        // must be gone before bytes is returned, hence the inner block. At 72 dpi one unit is one
        // point.
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(40, 30), QPageSize::Point));
        QPainter painter(&writer);
        painter.fillRect(5, 5, 20, 10, Qt::red);
        writer.newPage();
        painter.drawText(5, 20, QStringLiteral("Two"));
    }
    return {bytes};
}

// DNG is built on the TIFF container, so a small TIFF gives the RAW target a valid structure to
// mutate.
QList<QByteArray> rawSeeds() { return {encoded(seedImage(), "TIFF")}; }

QList<QByteArray> clipboardSeeds() { return {encoded(seedImage(), "PNG"), encoded(seedImage(), "BMP")}; }

// The limit holds for each side by itself. A null image is 0 by 0 and passes, so input that gives
// no picture needs no case of its own.
void checkInsideEngineLimits(const QImage& image)
{
    const TavStorageManager& storage = TavStorageManager::sharedInstance();
    fuzz::check(uint64_t(image.width()) <= storage.maxImageSize() && uint64_t(image.height()) <= storage.maxImageSize(),
                "a picture is no larger than the engine takes");
}

}  // namespace

TAV_FUZZ_TARGET(pdf, &pdfSeeds)
{
    const auto image = TLPDFParser::parsePDFFromURL(fuzz::inputFile(QStringLiteral("Input.pdf"), input));
    if (!image) return;
    fuzz::check(image->size().width >= 1 && image->size().height >= 1, "an imported PDF has a size");
}

TAV_FUZZ_TARGET(raw, &rawSeeds) { checkInsideEngineLimits(TLRAWFileImporter::sharedInstance().imageFromRAWFileWithURL(fuzz::inputFile(QStringLiteral("Input.dng"), input))); }

TAV_FUZZ_TARGET(clipboard, &clipboardSeeds)
{
    // The first byte chooses the type the data is offered as, as another program would.
    static const QStringList kTypes{QStringLiteral("image/png"), QStringLiteral("image/bmp"), QStringLiteral("image/jpeg"), QStringLiteral("image/tiff")};
    auto* data = new QMimeData;
    // The choosing byte stays in the data. The uchar cast keeps the index from going negative:
    // 0x89 is 137, and 137 % 4 = 1 offers the data as image/bmp. Empty input is offered as a PNG
    // without bytes.
    data->setData(input.isEmpty() ? kTypes[0] : kTypes[uchar(input[0]) % kTypes.size()], input.toByteArray());
    // The clipboard takes ownership of data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    checkInsideEngineLimits(TLPasteboardController::sharedInstance().imageInPasteboard());
    QGuiApplication::clipboard()->clear();
}
