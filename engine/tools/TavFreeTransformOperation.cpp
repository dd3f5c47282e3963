#include "engine/tools/TavFreeTransformOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "platform/TavParallel.h"
#include "util/TavGeomUtilities.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

const bool tavFreeTransformOperationRegistered =
    TavOperationRegistry::registerOperation<TavFreeTransformOperation>(TavFreeTransformOperation::kClassName);

TavRect boundsOfMappedRect(const TavRect& rect, const QTransform& transform)
{
    return TavBoundingRectOfPoints(TavPointsApplyAffineTransform(TavQuadFromRect(rect), transform)).integral();
}

// One output row's walk through the input: the source of column x is (x0 + x * dx, y0 + x * dy)
// in 32.32 fixed point, the input's pixel at the floors of the two. Each position is computed
// afresh from the row's start, so no error builds up along the row.
struct TavRotationRowWalk {
    static constexpr double kOne = 4294967296.0;
    int64_t x0, y0, dx, dy;

    TavRotationRowWalk(QPointF start, QPointF step)
        : x0(std::llround(start.x() * kOne)), y0(std::llround(start.y() * kOne)), dx(std::llround(step.x() * kOne)),
          dy(std::llround(step.y() * kOne))
    {
    }
    int64_t column(int x) const { return (x0 + int64_t(x) * dx) >> 32; }
    int64_t row(int x) const { return (y0 + int64_t(x) * dy) >> 32; }
    bool inside(int x, int width, int height) const
    {
        const int64_t c = column(x), r = row(x);
        return c >= 0 && c < width && r >= 0 && r < height;
    }
};

// The columns [first, last) of an output row of `columns` pixels whose sources fall inside the
// input. Both coordinates move linearly along the row, so those columns are one run; its ends are
// estimated in doubles and then settled on the walk itself.
std::pair<int, int> insideRunOfRow(const TavRotationRowWalk& walk, QPointF start, QPointF step, int columns, int width, int height)
{
    double lo = 0, hi = columns;
    const auto clip = [&](double s, double d, double limit) {
        if (d == 0) {
            if (s < 0 || s >= limit) hi = lo;
            return;
        }
        const double a = -s / d, b = (limit - s) / d;
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    };
    clip(start.x(), step.x(), width);
    clip(start.y(), step.y(), height);
    if (!(hi > lo)) return {0, 0};
    int first = std::clamp(int(std::floor(lo)), 0, columns), last = std::clamp(int(std::ceil(hi)), 0, columns);
    while (first < last && !walk.inside(first, width, height)) ++first;
    while (first > 0 && walk.inside(first - 1, width, height)) --first;
    while (last > first && !walk.inside(last - 1, width, height)) --last;
    while (last < columns && walk.inside(last, width, height)) ++last;
    return {first, last};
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
    const TavPoint in = input->rectInPixels().origin;
    const int width = input->width(), height = input->height(), columns = output->width(), rows = output->height();
    const size_t inputRowBytes = size_t(input->bytesPerRow()), outputRowBytes = size_t(output->bytesPerRow());
    const uint8_t* source = input->data8();
    // One column further along a row moves the source by the linear part's first column.
    const QPointF step(toSource.m11(), toSource.m12());
    struct Row {
        TavRotationRowWalk walk;
        int first, last;
    };
    std::vector<Row> band;
    band.reserve(kBandRows);
    for (int top = core * kBandRows; top < rows; top += cores * kBandRows) {
        const int bottom = std::min(rows, top + kBandRows);
        band.clear();
        for (int y = top; y < bottom; ++y) {
            // Sampled at pixel centres, so that a half turn about the middle of the input maps
            // it onto itself.
            const QPointF start = toSource.map(QPointF(o.x + 0.5, y + o.y + 0.5)) - QPointF(in.x, in.y);
            const TavRotationRowWalk walk(start, step);
            const auto [first, last] = insideRunOfRow(walk, start, step, columns, width, height);
            uint8_t* row = output->data8() + size_t(y) * outputRowBytes;
            std::memset(row, 0, size_t(first) * 4);
            std::memset(row + size_t(last) * 4, 0, size_t(columns - last) * 4);
            band.push_back({walk, first, last});
        }
        // Square blocks of the band one after the other: the input a block reads, a turned
        // square of about the same size, stays in the cache while the block's rows read it.
        for (int left = 0; left < columns; left += kBandRows) {
            const int right = std::min(columns, left + kBandRows);
            for (int y = top; y < bottom; ++y) {
                const Row& r = band[size_t(y - top)];
                uint8_t* row = output->data8() + size_t(y) * outputRowBytes;
                for (int x = std::max(left, r.first), end = std::min(right, r.last); x < end; ++x)
                    std::memcpy(row + size_t(x) * 4, source + size_t(r.walk.row(x)) * inputRowBytes + size_t(r.walk.column(x)) * 4, 4);
            }
        }
    }
}
