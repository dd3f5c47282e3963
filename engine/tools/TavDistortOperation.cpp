#include "engine/tools/TavDistortOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavCubicSampler.h"
#include "engine/storage/TavLinearSampler.h"
#include "engine/storage/TavPremultipliedWindow.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavWriter.h"
#include "platform/TavParallel.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

struct TavDistortOperation::Values {
    TavPerspectiveTransform transform;
    TavRect contentBounds;
    int64_t interpolation = 0;
    bool highestQuality = false;
    bool keepEdgeColorIfPossible = false;
};

namespace {

const bool tavDistortOperationRegistered = TavOperationRegistry::registerOperation<TavDistortOperation>(QStringLiteral("TavDistortOperation"));

const QString kTransform = QStringLiteral("perspectiveTransform");
const QString kContentBounds = QStringLiteral("contentBounds");
const QString kInterpolation = QStringLiteral("interpolation");
const QString kHighestQuality = QStringLiteral("highestQuality");
const QString kMakeOpaque = QStringLiteral("makeOpaque");
const QString kKeepEdgeColor = QStringLiteral("keepEdgeColorIfPossible");

TavPoint mapPoint(const TavPerspectiveTransform& t, double x, double y)
{
    double w = t.m20 * x + t.m21 * y + t.m22;
    if (w == 0) w = 1;
    return {(t.m00 * x + t.m01 * y + t.m02) / w, (t.m10 * x + t.m11 * y + t.m12) / w};
}

// Whether the level's corner images keep the axes (possibly swapped): scales, translations,
// mirrors and quarter turns do; other rotations, skews and perspective do not.
bool keepsAxes(const TavPoint q[4])
{
    const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
    const bool swapped = same(q[0].x, q[1].x) && same(q[2].x, q[3].x) && same(q[0].y, q[2].y) && same(q[1].y, q[3].y);
    const bool kept = same(q[0].x, q[2].x) && same(q[1].x, q[3].x) && same(q[0].y, q[1].y) && same(q[2].y, q[3].y);
    return swapped || kept;
}

// Moves a sample within half a pixel of a content edge to the nearest pixel centre on its own
// side, so interpolation never blends the content with what lies outside it.
double keepInside(double v, double low, double high)
{
    if (v >= low - 0.5 && v < low) v = low - 0.5;
    else if (v >= low && v < low + 0.5) v = low + 0.5;
    if (v >= high - 0.5 && v < high) v = high - 0.5;
    else if (v >= high && v < high + 0.5) v = high + 0.5;
    return v;
}

// Output rows per band of the CPU pass: the band's window of weighted input stays in the cache.
constexpr int kBandRows = 32;

// The cells (floor(v − 0.5)) that sample positions fall in, each held to the input's pixels and
// two beyond them; positions that are not finite are left out (they are read the sampler's way).
struct CellRange {
    CellRange(int width, int height) : m_width(width), m_height(height) {}

    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const int cx = int(std::floor(std::clamp(x - 0.5, -2.0, m_width + 1.0)));
        const int cy = int(std::floor(std::clamp(y - 0.5, -2.0, m_height + 1.0)));
        x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
    }
    bool isEmpty() const { return x1 < x0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }

    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;

private:
    int m_width;
    int m_height;
};

}  // namespace

// A worker's memory for its bands: the sample positions of a band's columns and rows, the
// premultiplied input window, the grid's filtered rows and one output row.
struct TavDistortOperation::BandScratch {
    std::vector<double> xs, ys, windowMemory, gridMemory;
    std::vector<uint32_t> rowPixels;
};

TavDistortOperation::TavDistortOperation() = default;

TavDistortOperation::~TavDistortOperation() = default;

TavDistortOperation::Values TavDistortOperation::valuesFromParameters() const
{
    const QVariantMap& p = parameters();
    Values v;
    v.transform = p.value(kTransform).value<TavPerspectiveTransform>();
    v.contentBounds = p.value(kContentBounds).value<TavRect>();
    v.interpolation = p.value(kInterpolation).toLongLong();
    v.highestQuality = p.value(kHighestQuality).toBool();
    v.keepEdgeColorIfPossible = p.value(kKeepEdgeColor).toBool();
    return v;
}

bool TavDistortOperation::allowGPUProcessing() const { return !parameters().value(kHighestQuality).toBool(); }

TavRect TavDistortOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    const Values v = valuesFromParameters();
    const QList<TavPoint> content =
        TavPointsApplyPerspectiveTransform(TavPolygonFromRect(v.contentBounds), v.transform);
    const QList<TavPoint> reached = TavPolygonIntersection(TavPolygonFromRect(rect.insetBy(-1, -1)), content);
    if (reached.size() < 2) return TavRect::zero();
    const TavRect needed =
        TavBoundingRectOfPoints(TavPointsApplyPerspectiveTransform(reached, TavPerspectiveTransformInvert(v.transform)));
    int margin = int(std::ldexp(1.0, level - 1));
    if (v.interpolation >= 3) margin *= 2;
    const TavRect source = needed.insetBy(-margin, -margin).intersection(v.contentBounds).integral();
    return source.isNull() ? TavRect::zero() : source;
}

