/*
 * Turns a distance map into fill coverage within one processCPU() call. After the checks it clears
 * the output, fills either outward from the seed or by distance alone, then may run one edge step.
 * Both fills hand over a map holding just 0 and 255, with the filled extent of each row in m_rows
 * and of each column in m_columns; the edge steps start from these, and filledRect() reads m_rows
 * afterwards. The steps use raw pixel pointers taken while processCPU() holds the two storage
 * locks, so they belong inside that call.
 */
#include "engine/kernels/TavBucketFillOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavParallel.h"

#include <cmath>
#include <cstring>

namespace {
const bool tavBucketFillOperationRegistered =
    TavOperationRegistry::registerOperation<TavBucketFillOperation>(QStringLiteral("TavBucketFillOperation"));

// The contiguous fill compares pixels with these exact values while it runs; the edge steps look
// for kFilled alone.
constexpr uint8_t kUnvisited = 0;
constexpr uint8_t kRejected = 80;
constexpr uint8_t kQueued = 160;
constexpr uint8_t kFilled = 255;
// An empty range has its ends swapped, so the first value widened in becomes both ends and merging
// an empty range changes nothing. A negative maximum marks a row or column without filled pixels.
constexpr int16_t kEmptyMin = 32767;
constexpr int16_t kEmptyMax = -32767;
constexpr int kSmartIterations = 8;

// A number parameter read as an int, truncated toward zero; absent or unusable values read 0.
int intParameter(const QVariantMap& parameters, const char* name)
{
    const double value = parameters.value(QLatin1String(name)).toDouble();
    if (!std::isfinite(value)) return 0;
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return int(std::clamp(value, -1.0e9, 1.0e9));
}

// Whether x has reached the end in the direction: at or past it.
bool reached(int x, int end, int direction)
{
    return direction > 0 ? x >= end : x <= end;
}
}  // namespace

void TavBucketFillOperation::Ranges::reset(int count)
{
    min.assign(size_t(count), kEmptyMin);
    max.assign(size_t(count), kEmptyMax);
}

void TavBucketFillOperation::Ranges::merge(const Ranges& other)
{
    // The loop runs over this list's length, so the other list must be at least as long.
    for (size_t i = 0; i < min.size(); ++i) {
        min[i] = std::min(min[i], other.min[i]);
        max[i] = std::max(max[i], other.max[i]);
    }
}

void TavBucketFillOperation::processCPU()
{
    // Emptied before the first early return, so that filledRect() answers null when the run stops
    // at a check.
    m_rows.reset(0);
    m_columns.reset(0);
    const StorageRef& map = inputStorage1();
    const StorageRef& output = outputStorage();
    if (!map || !output || map->size() != output->size()) return;
    if (map->width() > kLargestSide || map->height() > kLargestSide) return;
    const QVariantMap& values = parameters();
    const bool contiguous = values.value(QStringLiteral("contiguous")).toBool();
    const int seedX = intParameter(values, "seedX");
    const int seedY = intParameter(values, "seedY");
    // The seed is checked only for a contiguous fill; the fill by colour never reads it.
    if (contiguous && (seedX < 0 || seedY < 0 || seedX >= map->width() || seedY >= map->height())) return;

    const TavStorageLock reading(*map, TavStorageLock::Kind::Read);
    const TavStorageLock writing(*output, TavStorageLock::Kind::ReadAndWrite);
    if (!reading.hasPixels() || !writing.hasPixels()) return;
    m_width = map->width();
    m_height = map->height();
    m_tolerance = intParameter(values, "tolerance");
    m_distance = map->data8();
    m_distanceStride = size_t(map->bytesPerRow());
    m_coverage = output->data8();
    m_coverageStride = size_t(output->bytesPerRow());
    // Zero is also kUnvisited, so clearing the map sets up the marks of the contiguous fill. Only
    // m_width bytes of each row are written, since the stride may be longer.
    TavKernelRows::forEachRow(m_height, [this](int y) { std::memset(&coverage(0, y), 0, size_t(m_width)); });
    m_rows.reset(m_height);
    m_columns.reset(m_width);

    if (contiguous) {
        m_queuedInRow.assign(size_t(m_height), 0);
        m_queuedSpan.min.assign(size_t(m_height), kEmptyMin);
        m_queuedSpan.max.assign(size_t(m_height), 0);
        // The seed is queued without a look at its distance, which is why it is filled even when
        // it fails the tolerance. The total, the row count and the span must all record it, or the
        // first sweep would not find it.
        coverage(seedX, seedY) = kQueued;
        m_queuedTotal = 1;
        m_queuedInRow[size_t(seedY)] = 1;
        m_queuedSpan.min[size_t(seedY)] = int16_t(seedX);
        m_queuedSpan.max[size_t(seedY)] = int16_t(seedX);
        processContigous();
    } else {
        processByColor();
    }
    // The edge steps come last because they need the finished 0 and 255 coverage and the ranges
    // that the fill collected.
    const int edge = intParameter(values, "edge");
    if (edge == 3)
        processEdgeSmart();
    else if (edge == 2)
        processEdgeAntialias();
}

