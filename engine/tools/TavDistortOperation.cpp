#include "engine/tools/TavDistortOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavCubicSampler.h"
#include "engine/storage/TavLinearSampler.h"
#include "engine/storage/TavPremultipliedWindow.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavWriter.h"
#include "platform/TavParallel.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"

#include <algorithm>
#include <QDebug>

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const bool tavDistortOperationRegistered = TavOperationRegistry::registerOperation<TavDistortOperation>(QStringLiteral("TavDistortOperation"));

const QString kTransform = QStringLiteral("perspectiveTransform");
const QString kContentBounds = QStringLiteral("contentBounds");
const QString kInterpolation = QStringLiteral("interpolation");
const QString kHighestQuality = QStringLiteral("highestQuality");
const QString kMakeOpaque = QStringLiteral("makeOpaque");
const std::array<QString, 9> kMatrixUniforms = {
    QStringLiteral("m00"), QStringLiteral("m01"), QStringLiteral("m02"), QStringLiteral("m10"), QStringLiteral("m11"),
    QStringLiteral("m12"), QStringLiteral("m20"), QStringLiteral("m21"), QStringLiteral("m22")};

TavPoint mapPoint(const TavPerspectiveTransform& t, double x, double y)
{
    double w = t.m20 * x + t.m21 * y + t.m22;
    if (w == 0) w = 1;
    return {(t.m00 * x + t.m01 * y + t.m02) / w, (t.m10 * x + t.m11 * y + t.m12) / w};
}

// The processing transform at the output's pixels: output pixel (j, i) stands for the level
// position (j + u.x + 0.5, i + u.y + 0.5), u the origin of the output's untrimmed rect. The
// column's products are worked out once per pass and the row's once per row; the sums are
// mapPoint's, in its order, so every position is the same double.
class DistortPixelMapping {
public:
    // A row's (or a column's) products.
    struct Terms {
        double x, y, w;
    };

    DistortPixelMapping(const TavPerspectiveTransform& toSource, TavPoint u, int width) : m_t(toSource), m_u(u), m_columns(size_t(width))
    {
        for (int j = 0; j < width; ++j) {
            const double x = j + u.x + 0.5;
            m_columns[size_t(j)] = {m_t.m00 * x, m_t.m10 * x, m_t.m20 * x};
        }
    }

    Terms row(int i) const
    {
        const double y = i + m_u.y + 0.5;
        return {m_t.m01 * y, m_t.m11 * y, m_t.m21 * y};
    }
    TavPoint at(int j, const Terms& row) const
    {
        const Terms& column = m_columns[size_t(j)];
        double w = column.w + row.w + m_t.m22;
        if (w == 0) w = 1;
        return {(column.x + row.x + m_t.m02) / w, (column.y + row.y + m_t.m12) / w};
    }
    // Without cross terms x follows from the column alone and y from the row alone (up to the
    // sign of a zero, which no sample tells apart).
    bool withoutCrossTerms() const { return m_t.m01 == 0 && m_t.m10 == 0 && m_t.m20 == 0 && m_t.m21 == 0; }

private:
    TavPerspectiveTransform m_t;
    TavPoint m_u;
    std::vector<Terms> m_columns;
};

// std::round (half away from zero) without the library call: v − trunc(v) is exact.
double distortRound(double v)
{
    const double whole = std::trunc(v), fraction = v - whole;
    return whole + (fraction >= 0.5 ? 1.0 : fraction <= -0.5 ? -1.0 : 0.0);
}

// The fast path's source column (or row) of a position: round(v − origin − 0.5) when that lies
// in 0 … size − 1, else −1.
int distortNearestIndex(double v, double origin, int size)
{
    const double index = distortRound(v - origin - 0.5);
    return index >= 0 && index < size ? int(index) : -1;
}

// Whether the level's corner images keep the axes (possibly swapped): scales, translations,
// mirrors and quarter turns do; other rotations, skews and perspective do not.
bool keepsAxes(const std::array<TavPoint, 4>& q)
{
    const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
    const bool swapped = same(q[0].x, q[1].x) && same(q[2].x, q[3].x) && same(q[0].y, q[2].y) && same(q[1].y, q[3].y);
    const bool kept = same(q[0].x, q[2].x) && same(q[1].x, q[3].x) && same(q[0].y, q[1].y) && same(q[2].y, q[3].y);
    return swapped || kept;
}

