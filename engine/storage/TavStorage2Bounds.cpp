// Where a storage's content lies, and cutting the storage down to it: alpha bounds (single- and
// multi-core), bounds against a reference colour, smart bounds, crop, clearing a tile outside
// its used region, the corner-pixel cache and the opacity test.

#include "engine/storage/TavStorage2.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/storage/TavHalf.h"
#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavParallel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Running extremes of the pixels that count; the null rect while none did.
struct Extremes {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;

    void add(int x, int y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    TavRect rect() const
    {
        if (minX == INT_MAX || minY == INT_MAX || maxX == INT_MIN || maxY == INT_MIN) return TavRect::null();
        return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
    }
};

int threshold8(float minAlpha) { return int(std::lround(double(minAlpha) * 255.0)); }

// The alpha bounds of an 8-bit storage (format 1: every byte is alpha; format 5: every fourth
// from 3) in one pass over its rows. Every row is folded into a byte-wise maximum of each
// column and into a maximum per byte lane of the row; the lanes give the rows that count, and
// the column maxima the columns. A row with no alpha above the threshold adds nothing above it
// to any column, so folding every row answers exactly the columns of the counting pixels.
class AlphaBoundsScan {
public:
    AlphaBoundsScan(const uint8_t* data, int bytesPerRow, int width, int stride, int threshold)
        : m_data(data), m_bytesPerRow(size_t(bytesPerRow)), m_rowBytes(size_t(width) * size_t(stride)),
          m_width(width), m_stride(stride), m_threshold(threshold)
    {
    }

    // Rows are cut into contiguous bands, one per worker; the bands' answers are merged, so the
    // result does not depend on the worker count.
    TavRect run(int height, int workers) const
    {
        const int bands = std::clamp(workers, 1, height);
        std::vector<Band> results(size_t(bands), Band{m_rowBytes});
        const auto scanBand = [&](size_t k) {
            scanRows(int(int64_t(height) * int64_t(k) / bands), int(int64_t(height) * int64_t(k + 1) / bands), results[k]);
        };
        if (bands == 1) scanBand(0);
        else TavParallel::apply(size_t(bands), scanBand);
        Band& merged = results[0];
        for (size_t k = 1; k < results.size(); ++k) merged.merge(results[k]);
        if (merged.top > merged.bottom) return TavRect::null();
        const int left = firstCountingColumn(merged.columns.data());
        const int right = lastCountingColumn(merged.columns.data());
        return {double(left), double(merged.top), double(right - left + 1), double(merged.bottom - merged.top + 1)};
    }

private:
    static constexpr size_t kLanes = 16;  // one vector register; a multiple of every stride
    static constexpr int kRowsPerFold = 8;

    struct Band {
        explicit Band(size_t rowBytes) : columns(rowBytes, 0) {}
        void merge(const Band& other)
        {
            top = std::min(top, other.top);
            bottom = std::max(bottom, other.bottom);
            for (size_t i = 0; i < columns.size(); ++i) columns[i] = std::max(columns[i], other.columns[i]);
        }
        int top = INT_MAX;
        int bottom = INT_MIN;
        std::vector<uint8_t> columns;
    };

    void scanRows(int first, int end, Band& band) const
    {
        int y = first;
        for (; y + kRowsPerFold <= end; y += kRowsPerFold) foldRowsMarking<kRowsPerFold>(y, band);
        for (; y < end; ++y) foldRowsMarking<1>(y, band);
    }

    template <int Rows>
    void foldRowsMarking(int y, Band& band) const
    {
        uint8_t largest[Rows];
        foldRows<Rows>(m_data + size_t(y) * m_bytesPerRow, band.columns.data(), largest);
        for (int r = 0; r < Rows; ++r) {
            if (int(largest[r]) <= m_threshold) continue;
            band.top = std::min(band.top, y + r);
            band.bottom = y + r;
        }
    }

    // Folds `Rows` consecutive rows into the column maxima and answers each row's largest alpha
    // byte. The rows are folded together before the column maxima are read and written, so the
    // columns cost one load and one store per group of rows; the byte maxima of whole blocks
    // vectorise, and only the alpha lanes are looked at after.
    template <int Rows>
    void foldRows(const uint8_t* __restrict first, uint8_t* __restrict columns, uint8_t* largest) const
    {
        uint8_t lanes[Rows][kLanes] = {};
        size_t i = 0;
        for (; i + kLanes <= m_rowBytes; i += kLanes) {
            uint8_t folded[kLanes];
            std::memcpy(folded, columns + i, kLanes);
            for (int r = 0; r < Rows; ++r) {
                const uint8_t* __restrict row = first + size_t(r) * m_bytesPerRow + i;
                // Values, not the references std::max answers, so the loop vectorises.
                for (size_t j = 0; j < kLanes; ++j) {
                    const uint8_t v = row[j], lane = lanes[r][j], fold = folded[j];
                    folded[j] = fold > v ? fold : v;
                    lanes[r][j] = lane > v ? lane : v;
                }
            }
            std::memcpy(columns + i, folded, kLanes);
        }
        for (size_t j = 0; i + j < m_rowBytes; ++j)
            for (int r = 0; r < Rows; ++r) {
                const uint8_t v = first[size_t(r) * m_bytesPerRow + i + j];
                columns[i + j] = std::max(columns[i + j], v);
                lanes[r][j] = std::max(lanes[r][j], v);
            }
        for (int r = 0; r < Rows; ++r) {
            largest[r] = 0;
            for (size_t j = size_t(m_stride - 1); j < kLanes; j += size_t(m_stride)) largest[r] = std::max(largest[r], lanes[r][j]);
        }
    }

