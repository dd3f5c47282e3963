/*
 * Lets a callback paint straight into the output storage's pixels on the CPU. The storage stays
 * locked from the first look at its pixels to the end, and a QImage wraps its memory without a
 * copy. The plain colour and straight alpha are restored after the painter is gone.
 */
#include "engine/gpu/TavRenderOSViewOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "platform/TavException.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

namespace {

const bool tavRenderOSViewOperationRegistered =
    TavOperationRegistry::registerOperation<TavRenderOSViewOperation>(QStringLiteral("TavRenderOSViewOperation"));

}  // namespace

void TavRenderOSViewOperation::renderOSView(const View& view) { renderOSViewWithTransform(view, QTransform()); }

void TavRenderOSViewOperation::renderOSViewWithTransform(const View& view, const QTransform& transform)
{
    const StorageRef& output = outputStorage();
    // Format and presence are checked before the lock, because the lock dereferences the output.
    if (!output || output->format() != 5)
        throw TavException("Unsupported output", "views render into RGBA 8-bit storages");
    const TavStorageLock lock(*output, TavStorageLock::Kind::ReadAndWrite);
    if (!lock.hasPixels()) return;
    // A storage that is no tile covers the document from its origin.
    const TavRect inPixels = output->rectInPixels();
    const TavRect inDocument = output->rectInDocumentSpace();
    // The smaller size wins, so the image can't reach past the storage: a pixel rect 100 wide in a
    // storage 256 wide gives w = 100.
    const int w = inPixels.isNull() ? output->width() : std::min(int(inPixels.width()), output->width());
    const int h = inPixels.isNull() ? output->height() : std::min(int(inPixels.height()), output->height());
    // With the origin at (256, 0) and an identity transform, the view point (300, 20) lands on
    // pixel (44, 20).
    const TavPoint origin = inDocument.isNull() ? TavPoint() : inDocument.origin;
    // This scope ends the painter before the steps below read the pixels.
    if (view && w > 0 && h > 0) {
        QImage image(output->data8(), w, h, output->bytesPerRow(), QImage::Format_RGBA8888_Premultiplied);
        QPainter context(&image);
        context.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // View coordinates → document (the given transform) → the output's pixels.
        context.setTransform(transform * QTransform::fromTranslate(-origin.x, -origin.y));
        view(context);
    }
    output->updatePlainColor();
    output->removePremultiplication();
}