// The signed area of the corner b between a and c.
double turnAt(TavPoint a, TavPoint b, TavPoint c) { return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x); }

// A quad in ring order is convex when the turns at opposite corners agree in sign.
bool isConvexQuad(const QList<TavPoint>& q)
{
    return q.size() == 4 && turnAt(q[3], q[0], q[1]) * turnAt(q[1], q[2], q[3]) > 0 &&
           turnAt(q[0], q[1], q[2]) * turnAt(q[2], q[3], q[0]) > 0;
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

// The CPU pass's blocks of output pixels: rows per band, and columns per block where the
// transform has cross terms. The input window of a block stays in the cache.
constexpr int kBandRows = 32;
constexpr int kBlockColumns = 64;

// Output rows top … bottom − 1 by columns left … right − 1.
struct DistortBlock {
    int top, bottom, left, right;
    int rows() const { return bottom - top; }
    int columns() const { return right - left; }
};

// A sample position held to 2.5 pixels beyond the input's edges. Every sampler reads at most the
// four pixels around a position on each axis, which lie wholly outside the input from 1.5 pixels
// beyond its edges on; there the passes' samplers read transparent pixels only, so a position
// further out samples the same as one held there, and the cubic window of a block that reaches
// far past the input holds it.
double heldNearInput(double v, int size) { return std::clamp(v, -2.5, size + 2.5); }

// The cells (floor(v − 0.5)) that sample positions fall in, each held to the input's pixels and
// three beyond them, where positions held near the input fall; positions that are not finite
// are left out (they are read the sampler's way).
struct CellRange {
    CellRange(int width, int height) : m_width(width), m_height(height) {}

    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const int cx = int(std::floor(std::clamp(x - 0.5, -3.0, m_width + 2.0)));
        const int cy = int(std::floor(std::clamp(y - 0.5, -3.0, m_height + 2.0)));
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

// A worker's memory for its blocks: the sample positions of a block's columns and rows, the
// premultiplied input window, the grid's filtered rows and one output row.
struct TavDistortOperation::BlockScratch {
    std::vector<double> xs, ys, windowMemory, gridMemory;
    std::vector<uint32_t> rowPixels;
};

TavDistortOperation::TavDistortOperation() = default;

TavDistortOperation::~TavDistortOperation() = default;

void TavDistortOperation::init()
{
    TavOperation2::init();
    addTextureUniforms();
    addUniform(kInterpolation);
    for (const QString& name : kMatrixUniforms) addUniform(name);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavDistortOperation.glsl"));
}

void TavDistortOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    // Document space at every level: the shader maps document locations.
    const LevelValues v = updateValuesFromParametersForLevel(1);
    const TavPerspectiveTransform inverse = TavPerspectiveTransformInvert(v.perspectiveTransform);
    setUniformIntForName(v.interpolation == 1 ? 0 : 1, kInterpolation);
    const double entries[9] = {inverse.m00, inverse.m01, inverse.m02, inverse.m10, inverse.m11,
                               inverse.m12, inverse.m20, inverse.m21, inverse.m22};
    for (size_t i = 0; i < kMatrixUniforms.size(); ++i) setUniformFloatForName(float(entries[i]), kMatrixUniforms[i]);
}

TavDistortOperation::LevelValues TavDistortOperation::updateValuesFromParametersForLevel(int level) const
{
    const QVariantMap& p = parameters();
    LevelValues v;
    v.contentBounds = p.value(kContentBounds).value<TavRect>();
    v.perspectiveTransform = p.value(kTransform).value<TavPerspectiveTransform>();
    updateMatrixForLevel(v, level);
    v.interpolation = p.value(kInterpolation).toLongLong();
    return v;
}

void TavDistortOperation::updateMatrixForLevel(LevelValues& values, int level)
{
    const double s = valueForMipmapLevel(1, level);
    std::array<TavPoint, 4> q;
    const TavPoint corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < q.size(); ++i) {
        const TavPoint p = mapPoint(values.perspectiveTransform, corners[i].x, corners[i].y);
        q[i] = TavPoint(p.x * s, p.y * s);
    }
    values.perspectiveTransformForCurrentLevel = TavPerspectiveTransformMakeRectToQuad(q[0], q[1], q[2], q[3], TavRect(0, 0, s, s));
    values.keepEdgeColor = keepsAxes(q);
}