void TavDistortOperation::processCPU()
{
    const StorageRef& input = inputStorage1();
    const StorageRef& output = outputStorage();
    if (!input || !output || !output->data8()) return;
    const Values v = valuesFromParameters();
    if (parameters().contains(kMakeOpaque)) m_makeOpaque = parameters().value(kMakeOpaque).toBool();
    const bool makeOpaque = m_makeOpaque;

    // The transform in the pixels of the input's level, and its inverse for sampling.
    const double s = valueForMipmapLevel(1, mipmapLevelOfInputStorage());
    TavPoint q[4];
    const TavPoint corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const TavPoint p = mapPoint(v.transform, corners[i].x, corners[i].y);
        q[i] = TavPoint(p.x * s, p.y * s);
    }
    const TavPerspectiveTransform toSource = TavPerspectiveTransformInvert(
        TavPerspectiveTransformMakeRectToQuad(q[0], q[1], q[2], q[3], TavRect(0, 0, s, s)));
    const bool keepEdge = v.keepEdgeColorIfPossible && keepsAxes(q);
    const TavRect bounds(v.contentBounds.origin.x * s, v.contentBounds.origin.y * s, v.contentBounds.size.width * s,
                         v.contentBounds.size.height * s);

    const TavPoint u = output->untrimmedRectInPixels().origin;
    const TavPoint in = input->rectInPixels().origin;
    const TavRect inside = output->rectInPixels().offsetBy(-u.x, -u.y);
    const int width = output->width();
    const auto sourceOf = [&](int j, int i) { return mapPoint(toSource, j + u.x + 0.5, i + u.y + 0.5); };

    if (input->format() == 5 && output->format() == 5 && (!v.highestQuality || v.interpolation == 1)) {
        // Nearest RGBA 8-bit: a 32-bit copy per pixel, straight from the raw rows.
        TavParallel::apply(size_t(output->height()), [&](size_t row) {
            const int i = int(row);
            auto* target = reinterpret_cast<uint32_t*>(output->data8() + size_t(i) * size_t(output->bytesPerRow()));
            for (int j = 0; j < width; ++j) {
                const TavPoint p = sourceOf(j, i);
                const double column = std::round(p.x - in.x - 0.5), line = std::round(p.y - in.y - 0.5);
                uint32_t pixel = 0;
                if (column >= 0 && column < input->width() && line >= 0 && line < input->height())
                    std::memcpy(&pixel, input->data8() + size_t(line) * size_t(input->bytesPerRow()) + size_t(column) * 4, 4);
                target[j] = pixel;
            }
        });
        return;
    }

    // The input position sampled for output pixel (j, i); none outside the output's rect.
    const double insideX0 = inside.minX(), insideX1 = inside.maxX(), insideY0 = inside.minY(), insideY1 = inside.maxY();
    const auto samplePoint = [&](int j, int i) -> std::optional<TavPoint> {
        if (i < insideY0 || i >= insideY1 || j < insideX0 || j >= insideX1) return std::nullopt;
        TavPoint p = sourceOf(j, i);
        if (keepEdge) {
            p.x = keepInside(p.x, bounds.minX(), bounds.maxX());
            p.y = keepInside(p.y, bounds.minY(), bounds.maxY());
        }
        return TavPoint(p.x - in.x, p.y - in.y);
    };
    const std::unique_ptr<TavSampler> sampler = TavSamplerClassForInterpolation(v.interpolation)(*input);
    TavWriter writer(*output);
    const auto store = [&](uint32_t pixel, int j, int i) {
        writer.storePixel(makeOpaque ? pixel | 0xFF000000u : pixel, j, i);
    };
    // Rows [first, end) sampled pixel by pixel; clear outside the output's rect.
    const auto samplePixels = [&](int first, int end, auto&& sample) {
        for (int i = first; i < end; ++i)
            for (int j = 0; j < width; ++j) {
                if (const std::optional<TavPoint> p = samplePoint(j, i)) store(sample(p->x, p->y), j, i);
                else writer.storePixel(0, j, i);
            }
    };
    // Output rows go to the workers in bands, each worker walking its bands in order;
    // band(first, end, scratch) samples rows [first, end) with the worker's own scratch memory,
    // which it keeps from band to band.
    const auto run = [&](auto&& band) {
        const int height = output->height();
        const int bands = (height + kBandRows - 1) / kBandRows;
        const int workers = std::max(1, std::min(TavParallel::workerCount(), bands));
        if (m_bandScratch.size() < size_t(workers)) m_bandScratch.resize(size_t(workers));
        TavParallel::apply(size_t(workers), [&](size_t worker) {
            for (int first = int(worker) * kBandRows; first < height; first += workers * kBandRows)
                band(first, std::min(height, first + kBandRows), m_bandScratch[worker]);
        });
    };
    // Without cross terms the transform maps x from x alone and y from y alone (up to the sign of
    // a zero, which no sample tells apart), so the sample positions of a band whose pixels are all
    // inside the output's rect are its first row's and its first column's.
    const bool withoutCrossTerms = toSource.m01 == 0 && toSource.m10 == 0 && toSource.m20 == 0 && toSource.m21 == 0;
    // Those positions into the scratch's xs and ys, and their cells; whether they are all finite and
    // so form a grid.
    const auto gridPositions = [&](int first, int end, BandScratch& scratch, CellRange& cells) {
        std::vector<double>& xs = scratch.xs;
        std::vector<double>& ys = scratch.ys;
        if (first < insideY0 || end > insideY1 || insideX0 > 0 || width > insideX1) return false;
        for (int j = 0; j < width; ++j) xs[size_t(j)] = samplePoint(j, first)->x;
        for (int i = first; i < end; ++i) ys[size_t(i - first)] = samplePoint(0, i)->y;
        const auto finite = [](double v) { return std::isfinite(v); };
        if (!std::all_of(xs.begin(), xs.begin() + width, finite) ||
            !std::all_of(ys.begin(), ys.begin() + (end - first), finite))
            return false;
        for (int j = 0; j < width; ++j) cells.add(xs[size_t(j)], ys[0]);
        for (int i = first; i < end; ++i) cells.add(xs[0], ys[size_t(i - first)]);
        return true;
    };
    // The cells of every pixel's position; whether the positions form a grid all the same.
    const auto pixelPositions = [&](int first, int end, BandScratch& scratch, CellRange& cells) {
        bool grid = true;
        for (int i = first; i < end; ++i)
            for (int j = 0; j < width; ++j) {
                const std::optional<TavPoint> p = samplePoint(j, i);
                if (!p) {
                    grid = false;
                    continue;
                }
                cells.add(p->x, p->y);
                double& x = scratch.xs[size_t(j)];
                double& y = scratch.ys[size_t(i - first)];
                if (i == first) x = p->x;
                if (j == 0) y = p->y;
                grid = grid && p->x == x && p->y == y;
            }
        return grid;
    };
    // The concrete samplers inline their per-pixel read; nearest goes through the edge mode. The
    // cubic kernels take their 4 × 4 neighbourhoods from the band's input pixels weighted once;
    // where every row of a band samples the same columns and every column the same rows (scales,
    // shifts, mirrors), the rows are filtered along x once for the whole band.
    if (const auto* cubic = dynamic_cast<const TavCubicSampler*>(sampler.get())) {
        run([&](int first, int end, BandScratch& scratch) {
            scratch.xs.resize(size_t(width));
            scratch.ys.resize(size_t(end - first));
            CellRange cells(input->width(), input->height());
            const bool grid = (withoutCrossTerms && gridPositions(first, end, scratch, cells)) ||
                              pixelPositions(first, end, scratch, cells);
            std::optional<TavPremultipliedWindow> window;
            if (!cells.isEmpty() && TavPremultipliedWindow::fitsWidthHeight(cells.width() + 3, cells.height() + 3))
                window.emplace(*cubic, cells.x0 - 1, cells.y0 - 1, cells.width() + 3, cells.height() + 3, scratch.windowMemory);
            if (!window) return samplePixels(first, end, [cubic](double x, double y) { return cubic->sampleAt(x, y); });
            if (!grid) {
                return samplePixels(first, end, [cubic, &window](double x, double y) {
                    return cubic->sampleAtInWindow(x, y, *window);
                });
            }
            TavCubicSampler::Grid samples(*cubic, *window, scratch.xs.data(), width, scratch.gridMemory);
            std::vector<uint32_t>& rowPixels = scratch.rowPixels;
            rowPixels.resize(size_t(width));
            for (int i = first; i < end; ++i) {
                samples.sampleRow(scratch.ys[size_t(i - first)], rowPixels.data());
                for (int j = 0; j < width; ++j) store(rowPixels[size_t(j)], j, i);
            }
        });
    } else if (const auto* linear = dynamic_cast<const TavLinearSampler*>(sampler.get())) {
        run([&](int first, int end, BandScratch&) {
            samplePixels(first, end, [linear](double x, double y) { return linear->sampleAt(x, y); });
        });
    } else {
        run([&](int first, int end, BandScratch&) {
            samplePixels(first, end, [&sampler](double x, double y) { return sampler->sampleAtXAndY(x, y); });
        });
    }
}