    bool columnCounts(const uint8_t* columns, int x) const
    {
        return int(columns[size_t(x) * size_t(m_stride) + size_t(m_stride - 1)]) > m_threshold;
    }
    int firstCountingColumn(const uint8_t* columns) const
    {
        int x = 0;
        while (x < m_width - 1 && !columnCounts(columns, x)) ++x;
        return x;
    }
    int lastCountingColumn(const uint8_t* columns) const
    {
        int x = m_width - 1;
        while (x > 0 && !columnCounts(columns, x)) --x;
        return x;
    }

    const uint8_t* m_data;
    size_t m_bytesPerRow;
    size_t m_rowBytes;
    int m_width;
    int m_stride;
    int m_threshold;
};

// Below this many bytes one core scans faster than waking the workers.
constexpr uint64_t kParallelScanBytes = uint64_t(4) << 20;

// Every pixel of a 16-bit or half-float storage, in order.
template <class Counts>
TavRect visitAll(const uint8_t* data, int width, int height, int bytesPerRow, int stride, int offset, Counts counts)
{
    Extremes e;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + size_t(y) * size_t(bytesPerRow) + offset;
        for (int x = 0; x < width; ++x) {
            uint16_t v;
            std::memcpy(&v, row + size_t(x) * size_t(stride), 2);
            if (counts(v)) e.add(x, y);
        }
    }
    return e.rect();
}

bool alphaCountsHalf(uint16_t h, float threshold) { return TavHalf::toFloat(h) > threshold; }

// Visits every RGBA 8-bit pixel and collects those `counts` accepts.
template <class Counts>
TavRect visitRGBA8(const TavStorage2& s, Counts counts)
{
    Extremes e;
    for (int y = 0; y < s.height(); ++y) {
        const uint8_t* p = s.data8() + size_t(y) * size_t(s.bytesPerRow());
        for (int x = 0; x < s.width(); ++x, p += 4)
            if (counts(p)) e.add(x, y);
    }
    return e.rect();
}

int difference(uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)); }

}  // namespace

// ------------------------------------------------------------------------------------------
// Alpha bounds

TavRect TavStorage2::contentBounds()
{
    if (m_cachedContentBounds) return *m_cachedContentBounds;
    const TavRect bounds = contentBoundsWithMinAlpha(0);
    m_cachedContentBounds = bounds;
    return bounds;
}

TavRect TavStorage2::contentBoundsWithMinAlpha(float minAlpha) { return scanBoundsWithMinAlpha(minAlpha, false); }

TavRect TavStorage2::contentBoundsMultiCoreWithMinAlpha(float minAlpha) { return scanBoundsWithMinAlpha(minAlpha, true); }

