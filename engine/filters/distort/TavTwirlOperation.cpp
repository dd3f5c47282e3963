#include "engine/filters/distort/TavTwirlOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavLinearSampler.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
const bool tavTwirlOperationRegistered = TavOperationRegistry::registerOperation<TavTwirlOperation>(QStringLiteral("TavTwirlOperation"));

// Every pixel of the output, over the rows of all cores: the document location of its centre
// mapped to the location it shows, read from input 1, or, where the mapping leaves the pixel in
// place, input 1's own pixel there, exactly.
template <class Map, class Read>
void storeMappedRows(TavStorage2& output, const TavSampler& input, TavPoint outputOrigin, TavPoint inputOrigin, Map&& map, Read&& read)
{
    TavWriter writer(output);
    const int width = output.width();
    const int dx = int(outputOrigin.x - inputOrigin.x), dy = int(outputOrigin.y - inputOrigin.y);
    TavKernelRows::forEachRow(output.height(), [&](int y) {
        for (int x = 0; x < width; ++x) {
            const std::optional<TavPoint> q = map(TavPoint(x + outputOrigin.x + 0.5, y + outputOrigin.y + 0.5));
            writer.storePixel(q ? read(q->x - inputOrigin.x, q->y - inputOrigin.y) : input.getPixelAt(x + dx, y + dy), x, y);
        }
    });
}
}  // namespace

TavTwirlOperation::TavTwirlOperation() : TavEllipticDistortOperation(kPrefix, kAngle.key, false) {}

void TavTwirlOperation::init() { initWithUniformsAndShader({kAngle.key}, "TavTwirlOperation.glsl"); }

bool TavTwirlOperation::highestQuality() const { return TavOperationParameters::boolValue(*this, QLatin1String(TavKernelParameters::kHighestQuality)); }

TavRect TavTwirlOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return highestQuality() ? rect : TavEllipticDistortOperation::processingRectFromRectInLevel(rect, level);
}

bool TavTwirlOperation::mapNormalised(TavPoint n, double r, TavPoint& mapped) const
{
    const double t = 1 - r;
    if (t < 0) return false;
    mapped = turned(n, cache().strength * t * t);
    return true;
}

void TavTwirlOperation::processCPU()
{
    const StorageRef& input = inputStorage1();
    const StorageRef& output = outputStorage();
    if (!input || !output) return;
    const TavStorageLock reading(*input, TavStorageLock::Kind::Read);
    const TavStorageLock writing(*output, TavStorageLock::Kind::Overwrite);
    if (!reading.hasPixels() || !writing.hasPixels()) return;

    const TavRect outputRect = outputUntrimmedRect().isNull() ? output->untrimmedRectInDocumentSpace() : outputUntrimmedRect();
    const TavPoint outputOrigin = outputRect.origin;
    const TavPoint inputOrigin = input->untrimmedRectInDocumentSpace().origin;
    if (!highestQuality()) {
        // Nothing turns: every pixel shows its own input pixel, never what the output held.
        TavNearestSampler nearest(*input);
        nearest.setEdgeMode(edgeMode());
        storeMappedRows(*output, nearest, outputOrigin, inputOrigin, [](TavPoint) { return std::optional<TavPoint>(); },
                        [&](double x, double y) { return nearest.sampleAtXAndY(x, y); });
        return;
    }
    // The half-axes as the pass computes them: the box times the scale in single precision,
    // halved in double. The ring value and the angle are rounded to single precision, as the GPU
    // holds them.
    const Cache& cache = this->cache();
    const double width = double(float(boxWidth()) * scale()) / 2, height = double(float(boxHeight()) * scale()) / 2;
    TavPoint s = cache.proportional ? TavPoint(width, height) : TavPoint(std::min(width, height), std::min(width, height));
    if (s.x == 0) s.x = kZeroHalfAxis;
    if (s.y == 0) s.y = kZeroHalfAxis;
    const auto twirled = [&cache, s](TavPoint p) -> std::optional<TavPoint> {
        const TavPoint n((p.x - cache.center.x) / s.x, (p.y - cache.center.y) / s.y);
        const float t = float(1.0 - std::sqrt(n.x * n.x + n.y * n.y));
        if (t < 0) return std::nullopt;
        const TavPoint m = turned(n, double(float(cache.strength * t * t)));
        return TavPoint(cache.center.x + s.x * m.x, cache.center.y + s.y * m.y);
    };
    if (interpolation()) {
        TavLinearSampler linear(*input);
        linear.setEdgeMode(edgeMode());
        storeMappedRows(*output, linear, outputOrigin, inputOrigin, twirled, [&](double x, double y) { return linear.sampleAt(x, y); });
    } else {
        TavNearestSampler nearest(*input);
        nearest.setEdgeMode(edgeMode());
        storeMappedRows(*output, nearest, outputOrigin, inputOrigin, twirled, [&](double x, double y) { return nearest.sampleAtXAndY(x, y); });
    }
}
