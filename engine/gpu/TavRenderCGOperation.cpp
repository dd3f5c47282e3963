/*
 * Lets QPainter draw straight into a storage's RAM pixels. processCPU() checks the format, locks
 * the storage, wraps its memory in an image and calls the subclass's drawWithContext(), which can
 * use prepareShapeFill() to set the blend mode and brush. The storage's state is updated after the
 * painter has ended.
 */
#include "engine/gpu/TavRenderCGOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "platform/TavException.h"

#include <QImage>

#include <array>

namespace {

// Initialising this constant performs the registration during static initialisation; its value is
// not used afterwards.
const bool tavRenderCGOperationRegistered =
    TavOperationRegistry::registerOperation<TavRenderCGOperation>(QStringLiteral("TavRenderCGOperation"));

}  // namespace

QPainter::CompositionMode TavRenderCGOperation::compositionModeForBlendMode(int blendMode)
{
    using M = QPainter::CompositionMode;
    // Indexed by blend-mode number; hue, saturation, colour, luminosity (12-15) and plus-darker
    // (26) have no painter equivalent and draw normally.
    static constexpr std::array<M, 28> kModes = {
        M::CompositionMode_SourceOver,      M::CompositionMode_Multiply,       M::CompositionMode_Screen,
        M::CompositionMode_Overlay,         M::CompositionMode_Darken,         M::CompositionMode_Lighten,
        M::CompositionMode_ColorDodge,      M::CompositionMode_ColorBurn,      M::CompositionMode_SoftLight,
        M::CompositionMode_HardLight,       M::CompositionMode_Difference,     M::CompositionMode_Exclusion,
        M::CompositionMode_SourceOver,      M::CompositionMode_SourceOver,     M::CompositionMode_SourceOver,
        M::CompositionMode_SourceOver,      M::CompositionMode_Clear,          M::CompositionMode_Source,
        M::CompositionMode_SourceIn,        M::CompositionMode_SourceOut,      M::CompositionMode_SourceAtop,
        M::CompositionMode_DestinationOver, M::CompositionMode_DestinationIn,  M::CompositionMode_DestinationOut,
        M::CompositionMode_DestinationAtop, M::CompositionMode_Xor,            M::CompositionMode_SourceOver,
        M::CompositionMode_Plus};
    // The sign is tested before the cast, as a negative number would turn into a huge index. So 3
    // gives Overlay and 27 Plus, while -1 and 28 fall back to SourceOver.
    return blendMode >= 0 && size_t(blendMode) < kModes.size() ? kModes[size_t(blendMode)] : M::CompositionMode_SourceOver;
}

void TavRenderCGOperation::processCPU()
{
    const StorageRef& output = outputStorage();
    // Checked before locking; these two formats match the two image formats chosen below.
    if (!output || (output->format() != 1 && output->format() != 5))
        throw TavException("Unsupported output", "vector rendering draws into 8-bit storages of format 1 or 5");
    const TavStorageLock lock(*output, TavStorageLock::Kind::ReadAndWrite);
    if (!lock.hasPixels()) return;
    // The image copies nothing: it writes into the storage's memory with the storage's own row
    // stride, so it must not be used once the lock is released.
    QImage image(output->data8(), output->width(), output->height(), output->bytesPerRow(),
                 output->format() == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888_Premultiplied);
    QPainter context(&image);
    context.setRenderHint(QPainter::Antialiasing, true);
    drawWithContext(context);
    // Ended explicitly so that drawing is complete before makeHardEdges() works on the pixels.
    context.end();
    output->markNotPlain();
    if (parameters().value(QStringLiteral("hardEdges")).toBool()) output->makeHardEdges();
}

void TavRenderCGOperation::drawWithContext(QPainter& /*context*/)
{
    throw TavUnimplemented(("drawWithContext: in " + className()).toStdString());
}

void TavRenderCGOperation::prepareShapeFill(QPainter& context) const
{
    // A missing parameter reads as 0, which is normal blending.
    context.setCompositionMode(compositionModeForBlendMode(parameters().value(QStringLiteral("CGBlendMode")).toInt()));
    // Without this the default pen would stroke an outline around each filled shape and widen it.
    context.setPen(Qt::NoPen);
    context.setBrush(Qt::white);
}