TavRect TavStorage2::scanBoundsWithMinAlpha(float minAlpha, bool multiCore)
{
    if (isEmpty()) return TavRect::null();
    const int w = width(), h = height();
    // Two opposite corners with some alpha: the content spans the storage.
    const std::optional<TavColor> first = colorAtLocation(TavPoint(0, 0));
    const std::optional<TavColor> last = colorAtLocation(TavPoint(w - 1, h - 1));
    if (first && last && float(first->a) > 0 && float(last->a) > 0) return {0, 0, double(w), double(h)};

    const TavStorageLock lock(*this, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return TavRect::null();
    switch (m_format) {
    case 3:
    case 7: {
        const int t = threshold8(minAlpha) * 256;
        return visitAll(m_data8, w, h, m_bytesPerRow, m_bytesPerPixel, m_format == 7 ? 6 : 0,
                        [t](uint16_t a) { return int(a) > t; });
    }
    case 2:
    case 6: {
        const float t = minAlpha < 1.525902189669642e-6f ? 1.5259022e-6f : minAlpha;
        return visitAll(m_data8, w, h, m_bytesPerRow, m_bytesPerPixel, m_format == 6 ? 6 : 0,
                        [t](uint16_t a) { return alphaCountsHalf(a, t); });
    }
    case 1:
    case 5: return scanBounds8(m_data8, m_bytesPerRow, minAlpha, multiCore);
    default: return TavRect::null();
    }
}

TavRect TavStorage2::scanBounds8(const uint8_t* pixels, int32_t bytesPerRow, float minAlpha, bool multiCore)
{
    const int h = height();
    const AlphaBoundsScan scan(pixels, bytesPerRow, width(), m_format == 5 ? 4 : 1, threshold8(minAlpha));
    const bool worthWorkers = multiCore && uint64_t(h) * uint64_t(bytesPerRow) >= kParallelScanBytes;
    const TavRect bounds = scan.run(h, worthWorkers ? TavStorageManager::sharedInstance().cpuCores() : 1);
    // Faint pixels under a positive threshold are still content: only an empty scan at
    // threshold 0 makes the storage plain.
    if (bounds.isNull() && minAlpha == 0) markPlain();
    return bounds;
}

// ------------------------------------------------------------------------------------------
// Colour bounds

TavRect TavStorage2::trimContentBoundsWithMode(int mode)
{
    if (m_format != 5) return TavRect::null();
    const TavStorageLock lock(*this, TavStorageLock::Kind::Read);
    const int w = width(), h = height();
    if (!lock.hasPixels() || w == 0 || h == 0) return TavRect::null();
    uint8_t ref[4] = {0, 0, 0, 0};
    if (mode == 2) std::memcpy(ref, m_data8, 4);
    else if (mode == 3) std::memcpy(ref, m_data8 + size_t(h - 1) * size_t(m_bytesPerRow) + size_t(w - 1) * 4, 4);
    return visitRGBA8(*this, [&ref](const uint8_t* p) {
        if (difference(p[3], ref[3]) >= 2) return true;
        return p[3] >= 2 && (difference(p[0], ref[0]) >= 2 || difference(p[1], ref[1]) >= 2 ||
                             difference(p[2], ref[2]) >= 2);
    });
}

TavRect TavStorage2::smartContentBounds()
{
    if (m_format != 5) return TavRect::null();
    const TavStorageLock lock(*this, TavStorageLock::Kind::Read);
    const int w = width(), h = height();
    if (!lock.hasPixels() || w == 0 || h == 0) return TavRect::null();
    const auto at = [this](int x, int y) { return m_data8 + size_t(y) * size_t(m_bytesPerRow) + size_t(x) * 4; };
    const auto uniform = [&](int x0, int y0, int dx, int dy, int count, uint8_t c) {
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = at(x0 + i * dx, y0 + i * dy);
            const bool matches = (p[3] == 0 && c == 0) || (p[0] == c && p[1] == c && p[2] == c && p[3] == c);
            if (!matches) return false;
        }
        return true;
    };
    struct Edge {
        int x0, y0, dx, dy, count;
        uint8_t c;
    };
    const Edge edges[4] = {{0, 0, 1, 0, w, at(0, 0)[0]},
                           {0, h - 1, 1, 0, w, at(0, h - 1)[0]},
                           {0, 0, 0, 1, h, at(0, 0)[0]},
                           {w - 1, 0, 0, 1, h, at(w - 1, 0)[0]}};
    int background = 0;   // 0: transparent
    for (const Edge& e : edges) {
        if (!uniform(e.x0, e.y0, e.dx, e.dy, e.count, e.c)) continue;
        if (e.c == 0) {
            background = 0;
            break;
        }
        if (background == 0) background = e.c;
    }
    const uint8_t c = uint8_t(background);
    return visitRGBA8(*this, [c](const uint8_t* p) {
        return p[3] != c || (p[3] != 0 && (p[0] != c || p[1] != c || p[2] != c));
    });
}

// ------------------------------------------------------------------------------------------
// Trim and crop

bool TavStorage2::trim() { return trimWithMinAlpha(0); }

bool TavStorage2::trimWithMinAlpha(float minAlpha)
{
    const TavRect bounds = minAlpha == 0 ? contentBounds() : contentBoundsWithMinAlpha(minAlpha);
    if (bounds.isNull()) return false;
    cropToRect(bounds);
    return true;
}