bool TavDistortOperation::allowGPUProcessing() const { return !parameters().value(kHighestQuality).toBool(); }

TavRect TavDistortOperation::destRectFromRect(const TavRect& rect) const
{
    const LevelValues v = updateValuesFromParametersForLevel(1);
    return TavBoundingRectOfPoints(TavPointsApplyPerspectiveTransform(TavQuadFromRect(rect), v.perspectiveTransform)).integral();
}

bool TavDistortOperation::mapsContentToConvexQuad(const LevelValues& v) const
{
    const TavPerspectiveTransform& t = v.perspectiveTransform;
    const QList<TavPoint> corners = TavPolygonFromRect(v.contentBounds);
    // A weight that changes sign between corners puts part of the content behind the viewer.
    int front = 0;
    for (const TavPoint& c : corners) front += t.m20 * c.x + t.m21 * c.y + t.m22 > 0 ? 1 : 0;
    if (front != 0 && front != corners.size()) return false;
    return isConvexQuad(TavPointsApplyPerspectiveTransform(corners, t));
}

QList<TavPoint> TavDistortOperation::realContentPointsForRect(const TavRect& rect, int level) const
{
    const TavRect grown = rect.insetBy(-1, -1);
    const LevelValues v = updateValuesFromParametersForLevel(level);
    if (!mapsContentToConvexQuad(v)) return TavPolygonFromRect(grown);
    const QList<TavPoint> content = TavPointsApplyPerspectiveTransform(TavPolygonFromRect(v.contentBounds), v.perspectiveTransform);
    return TavPolygonIntersection(TavPolygonFromRect(grown), content);
}

TavRect TavDistortOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    // An output rect without pixels (the null rect of a place outside the output's buffer among
    // them) needs nothing; mapped, its infinite corners would make a rect of NaN.
    if (rect.isEmpty()) return TavRect::zero();
    const LevelValues v = updateValuesFromParametersForLevel(1);
    if (!mapsContentToConvexQuad(v)) {
        // The clip assumes convex polygons: read everything rather than too little.
        qWarning("TavDistortOperation: the transformed content folds over; the whole content is read");
        return v.contentBounds.integral();
    }
    const QList<TavPoint> reached = realContentPointsForRect(rect, 1);
    if (reached.size() < 2) return TavRect::zero();
    const TavRect needed =
        TavBoundingRectOfPoints(TavPointsApplyPerspectiveTransform(reached, TavPerspectiveTransformInvert(v.perspectiveTransform)));
    int margin = int(std::ldexp(1.0, level - 1));
    if (v.interpolation >= 3) margin *= 2;
    const TavRect source = needed.insetBy(-margin, -margin).intersection(v.contentBounds).integral();
    return source.isNull() ? TavRect::zero() : source;
}

void TavDistortOperation::processCPU()
{
    const StorageRef& input = inputStorage1();
    const StorageRef& output = outputStorage();
    if (!input || !output) return;
    // Both passes write every pixel of the output.
    const TavStorageLock inputLock(*input, TavStorageLock::Kind::Read);
    const TavStorageLock outputLock(*output, TavStorageLock::Kind::Overwrite);
    if (!inputLock.hasPixels() || !outputLock.hasPixels()) return;
    if (parameters().contains(kMakeOpaque)) m_makeOpaque = parameters().value(kMakeOpaque).toBool();
    const LevelValues v = updateValuesFromParametersForLevel(mipmapLevelOfInputStorage());
    m_perspectiveTransformForProcessing = TavPerspectiveTransformInvert(v.perspectiveTransformForCurrentLevel);
    const bool highestQuality = parameters().value(kHighestQuality).toBool();
    if (input->format() == 5 && output->format() == 5 && (!highestQuality || v.interpolation == 1)) processFastTransform(v);
    else processTransform(v);
}

