#include "engine/tools/TavFreeTransformOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "platform/TavParallel.h"
#include "util/TavGeomUtilities.h"

#include <QTransform>

#include <cmath>
#include <cstring>

namespace {

const bool tavFreeTransformOperationRegistered =
    TavOperationRegistry::registerOperation<TavFreeTransformOperation>(TavFreeTransformOperation::kClassName);

TavRect boundsOfMappedRect(const TavRect& rect, const QTransform& transform)
{
    return TavBoundingRectOfPoints(TavPointsApplyAffineTransform(TavQuadFromRect(rect), transform)).integral();
}

}  // namespace

QTransform TavFreeTransformOperation::calculateTransformForLevel(int level) const
{
    const double cx = valueForMipmapLevel(TavOperationParameters::floatValue(*this, QStringLiteral("centerX"), 0), level);
    const double cy = valueForMipmapLevel(TavOperationParameters::floatValue(*this, QStringLiteral("centerY"), 0), level);
    const double angle = TavOperationParameters::floatValue(*this, QStringLiteral("angle"), 0);
    QTransform transform;
    transform.translate(cx, cy);
    transform.rotateRadians(angle);
    transform.translate(-cx, -cy);
    return transform;
}

TavRect TavFreeTransformOperation::destRectFromRect(const TavRect& rect) const
{
    return boundsOfMappedRect(rect, calculateTransformForLevel(1));
}

TavRect TavFreeTransformOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    return boundsOfMappedRect(rect, calculateTransformForLevel(level).inverted());
}

void TavFreeTransformOperation::processCPU()
{
    const StorageRef& input = inputStorage1();
    const StorageRef& output = outputStorage();
    if (!input || !output) return;
    const TavStorageLock inputLock(*input, TavStorageLock::Kind::Read);
    const TavStorageLock outputLock(*output, TavStorageLock::Kind::Overwrite);
    if (!inputLock.hasPixels() || !outputLock.hasPixels()) return;
    const int cores = TavParallel::workerCount();
    TavParallel::apply(size_t(cores), [&](size_t core) { processTransformWithCoreCores(int(core), cores); });
}

void TavFreeTransformOperation::processTransformWithCoreCores(int core, int cores)
{
    const StorageRef& input = inputStorage1();
    const StorageRef& output = outputStorage();
    const QTransform toSource = calculateTransformForLevel(mipmapLevelOfInputStorage()).inverted();
    const TavPoint o = output->rectInPixels().origin;
    const TavPoint i = input->rectInPixels().origin;
    const int width = input->width(), height = input->height();
    for (int y = core; y < output->height(); y += cores) {
        auto* row = reinterpret_cast<uint32_t*>(output->data8() + size_t(y) * size_t(output->bytesPerRow()));
        for (int x = 0; x < output->width(); ++x) {
            // The pixel under the source of this pixel's centre: a half turn about the middle of
            // the input maps it onto itself.
            const QPointF s = toSource.map(QPointF(x + o.x + 0.5, y + o.y + 0.5));
            const double c = std::floor(s.x() - i.x), r = std::floor(s.y() - i.y);
            uint32_t pixel = 0;
            if (c >= 0 && c < width && r >= 0 && r < height)
                std::memcpy(&pixel, input->data8() + size_t(r) * size_t(input->bytesPerRow()) + size_t(c) * 4, 4);
            row[x] = pixel;
        }
    }
}