TavRect TavBucketFillOperation::filledRect() const
{
    // Rows with a negative maximum are skipped. Both ends are inclusive, hence the + 1: columns 3
    // to 5 give a width of 3. Pixels that an edge step added count too, because those steps widen
    // m_rows.
    int minX = kEmptyMin, maxX = kEmptyMax, minY = -1, maxY = -1;
    for (int y = 0; y < int(m_rows.max.size()); ++y) {
        if (m_rows.max[size_t(y)] < 0) continue;
        if (minY < 0) minY = y;
        maxY = y;
        minX = std::min<int>(minX, m_rows.min[size_t(y)]);
        maxX = std::max<int>(maxX, m_rows.max[size_t(y)]);
    }
    if (minY < 0) return TavRect::null();
    return TavRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

// ---- Contiguous fill ---------------------------------------------------------------------------

void TavBucketFillOperation::processContigous()
{
    // Each sweep processes at least the first row with queued pixels, and a pixel is queued at
    // most once, so the sweeps end; a region that winds up and down needs more than one sweep
    // per row of the map.
    for (int sweep = 1; m_queuedTotal > 0; ++sweep) {
        // Both ends are read before the sweep starts. Rows queued behind the walk, such as those
        // above a downward sweep, wait for the next one, which goes the other way.
        const int top = getTopRowToProcess();
        const int bottom = getBottomRowToProcess();
        if (sweep % 2 == 1)
            processRowFromToEarlyFinish(top, m_height - 1, bottom);
        else
            processRowFromToEarlyFinish(bottom, 0, top);
    }
    // The queue is empty here, so its buffers are released before the marks are turned into
    // coverage.
    m_queuedInRow = {};
    m_queuedSpan = {};
    processContigousFinalize();
}

void TavBucketFillOperation::processContigousFinalize()
{
    // Rejected pixels still hold 80, which would read as partial coverage; everything but 255
    // becomes 0.
    TavKernelRows::forEachRow(m_height, [this](int y) {
        uint8_t* row = &coverage(0, y);
        TavKernelRows::inVectorBlocks(size_t(m_width), [row](size_t first, auto count) {
            for (size_t x = first; x < first + count; ++x) row[x] = row[x] == kFilled ? kFilled : kUnvisited;
        });
    });
}

int TavBucketFillOperation::getTopRowToProcess() const
{
    for (int y = 0; y < m_height; ++y)
        if (m_queuedInRow[size_t(y)] > 0) return y;
    return -1;
}

int TavBucketFillOperation::getBottomRowToProcess() const
{
    for (int y = m_height - 1; y >= 0; --y)
        if (m_queuedInRow[size_t(y)] > 0) return y;
    return -1;
}

void TavBucketFillOperation::processRowFromToEarlyFinish(int from, int to, int earlyFinish)
{
    const int direction = to >= from ? 1 : -1;
    // A row with queued pixels is processed even past earlyFinish, so one sweep follows the fill
    // as far as it keeps queuing rows ahead. With a seed in row 10, the first sweep has top and
    // bottom 10; row 10 queues row 11, which is processed next, and the walk ends at the first row
    // with nothing queued.
    for (int y = from;; y += direction) {
        if (m_queuedInRow[size_t(y)] != 0)
            processRow(y);
        else if (reached(y, earlyFinish, direction))
            return;
        if (y == to) return;
    }
}

void TavBucketFillOperation::processRow(int y)
{
    // The order matters: the rightward pass leaves the first queued pixel of each run for the
    // leftward pass to start from. After both, no queued pixel is left in the row, and since
    // filling queues only in the rows above and below, the span can be emptied.
    processRowDirection(y, 1);
    processRowDirection(y, -1);
    m_queuedSpan.min[size_t(y)] = kEmptyMin;
    m_queuedSpan.max[size_t(y)] = kEmptyMax;
}

void TavBucketFillOperation::processRowDirection(int y, int direction)
{
    const bool rightward = direction > 0;
    // The walk starts at the outermost queued pixel on one side and must get at least to the one
    // on the other. The limit moves outward as runs grow, so a run may pass the original span.
    int x = rightward ? m_queuedSpan.min[size_t(y)] : m_queuedSpan.max[size_t(y)];
    int limit = rightward ? m_queuedSpan.max[size_t(y)] : m_queuedSpan.min[size_t(y)];
    // An empty span has its minimum at 32767, beyond every column, so the row is left before any
    // pixel is read.
    if (x < 0 || x >= m_width || (rightward ? x > limit : x < limit)) return;

    uint8_t* row = &coverage(0, y);
    const uint8_t* distances = &m_distance[size_t(y) * m_distanceStride];
    // A queued pixel has passed its test already, or is the seed; only an unvisited one is
    // compared with the tolerance.
    const auto fillable = [&](int i) { return row[i] == kQueued || (row[i] == kUnvisited && distances[i] <= m_tolerance); };
    bool inRun = false;
    for (;;) {
        if (!inRun) {
            if (row[x] == kQueued) {
                inRun = true;
                // The rightward pass leaves the queued pixel that starts a run to the leftward
                // pass, which fills the run's other side from it.
                if (rightward) {
                    // One step more, so that the pixel after the run's start is looked at even if
                    // the start was the last queued one. For a queued pixel 5 and passing pixels 6
                    // to 9, the limit goes from 5 to 6, then to 10 when the run is filled, and
                    // pixel 10 is tested as the run's end.
                    ++limit;
                } else {
                    fillRowSpan(y, x, x);
                    limit += direction;
                }
            }
        } else if (fillable(x)) {
            // The whole run at once: filling a pixel changes only the rows above and below.
            int runEnd = x;
            while (runEnd + direction >= 0 && runEnd + direction < m_width && fillable(runEnd + direction)) runEnd += direction;
            fillRowSpan(y, std::min(x, runEnd), std::max(x, runEnd));
            limit += runEnd - x + direction;
            x = runEnd;
        } else {
            // The run ended here because the pixel failed the tolerance. The mark spares the rows
            // above and below from testing it again.
            if (row[x] == kUnvisited) row[x] = kRejected;
            inRun = false;
        }
        if (x + direction < 0 || reached(x, limit, direction) || x + direction >= m_width) return;
        x += direction;
    }
}

void TavBucketFillOperation::fillRowSpan(int y, int first, int last)
{
    uint8_t* row = &coverage(0, y);
    // Counted before the memset below overwrites the marks. The total and the row's count must
    // drop by exactly this number, or the sweeps would end early or never.
    const int queued = int(std::count(row + first, row + last + 1, kQueued));
    m_queuedTotal -= queued;
    m_queuedInRow[size_t(y)] = int16_t(m_queuedInRow[size_t(y)] - queued);
    std::memset(row + first, kFilled, size_t(last - first + 1));
    // The span has no gaps, so widening by its two ends covers it all.
    m_rows.widen(y, first);
    m_rows.widen(y, last);
    int16_t* columnMin = m_columns.min.data();
    int16_t* columnMax = m_columns.max.data();
    const int16_t y16 = int16_t(y);
    TavKernelRows::inVectorBlocks(size_t(last - first + 1), [&](size_t offset, auto count) {
        for (size_t x = size_t(first) + offset; x < size_t(first) + offset + count; ++x) {
            columnMin[x] = std::min(columnMin[x], y16);
            columnMax[x] = std::max(columnMax[x], y16);
        }
    });
    // Just the columns of the span itself are offered to the neighbouring rows, without the
    // diagonals, which keeps the region 4-connected.
    if (y > 0) queueOrRejectInRow(y - 1, first, last);
    if (y + 1 < m_height) queueOrRejectInRow(y + 1, first, last);
}

void TavBucketFillOperation::queueOrRejectInRow(int y, int first, int last)
{
    uint8_t* row = &coverage(0, y);
    const uint8_t* distances = &m_distance[size_t(y) * m_distanceStride];
    // Start values that the first passing pixel replaces; they are used only when something was
    // queued.
    int queued = 0, firstQueued = m_width, lastQueued = -1;
    const int tolerance = m_tolerance;
    TavKernelRows::inVectorBlocks(size_t(last - first + 1), [&](size_t offset, auto count) {
        for (int x = first + int(offset); x < first + int(offset + count); ++x) {
            const uint8_t mark = row[x];
            const bool unvisited = mark == kUnvisited;
            const bool passes = unvisited && distances[x] <= tolerance;
            // Only an unvisited pixel changes its mark. One that is queued, filled or rejected
            // keeps it, so no pixel enters the queue's counts twice.
            row[x] = passes ? kQueued : (unvisited ? kRejected : mark);
            queued += passes;
            firstQueued = passes ? std::min(firstQueued, x) : firstQueued;
            lastQueued = passes ? x : lastQueued;
        }
    });
    if (queued == 0) return;
    m_queuedTotal += queued;
    m_queuedInRow[size_t(y)] = int16_t(m_queuedInRow[size_t(y)] + queued);
    // The row's span takes in the pixels queued from several runs, so it may hold gaps;
    // processRowDirection() steps over them.
    m_queuedSpan.widen(y, firstQueued);
    m_queuedSpan.widen(y, lastQueued);
}

// ---- Fill by colour ----------------------------------------------------------------------------

void TavBucketFillOperation::processByColor()
{
    const int workers = std::clamp(TavStorageManager::sharedInstance().cpuCores(), 1, m_height);
    // Workers take interleaved rows, with four of them worker 1 has rows 1, 5, 9 and so on. Each
    // row has one owner, so m_rows is written directly, but all workers touch the same columns and
    // so gather them in lists of their own.
    std::vector<Ranges> columnShares(static_cast<size_t>(workers));
    TavParallel::apply(size_t(workers), [&](size_t worker) {
        Ranges& columns = columnShares[worker];
        columns.reset(m_width);
        int16_t* columnMin = columns.min.data();
        int16_t* columnMax = columns.max.data();
        for (int y = int(worker); y < m_height; y += workers) {
            const uint8_t* distances = &m_distance[size_t(y) * m_distanceStride];
            uint8_t* row = &coverage(0, y);
            const int16_t row16 = int16_t(y);
            const int tolerance = m_tolerance;
            TavKernelRows::inVectorBlocks(size_t(m_width), [&](size_t first, auto count) {
                for (size_t x = first; x < first + count; ++x) {
                    const bool passes = distances[x] <= tolerance;
                    row[x] = passes ? kFilled : kUnvisited;
                    columnMin[x] = passes ? std::min(columnMin[x], row16) : columnMin[x];
                    columnMax[x] = passes ? std::max(columnMax[x], row16) : columnMax[x];
                }
            });
            // A row without a filled pixel keeps its empty range. Otherwise the search from the
            // right needs no bound, as it stops at this pixel at the latest.
            const uint8_t* first = static_cast<const uint8_t*>(std::memchr(row, kFilled, size_t(m_width)));
            if (!first) continue;
            int last = m_width - 1;
            while (row[last] != kFilled) --last;
            m_rows.min[size_t(y)] = int16_t(first - row);
            m_rows.max[size_t(y)] = int16_t(last);
        }
    });
    for (const Ranges& share : columnShares) m_columns.merge(share);
}

// ---- Antialias edge ----------------------------------------------------------------------------

int TavBucketFillOperation::getFirstRowToAntialias() const
{
    for (int y = 0; y < m_height; ++y)
        if (m_rows.max[size_t(y)] >= 0) return std::max(y - 1, 0);
    return -1;
}

int TavBucketFillOperation::getLastRowToAntialias() const
{
    for (int y = m_height - 1; y >= 0; --y)
        if (m_rows.max[size_t(y)] >= 0) return std::min(y + 1, m_height - 1);
    return -1;
}

void TavBucketFillOperation::processEdgeAntialias()
{
    const int y0 = getFirstRowToAntialias();
    const int y1 = getLastRowToAntialias();
    if (y0 < 0) return;
    // Each pixel reads what the step wrote before it, left to right and row after row: one worker.
    processEdgeAntialiasCoreCoresY0Y1(0, 1, y0, y1);
}

void TavBucketFillOperation::processEdgeAntialiasCoreCoresY0Y1(size_t core, size_t cores, int y0, int y1)
{
    for (int y = y0 + int(core); y <= y1; y += int(cores)) {
        const int above = std::max(y - 1, 0), below = std::min(y + 1, m_height - 1);
        // The extent of the filled pixels in this row and its two neighbours, one column wider on
        // each side below, is where a border pixel can lie. If all three are empty, first ends up
        // greater than last and the row is skipped.
        int e = kEmptyMin, f = kEmptyMax;
        for (int r = above; r <= below; ++r) {
            e = std::min<int>(e, m_rows.min[size_t(r)]);
            f = std::max<int>(f, m_rows.max[size_t(r)]);
        }
        const int first = std::max(e - 1, 0), last = std::min(f + 1, m_width - 1);
        if (first > last) continue;
        const uint8_t* rowAbove = &coverage(0, above);
        uint8_t* row = &coverage(0, y);
        const uint8_t* rowBelow = &coverage(0, below);
        const uint8_t* distances = &m_distance[size_t(y) * m_distanceStride];
        // At the map's top or bottom the clamped neighbour is the row itself, so these flags keep
        // it from being read as a row above or below.
        const bool hasAbove = y > 0, hasBelow = y + 1 < m_height;
        int writtenMin = kEmptyMin, writtenMax = kEmptyMax;
        for (int x = first; x <= last; ++x) {
            if (row[x] == kFilled) continue;
            const int left = std::max(x - 1, 0), right = std::min(x + 1, m_width - 1);
            // Diagonal contact counts as well, unlike in the contiguous fill.
            bool touches = row[left] == kFilled || row[right] == kFilled;
            for (int i = left; i <= right && !touches; ++i)
                touches = (hasAbove && rowAbove[i] == kFilled) || (hasBelow && rowBelow[i] == kFilled);
            if (!touches) continue;
            // Coverage falls by one for each step of distance beyond the tolerance: with tolerance
            // 20, a distance of 60 gives 215. A passing pixel that the contiguous fill did not
            // reach gets 255 and then counts as filled for the pixels after it.
            row[x] = uint8_t(std::min(255, 255 - distances[x] + m_tolerance));
            writtenMin = std::min(writtenMin, x);
            writtenMax = std::max(writtenMax, x);
        }
        if (writtenMin <= writtenMax) {
            // Widened only after the row's scan, so that filledRect() takes in the soft border.
            // The scan of the next row reads the wider range too.
            m_rows.widen(y, writtenMin);
            m_rows.widen(y, writtenMax);
        }
    }
}

// ---- Smart edge --------------------------------------------------------------------------------

void TavBucketFillOperation::processEdgeSmart()
{
    for (int iteration = 0; iteration < kSmartIterations; ++iteration) {
        // Right, left, down, then up, each pass starting from what the earlier ones set. A round
        // that sets nothing would repeat unchanged, so it ends the step; otherwise the rounds stop
        // at kSmartIterations.
        int64_t set = runSmartPass(false, 1);
        set += runSmartPass(false, -1);
        set += runSmartPass(true, 1);
        set += runSmartPass(true, -1);
        if (set == 0) return;
    }
}

int TavBucketFillOperation::smartWorkerCount(int lines) const
{
    return std::clamp(TavStorageManager::sharedInstance().cpuCores(), 1, std::max(lines, 1));
}

int64_t TavBucketFillOperation::runSmartPass(bool vertical, int direction)
{
    const int workers = smartWorkerCount(vertical ? m_width : m_height);
    m_smartShares.assign(size_t(workers), SmartShare{});
    TavParallel::apply(size_t(workers), [&](size_t worker) {
        SmartShare& share = m_smartShares[worker];
        // A worker owns whole lines and updates their ranges in place. The ranges across the lines
        // are shared by all workers, so each collects its own and they are merged after the pass;
        // the next pass in the other orientation depends on them.
        share.crossRanges.reset(vertical ? m_height : m_width);
        share.set = vertical ? processSmartVerticalCoreCoresDirection(worker, size_t(workers), direction)
                             : processSmartHorizontalCoreCoresDirection(worker, size_t(workers), direction);
    });
    int64_t set = 0;
    Ranges& crossed = vertical ? m_rows : m_columns;
    for (const SmartShare& share : m_smartShares) {
        crossed.merge(share.crossRanges);
        set += share.set;
    }
    m_smartShares.clear();
    return set;
}

namespace {
// One line of a smart pass: a row (step 1 between pixels) or a column (step the row stride),
// with its own range, its length and the index of the line.
struct SmartLine {
    uint8_t* coverage;
    size_t coverageStep;
    const uint8_t* distance;
    size_t distanceStep;
    int length;
    // References into m_rows or m_columns, so growth shows there at once; those lists must not be
    // resized during a pass.
    int16_t& rangeMin;
    int16_t& rangeMax;

    uint8_t& mark(int i) const { return coverage[size_t(i) * coverageStep]; }
    uint8_t distanceAt(int i) const { return distance[size_t(i) * distanceStep]; }
};

// Grows the fill along one line across the pixels whose distance keeps rising or stays level,
// up to the last rise, and never onto the line's last pixel in the direction. Answers the count
// of pixels set; crossWiden(i) widens the range that crosses the line at pixel i.
template <class CrossWiden>
int64_t growSmartLine(const SmartLine& line, int direction, CrossWiden&& crossWiden)
{
    if (line.rangeMax < 0) return 0;
    // Copied before anything grows, because the range's own end moves when pixels are set.
    const int end = direction > 0 ? line.rangeMax : line.rangeMin;
    const int lastPixel = direction > 0 ? line.length - 1 : 0;
    int64_t set = 0;
    int x = direction > 0 ? line.rangeMin : line.rangeMax;
    for (;;) {
        // At the edge of the line this clamps to x itself, and the test below then fails because
        // one pixel cannot be both filled and not filled.
        const int n = std::clamp(x + direction, 0, line.length - 1);
        if (line.mark(x) == kFilled && line.mark(n) != kFilled && line.distanceAt(n) >= line.distanceAt(x)) {
            int previous = line.distanceAt(x);
            int growEnd = x;
            int c = x + direction;
            for (;; c += direction) {
                const int d = line.distanceAt(c);
                if (line.mark(c) == kFilled || d == 255 || d < previous || c == lastPixel) break;
                // growEnd lies one past the last rise. For a filled pixel of distance 10 followed
                // by 20, 30, 30, 25, it stops at the second 30: the pixels 20 and 30 are set, the
                // level one is not, and 25 ends the walk.
                if (d > previous) growEnd = c + direction;
                previous = d;
            }
            if (growEnd != x) {
                for (int i = x + direction; i != growEnd; i += direction) {
                    line.mark(i) = kFilled;
                    crossWiden(i);
                    ++set;
                }
                const int lastSet = growEnd - direction;
                line.rangeMin = int16_t(std::min<int>(line.rangeMin, lastSet));
                line.rangeMax = int16_t(std::max<int>(line.rangeMax, lastSet));
            }
            if (!(direction > 0 ? c < end : c > end)) return set;
            // Goes on from the pixel that stopped the walk, which is at least one step ahead, so
            // the loop always advances.
            x = c;
        } else {
            if (!(direction > 0 ? x + direction <= end : x + direction >= end)) return set;
            x += direction;
        }
    }
}
}  // namespace

int64_t TavBucketFillOperation::processSmartHorizontalCoreCoresDirection(size_t core, size_t cores, int direction)
{
    Ranges& columns = m_smartShares[core].crossRanges;
    int64_t set = 0;
    for (int y = int(core); y < m_height; y += int(cores)) {
        // Pixels of a row are adjacent bytes, hence the steps of 1, and the row's own range is
        // widened through the references.
        const SmartLine line{&coverage(0, y), 1, &m_distance[size_t(y) * m_distanceStride], 1, m_width,
                             m_rows.min[size_t(y)], m_rows.max[size_t(y)]};
        set += growSmartLine(line, direction, [&columns, y](int x) { columns.widen(x, y); });
    }
    return set;
}

int64_t TavBucketFillOperation::processSmartVerticalCoreCoresDirection(size_t core, size_t cores, int direction)
{
    Ranges& rows = m_smartShares[core].crossRanges;
    int64_t set = 0;
    for (int x = int(core); x < m_width; x += int(cores)) {
        // A column starts in row 0 and moves by each map's own stride, as the two may differ.
        // Workers own separate columns and so never write the same byte.
        const SmartLine line{&coverage(x, 0), m_coverageStride, &m_distance[size_t(x)], m_distanceStride, m_height,
                             m_columns.min[size_t(x)], m_columns.max[size_t(x)]};
        set += growSmartLine(line, direction, [&rows, x](int y) { rows.widen(y, x); });
    }
    return set;
}