void TavDistortOperation::processFastTransform(const LevelValues&)
{
    const StorageRef& input = inputStorage1();
    const StorageRef& output = outputStorage();
    const TavPoint in = input->rectInPixels().origin;
    const int width = output->width(), inputWidth = input->width(), inputHeight = input->height();
    if (width <= 0) return;
    const DistortPixelMapping mapping(m_perspectiveTransformForProcessing, output->untrimmedRectInPixels().origin, width);
    const uint8_t* const source = input->data8();
    const size_t sourceRowBytes = size_t(input->bytesPerRow());
    const auto targetRow = [&](int i) { return reinterpret_cast<uint32_t*>(output->data8() + size_t(i) * size_t(output->bytesPerRow())); };
    // Nearest RGBA 8-bit: a 32-bit copy per pixel, straight from the raw rows.
    const auto copy = [&](const uint8_t* from, uint32_t* to) { std::memcpy(to, from, 4); };

    if (!mapping.withoutCrossTerms()) {
        TavParallel::apply(size_t(output->height()), [&](size_t row) {
            const int i = int(row);
            const DistortPixelMapping::Terms terms = mapping.row(i);
            uint32_t* target = targetRow(i);
            for (int j = 0; j < width; ++j) {
                const TavPoint p = mapping.at(j, terms);
                const int column = distortNearestIndex(p.x, in.x, inputWidth), line = distortNearestIndex(p.y, in.y, inputHeight);
                if (column >= 0 && line >= 0) copy(source + size_t(line) * sourceRowBytes + size_t(column) * 4, target + j);
                else target[j] = 0;
            }
        });
        return;
    }
    // Every row reads the same columns, and a row reads one input row: the columns are found
    // once. Where they follow each other (moves, whatever their fraction), a row is one copy of
    // consecutive pixels between two clear stretches.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int j = 0; j < width; ++j) columns[size_t(j)] = distortNearestIndex(mapping.at(j, mapping.row(0)).x, in.x, inputWidth);
    const auto firstRead = std::find_if(columns.begin(), columns.end(), [](int c) { return c >= 0; });
    const int first = int(firstRead - columns.begin());
    int end = first;
    while (end < width && columns[size_t(end)] == columns[size_t(first)] + (end - first)) ++end;
    const bool oneStretch = std::all_of(columns.begin() + end, columns.end(), [](int c) { return c < 0; });
    TavParallel::apply(size_t(output->height()), [&](size_t row) {
        const int i = int(row);
        uint32_t* target = targetRow(i);
        const int line = distortNearestIndex(mapping.at(0, mapping.row(i)).y, in.y, inputHeight);
        if (line < 0) {
            std::fill(target, target + width, 0u);
            return;
        }
        const uint8_t* sourceLine = source + size_t(line) * sourceRowBytes;
        if (oneStretch) {
            std::fill(target, target + first, 0u);
            if (end > first) std::memcpy(target + first, sourceLine + size_t(columns[size_t(first)]) * 4, size_t(end - first) * 4);
            std::fill(target + end, target + width, 0u);
            return;
        }
        for (int j = 0; j < width; ++j) {
            const int column = columns[size_t(j)];
            if (column >= 0) copy(sourceLine + size_t(column) * 4, target + j);
            else target[j] = 0;
        }
    });
}