bool TavStorage2::cropToRect(const TavRect& rect)
{
    if (rect.size.width == 0 || rect.size.height == 0 || rect.isNull()) return false;
    constexpr double kLimit = 999999;
    for (const double v : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})
        if (!(v >= -kLimit && v <= kLimit)) return false;   // NaN too
    const int64_t x0 = int64_t(rect.minX()), y0 = int64_t(rect.minY());
    const int64_t x1 = int64_t(rect.maxX()), y1 = int64_t(rect.maxY());
    const int64_t newWidth = std::max<int64_t>(x1 - x0, 1), newHeight = std::max<int64_t>(y1 - y0, 1);
    const auto limit = int64_t(TavStorageManager::sharedInstance().maxImageSize());
    if (newWidth > limit || newHeight > limit) return false;

    uint8_t* data = nullptr;
    const int64_t bpp = m_bytesPerPixel;
    const int64_t stride = fixBytesPerRow(int(newWidth * bpp));
    const uint64_t bytes = uint64_t(newHeight) * uint64_t(stride);
    {
        const TavStorageLock lock(*this, TavStorageLock::Kind::Read);
        if (!lock.hasPixels()) return false;
        TavStorageManager::sharedInstance().freeMemory(bytes);
        data = TavPixelMemory::allocate(size_t(bytes));   // zeroed: pixels outside the old ones stay clear
        if (!data) return false;
        // The part of the new rect that overlaps the old pixels, row by row.
        const int64_t sx0 = std::max<int64_t>(x0, 0), sx1 = std::min<int64_t>(x0 + newWidth, width());
        const int64_t sy0 = std::max<int64_t>(y0, 0), sy1 = std::min<int64_t>(y0 + newHeight, height());
        if (sx1 > sx0)
            for (int64_t y = sy0; y < sy1; ++y)
                std::memcpy(data + size_t((y - y0) * stride + (sx0 - x0) * bpp),
                            m_data8 + size_t(y * m_bytesPerRow + sx0 * bpp), size_t((sx1 - sx0) * bpp));
    }
    updateSizeWithSizeBytesPerRowData8(TavSize(double(newWidth), double(newHeight)), int32_t(stride), data);
    return true;
}

// ------------------------------------------------------------------------------------------
// Tile clean-up, corners and opacity

void TavStorage2::clearUselessAreas()
{
    if (isEmpty()) return;
    const TavRect coords = textureCoords();
    if (coords.size.width >= 1 && coords.size.height >= 1 && coords.origin == TavPoint(0, 0)) return;
    const TavRect r = m_rectInPixels.offsetBy(-m_untrimmedRectInPixels.origin.x, -m_untrimmedRectInPixels.origin.y);
    if (r.isNull() || (r.size.width == 0 && r.size.height == 0)) {
        if (!m_data8 && m_halfPacked && !m_swapped) {
            markPlain();
            loadToVRAMForWriting();
            fillAndPackWithColor(TavColor::clear());
        } else {
            clear();
        }
        return;
    }
    const TavRect saved = m_textureCoords;
    m_textureCoords = TavRect(0, 0, 1, 1);
    // One lock for all strips instead of one read-back per strip.
    {
        const TavStorageLock lock(*this, TavStorageLock::Kind::ReadAndWrite);
        if (lock.hasPixels()) {
            const double w = width(), h = height();
            if (r.minX() > 0) clearInRect(TavRect(0, 0, r.minX(), h));
            if (r.minY() > 0) clearInRect(TavRect(0, 0, w, r.minY()));
            if (w > r.maxX()) clearInRect(TavRect(r.maxX(), 0, w - r.maxX(), h));
            if (h > r.maxY()) clearInRect(TavRect(0, r.maxY(), w, h - r.maxY()));
        }
    }
    m_textureCoords = saved;
}

const std::array<float, 4>* TavStorage2::pixelAtCorner(int corner)
{
    if (corner < 1 || corner > 4) return nullptr;
    // While a tool gesture runs the cache answers as it is, even when stale.
    if (!areCornerPixelsValid() && !TavProcessingManager::sharedInstance().hasToolGestureStarted()) {
        const double right = width() - 1, bottom = height() - 1;
        const TavPoint at[4] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
        for (int i = 0; i < 4; ++i) m_cornerPixels[size_t(i)] = pixelAtLocation(at[i]).value_or(std::array<float, 4>{});
    }
    return &m_cornerPixels[size_t(corner - 1)];
}

bool TavStorage2::isOpaque()
{
    if (m_plainColor && m_plainColor->a < 1) return false;
    const bool eightBit = m_format == 1 || m_format == 5, sixteenBit = m_format == 3 || m_format == 7;
    const bool half = m_format == 2 || m_format == 6;
    if (!eightBit && !sixteenBit && !half) return true;
    const TavStorageLock lock(*this, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return false;
    const int bytesPerComponent = eightBit ? 1 : 2;
    const int offset = m_componentsPerPixel == 4 ? 3 * bytesPerComponent : 0;
    for (int y = 0; y < height(); ++y) {
        const uint8_t* p = m_data8 + size_t(y) * size_t(m_bytesPerRow) + offset;
        bool opaque = true;
        for (int x = 0; x < width(); ++x, p += m_bytesPerPixel) {
            uint16_t a = p[0];
            if (!eightBit) std::memcpy(&a, p, 2);
            opaque &= eightBit ? a == 255 : sixteenBit ? a == 65535 : !(TavHalf::toFloat(a) < 1.0f);
        }
        if (!opaque) return false;
    }
    return true;
}