void TavDistortOperation::processTransform(const LevelValues& v)
{
    const StorageRef& input = inputStorage1();
    const StorageRef& output = outputStorage();
    const bool makeOpaque = m_makeOpaque;
    const bool keepEdge = v.keepEdgeColor;
    // The content bounds in the level's pixels, so the edges stay crisp at every level.
    const double s = valueForMipmapLevel(1, mipmapLevelOfInputStorage());
    const TavRect bounds(v.contentBounds.origin.x * s, v.contentBounds.origin.y * s, v.contentBounds.size.width * s,
                         v.contentBounds.size.height * s);
    const TavPoint u = output->untrimmedRectInPixels().origin;
    const TavPoint in = input->rectInPixels().origin;
    const TavRect inside = output->rectInPixels().offsetBy(-u.x, -u.y);
    const int width = output->width(), height = output->height(), inputWidth = input->width(), inputHeight = input->height();
    const DistortPixelMapping mapping(m_perspectiveTransformForProcessing, u, width);

    // The input position sampled for output pixel (j, i), whose row's terms are given; none
    // outside the output's rect.
    const double insideX0 = inside.minX(), insideX1 = inside.maxX(), insideY0 = inside.minY(), insideY1 = inside.maxY();
    const auto samplePoint = [&](int j, int i, const DistortPixelMapping::Terms& row) -> std::optional<TavPoint> {
        if (i < insideY0 || i >= insideY1 || j < insideX0 || j >= insideX1) return std::nullopt;
        TavPoint p = mapping.at(j, row);
        if (keepEdge) {
            p.x = keepInside(p.x, bounds.minX(), bounds.maxX());
            p.y = keepInside(p.y, bounds.minY(), bounds.maxY());
        }
        return TavPoint(heldNearInput(p.x - in.x, inputWidth), heldNearInput(p.y - in.y, inputHeight));
    };
    const std::unique_ptr<TavSampler> sampler = TavSamplerClassForInterpolation(v.interpolation)(*input);
    TavWriter writer(*output);
    const auto store = [&](uint32_t pixel, int j, int i) {
        writer.storePixel(makeOpaque ? pixel | 0xFF000000u : pixel, j, i);
    };
    // The block's pixels sampled one by one; clear outside the output's rect.
    const auto samplePixels = [&](const DistortBlock& b, auto&& sample) {
        for (int i = b.top; i < b.bottom; ++i) {
            const DistortPixelMapping::Terms row = mapping.row(i);
            for (int j = b.left; j < b.right; ++j) {
                if (const std::optional<TavPoint> p = samplePoint(j, i, row)) store(sample(p->x, p->y), j, i);
                else writer.storePixel(0, j, i);
            }
        }
    };
    // Without cross terms every row of a band samples the same columns: its blocks are whole
    // rows, so the rows' filtering along x is shared by the band. Otherwise a band's input
    // reaches across the rows it turns through, and blocks of a few columns keep the input
    // window of each small.
    const bool withoutCrossTerms = mapping.withoutCrossTerms();
    const int blockColumns = withoutCrossTerms ? std::max(1, width) : kBlockColumns;
    // Blocks go to the workers in turn, each worker walking its blocks in order;
    // block(b, scratch) samples b with the worker's own scratch memory, which it keeps from block
    // to block.
    const auto run = [&](auto&& block) {
        const int across = (width + blockColumns - 1) / blockColumns;
        const int blocks = across * ((height + kBandRows - 1) / kBandRows);
        const int workers = std::max(1, std::min(TavParallel::workerCount(), blocks));
        if (m_blockScratch.size() < size_t(workers)) m_blockScratch.resize(size_t(workers));
        TavParallel::apply(size_t(workers), [&](size_t worker) {
            for (int index = int(worker); index < blocks; index += workers) {
                const int top = index / across * kBandRows, left = index % across * blockColumns;
                block(DistortBlock{top, std::min(height, top + kBandRows), left, std::min(width, left + blockColumns)},
                      m_blockScratch[worker]);
            }
        });
    };
    // A whole-row block's sample positions, when its pixels are all inside the output's rect, are
    // its first row's and its first column's (the transform has no cross terms): those into the
    // scratch's xs and ys, and their cells; whether they are all finite and so form a grid.
    const auto gridPositions = [&](const DistortBlock& b, BlockScratch& scratch, CellRange& cells) {
        std::vector<double>& xs = scratch.xs;
        std::vector<double>& ys = scratch.ys;
        if (b.top < insideY0 || b.bottom > insideY1 || insideX0 > 0 || width > insideX1) return false;
        const DistortPixelMapping::Terms firstRow = mapping.row(b.top);
        for (int j = 0; j < width; ++j) xs[size_t(j)] = samplePoint(j, b.top, firstRow)->x;
        for (int i = b.top; i < b.bottom; ++i) ys[size_t(i - b.top)] = samplePoint(0, i, mapping.row(i))->y;
        const auto finite = [](double v) { return std::isfinite(v); };
        if (!std::all_of(xs.begin(), xs.begin() + width, finite) || !std::all_of(ys.begin(), ys.begin() + b.rows(), finite))
            return false;
        for (int j = 0; j < width; ++j) cells.add(xs[size_t(j)], ys[0]);
        for (int i = b.top; i < b.bottom; ++i) cells.add(xs[0], ys[size_t(i - b.top)]);
        return true;
    };
    // The cells of every pixel's position; whether the positions form a grid all the same, their
    // columns' x in xs and their rows' y in ys.
    const auto pixelPositions = [&](const DistortBlock& b, BlockScratch& scratch, CellRange& cells) {
        bool grid = true;
        for (int i = b.top; i < b.bottom; ++i) {
            const DistortPixelMapping::Terms row = mapping.row(i);
            for (int j = b.left; j < b.right; ++j) {
                const std::optional<TavPoint> p = samplePoint(j, i, row);
                if (!p) {
                    grid = false;
                    continue;
                }
                cells.add(p->x, p->y);
                double& x = scratch.xs[size_t(j - b.left)];
                double& y = scratch.ys[size_t(i - b.top)];
                if (i == b.top) x = p->x;
                if (j == b.left) y = p->y;
                grid = grid && p->x == x && p->y == y;
            }
        }
        return grid;
    };
    // The concrete samplers inline their per-pixel read; nearest goes through the edge mode. The
    // cubic kernels take their 4 × 4 neighbourhoods from the block's input pixels weighted once;
    // where every row of a block samples the same columns and every column the same rows (scales,
    // shifts, mirrors), the rows are filtered along x once for the whole block.
    if (const auto* cubic = dynamic_cast<const TavCubicSampler*>(sampler.get())) {
        run([&](const DistortBlock& b, BlockScratch& scratch) {
            scratch.xs.resize(size_t(b.columns()));
            scratch.ys.resize(size_t(b.rows()));
            CellRange cells(input->width(), input->height());
            const bool grid = (withoutCrossTerms && gridPositions(b, scratch, cells)) || pixelPositions(b, scratch, cells);
            std::optional<TavPremultipliedWindow> window;
            if (!cells.isEmpty() && TavPremultipliedWindow::fitsWidthHeight(cells.width() + 3, cells.height() + 3))
                window.emplace(*cubic, cells.x0 - 1, cells.y0 - 1, cells.width() + 3, cells.height() + 3, scratch.windowMemory);
            if (!window) return samplePixels(b, [cubic](double x, double y) { return cubic->sampleAt(x, y); });
            if (!grid) {
                return samplePixels(b, [cubic, &window](double x, double y) { return cubic->sampleAtInWindow(x, y, *window); });
            }
            TavCubicSampler::Grid samples(*cubic, *window, scratch.xs.data(), b.columns(), scratch.gridMemory);
            std::vector<uint32_t>& rowPixels = scratch.rowPixels;
            rowPixels.resize(size_t(b.columns()));
            for (int i = b.top; i < b.bottom; ++i) {
                samples.sampleRow(scratch.ys[size_t(i - b.top)], rowPixels.data());
                for (int j = b.left; j < b.right; ++j) store(rowPixels[size_t(j - b.left)], j, i);
            }
        });
    } else if (const auto* linear = dynamic_cast<const TavLinearSampler*>(sampler.get())) {
        run([&](const DistortBlock& b, BlockScratch&) { samplePixels(b, [linear](double x, double y) { return linear->sampleAt(x, y); }); });
    } else {
        run([&](const DistortBlock& b, BlockScratch&) {
            samplePixels(b, [&sampler](double x, double y) { return sampler->sampleAtXAndY(x, y); });
        });
    }
}
