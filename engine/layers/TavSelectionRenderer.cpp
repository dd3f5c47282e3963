/*
 * Turns the mask's pixels into groups of points that draw the selection's outline.
 * renderMarchingAntsWithDelta traces the edge into segments row by row, chains them end to end,
 * maps them to the screen and walks them pixel by pixel, dealing the pixels out to groups by their
 * position along the outline. getPointsWithDelta then hands out one group at a time, shifted if
 * asked, without a new trace. The steps share fixed-size arrays and their counts, and each reads
 * what the one before left, so their order is fixed.
 */
#include "engine/layers/TavSelectionRenderer.h"

#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavStorage2.h"
#include "util/TavPerspectiveTransform.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Pixels of 128 and more are inside, 127 and less outside. nextChangeOfState tests just the top
// bit of each byte, so this value cannot change without rewriting that test.
constexpr uint8_t kAntsInside = 128;

TavSelectionRenderer::ViewSource& activeViewSource()
{
    // One source serves all renderers; it is empty until setActiveViewSource is called.
    static TavSelectionRenderer::ViewSource source;
    return source;
}

bool isInside(uint8_t value) { return value >= kAntsInside; }

// Packs y into the upper half and x into the lower, so equal keys mean the same corner. The
// unsigned cast keeps a negative x from spreading its sign bits over y.
int64_t cornerKey(int x, int y) { return (int64_t(y) << 32) | uint32_t(x); }

// The first column from x on whose inside state differs from `inside`, else `end`; eight bytes a
// step, as long runs of one state are the common case.
int nextChangeOfState(const uint8_t* row, int x, int end, bool inside)
{
    static_assert(std::endian::native == std::endian::little, "the byte found first is the lowest one");
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    // Inverting the word while inside makes a set top bit mean "state differs" in both directions.
    const uint64_t flip = inside ? ~uint64_t(0) : 0;
    for (; x + 8 <= end; x += 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, because row + x need not be aligned to
        // eight bytes.
        std::memcpy(&word, row + x, sizeof word);
        // From outside, bytes 0, 0, 200 set bit 23 as the lowest marked one, and 23 / 8 = 2 gives
        // column x + 2.
        if (const uint64_t changed = (word ^ flip) & kHighBits) return x + std::countr_zero(changed) / 8;
    }
    while (x < end && isInside(row[x]) == inside) ++x;
    return x;
}

bool anyNonZero(const uint8_t* row, int width)
{
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (word) return true;
    }
    return std::any_of(row + x, row + width, [](uint8_t value) { return value != 0; });
}

int roundHalfAway(float value) { return int(std::round(value)); }

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool clipSegment(TavPoint& p1, TavPoint& p2, double minX, double minY, double maxX, double maxY)
{
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    double t0 = 0;
    double t1 = 1;
    // One entry for each side of the rectangle. A negative p means the segment enters across that
    // side and may raise t0; a positive one means it leaves and may lower t1. From x -10 to 30
    // against 0 to 20, t0 becomes 10 / 40 = 0.25 and t1 30 / 40 = 0.75, which cuts the segment to
    // 0 and 20.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {p1.x - minX, maxX - p1.x, p1.y - minY, maxY - p1.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly beyond it or not limited by
        // it. Testing this first also avoids dividing by zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are measured from the old start, which the next line overwrites.
    const TavPoint start = p1;
    p1 = {start.x + t0 * dx, start.y + t0 * dy};
    p2 = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}
}  // namespace

void TavSelectionRenderer::setActiveViewSource(ViewSource source)
{
    activeViewSource() = std::move(source);
}

TavSelectionRenderer::View TavSelectionRenderer::activeView()
{
    // A source that is missing or returns nothing leads to a default view with the primary
    // screen's pixel ratio, if there is a screen.
    if (const auto& source = activeViewSource())
        if (const std::optional<View> view = source()) return *view;
    View view;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) view.scaleFactor = screen->devicePixelRatio();
    return view;
}

double TavSelectionRenderer::screenFactorOfView(const View& view)
{
    // Limits the pixel density the outline is walked at, and with it the number of points.
    return std::clamp(view.scaleFactor, 1.0, 3.0);
}

std::unique_ptr<TavSelectionRenderer> TavSelectionRenderer::createWithSelection(const std::shared_ptr<TavSelectable>& selection)
{
    return std::unique_ptr<TavSelectionRenderer>(new TavSelectionRenderer(selection));
}

TavSelectionRenderer::TavSelectionRenderer(const std::shared_ptr<TavSelectable>& selection)
    : m_selection(selection), m_arrays(std::make_unique_for_overwrite<Arrays>())
{
    // The arrays are allocated without being zeroed, so their contents may be read only as far as
    // the counts say.
    m_perspectiveTransform.m00 = m_perspectiveTransform.m11 = m_perspectiveTransform.m22 = 1;
    // Marks each group as not handed out yet, so that the first request is not taken for a repeat.
    m_pointsDeltas.fill(TavPoint(kRebuildDelta, kRebuildDelta));
}

TavSelectionRenderer::~TavSelectionRenderer() = default;

void TavSelectionRenderer::clear()
{
    // Resetting the counts is enough; the old array contents stay but are no longer reached.
    m_numberOfSegments = 0;
    m_numberOfBoundarySegments = 0;
    m_anythingSelected = false;
    m_numberOfPoints.fill(0);
    m_numberOfOriginalPoints.fill(0);
    m_numberOfOutPoints.fill(0);
}

void TavSelectionRenderer::renderMarchingAntsWithDelta(TavPoint delta)
{
    m_renderDelta = delta;
    // Done before looking for a storage, so a mask without one ends up with no points instead of
    // its former outline.
    clear();
    const auto selection = m_selection.lock();
    const auto storage = selection ? selection->storage() : nullptr;
    if (storage) {
        const View view = activeView();
        m_tracedView = view;
        const double factor = screenFactorOfView(view);
        // Must precede the mapping and the walk, which use the screen size, the factor and the
        // number of groups set here.
        setScreen(int(view.size.width * factor), int(view.size.height * factor), factor);
        generateBoundary(*storage);
        const TavPoint origin = selection->rectInDocumentSpace().origin;
        // The origin loses its fraction, 10.7 becoming 10, which keeps the outline on whole
        // document pixels.
        transformSegsForView(TavPoint(std::trunc(origin.x), std::trunc(origin.y)), view);
        selRenderPoints();
        saveOriginalRenderPoints();
    }
    // The points are new even where the delta is not. Without this, a request with the same delta
    // would be reported as unchanged.
    m_pointsDeltas.fill(TavPoint(kRebuildDelta, kRebuildDelta));
}

// ---- Boundary -------------------------------------------------------------------------------------

void TavSelectionRenderer::findEmptySegs(const TavStorage2& storage, int y, RowList& list)
{
    // Lists the row's outside runs as pairs of start and end. A row of 10 with columns 3 to 5
    // inside gives 0, 3, 6, end mark: outside from 0 to 3 and from 6 on. A row above or below the
    // mask gives 0, end mark, outside throughout. The count is even in each case.
    list.entries[0] = 0;
    list.count = 1;
    const int width = storage.width();
    if (y >= 0 && y < storage.height()) {
        const uint8_t* row = storage.data8() + qsizetype(y) * storage.bytesPerRow();
        // Asks for any non-zero value, not for 128: a mask of faint pixels counts as selected
        // though it yields no outline. Once one is found, later rows are not searched.
        if (!m_anythingSelected) m_anythingSelected = anyNonZero(row, width);
        bool inside = false;
        for (int x = nextChangeOfState(row, 0, width, inside); x < width; x = nextChangeOfState(row, x, width, inside)) {
            list.entries[list.count++] = x;
            inside = !inside;
        }
        // A run that reaches the right edge is closed at the width, so its end is listed like any
        // other.
        if (inside) list.entries[list.count++] = width;
    }
    list.entries[list.count++] = kRowListEnd;
}

void TavSelectionRenderer::generateBoundary(const TavStorage2& storage)
{
    m_numberOfBoundarySegments = 0;
    const int width = storage.width();
    const int height = storage.height();
    // A row of W pixels lists at most W + 3 entries; wider masks are beyond the arrays.
    if (width <= 0 || height <= 0 || width + 3 > kMaxRowEntries || !storage.data8()) return;
    // One more column than pixels, as a run touching the right edge has its side at x = width. -1
    // means no vertical edge is open there.
    std::fill_n(m_arrays->verticalStarts.begin(), width + 1, -1);
    RowList last{m_arrays->rowLists[0].data()};
    RowList current{m_arrays->rowLists[1].data()};
    RowList next{m_arrays->rowLists[2].data()};
    // Row -1 is outside throughout, which gives inside pixels in the first row their top edge. Row
    // height does the same for the last one's bottom edge.
    findEmptySegs(storage, -1, last);
    findEmptySegs(storage, 0, current);
    for (int y = 0; y < height; ++y) {
        findEmptySegs(storage, y + 1, next);
        // The inside runs lie between the outside pairs, at entries 1 and 2, 3 and 4 and so on. In
        // 0, 3, 6, end mark the only one is 3 to 6.
        for (int i = 1; i < current.count - 1; i += 2) {
            makeHorizSegs(current.entries[i], current.entries[i + 1], y, last, true);
            makeHorizSegs(current.entries[i], current.entries[i + 1], y + 1, next, false);
        }
        // The lists only point to their rows, so rotating them copies no entries. The oldest lands
        // in next and is refilled on the following turn.
        std::swap(last, current);
        std::swap(current, next);
    }
    chainBoundary();
}

void TavSelectionRenderer::chainBoundary()
{
    const int n = m_numberOfBoundarySegments;
    const BoundarySegment* boundary = m_arrays->boundary.data();
    BoundaryEnd* ends = m_arrays->ends.data();
    uint8_t* walked = m_arrays->walked.data();
    for (int i = 0; i < n; ++i) {
        // Each segment is entered under both its corners, so that after sorting a binary search
        // finds whatever meets a given corner.
        ends[2 * i] = {cornerKey(boundary[i].x1, boundary[i].y1), i};
        ends[2 * i + 1] = {cornerKey(boundary[i].x2, boundary[i].y2), i};
    }
    std::sort(ends, ends + 2 * n, [](const BoundaryEnd& a, const BoundaryEnd& b) { return a.corner < b.corner; });
    std::fill_n(walked, n, uint8_t(0));
    // A segment not walked yet that meets the corner, else -1.
    const auto nextAt = [&](int64_t corner) {
        const BoundaryEnd* end = std::lower_bound(ends, ends + 2 * n, corner, [](const BoundaryEnd& e, int64_t c) { return e.corner < c; });
        for (; end != ends + 2 * n && end->corner == corner; ++end)
            if (!walked[end->segment]) return end->segment;
        return -1;
    };
    int count = 0;
    // Each segment is tried as a start, so separate outlines and holes are all picked up. Those
    // already walked are skipped, and each one enters the outline exactly once.
    for (int first = 0; first < n; ++first) {
        bool reversed = false;
        for (int segment = first; segment >= 0 && !walked[segment];) {
            walked[segment] = 1;
            // A segment walked backwards is stored as its complement rather than its negative, so
            // that segment 0 can be reversed too: ~0 is -1.
            m_arrays->outline[size_t(count++)] = reversed ? ~segment : segment;
            const BoundarySegment& s = boundary[segment];
            const int64_t corner = reversed ? cornerKey(s.x1, s.y1) : cornerKey(s.x2, s.y2);
            segment = nextAt(corner);
            // If the next segment does not begin at the corner just reached, it must end there,
            // and is walked from its second end.
            if (segment >= 0) reversed = cornerKey(boundary[segment].x1, boundary[segment].y1) != corner;
        }
    }
}

void TavSelectionRenderer::makeHorizSegs(int begin, int end, int y, const RowList& empty, bool top)
{
    // The empty runs are sorted: those ending at or before the inside run cannot meet it, and the
    // search stops at the first one starting at or after its end.
    int j = int(std::upper_bound(empty.entries, empty.entries + empty.count, begin) - empty.entries);
    // Steps back to the start of a pair, which has an even index. For outside runs 0, 3, 6, end
    // mark and an inside run from 4 to 8, the search gives 2, rounded here to 0. The pair 0 to 3
    // misses the run; the pair from 6 on overlaps it and yields the edge 6 to 8.
    j = std::max(0, (j - 1) & ~1);
    for (; j + 1 < empty.count; j += 2) {
        const int g = empty.entries[j];
        const int h = empty.entries[j + 1];
        if (g >= end) break;
        if (g <= begin && h >= end) processHorizSeg(begin, y, end, top);
        else if ((begin < g && g < end) || (begin < h && h < end)) processHorizSeg(std::max(begin, g), y, std::min(end, h), top);
    }
}

void TavSelectionRenderer::processHorizSeg(int x1, int y, int x2, bool open)
{
    int32_t* starts = m_arrays->verticalStarts.data();
    // Vertical edges come from the ends of the horizontal ones: the first end in a column opens an
    // edge, the next closes it. For a single pixel at (3, 2), the top edge opens columns 3 and 4
    // at y 2, and the bottom edge at y 3 closes both.
    const auto joinColumn = [&](int x, bool flag) {
        if (starts[x] == -1) {
            starts[x] = y;
        } else {
            boundaryAddSeg(x, starts[x], x, y, flag);
            starts[x] = -1;
        }
    };
    joinColumn(x1, !open);
    joinColumn(x2, open);
    boundaryAddSeg(x1, y, x2, y, open);
}

void TavSelectionRenderer::boundaryAddSeg(int x1, int y1, int x2, int y2, bool open)
{
    // Once the array is full, further segments are dropped and the outline has gaps.
    if (m_numberOfBoundarySegments >= kMaxSegments) return;
    m_arrays->boundary[size_t(m_numberOfBoundarySegments++)] = {int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), uint8_t(open)};
}

// ---- Screen -------------------------------------------------------------------------------------

void TavSelectionRenderer::setScreen(int widthInPixels, int heightInPixels, double factor)
{
    m_screenWidth = widthInPixels;
    m_screenHeight = heightInPixels;
    m_screenFactor = factor;
    // Factor 1 gives 8 groups and factor 2 gives 16, unless kMaxGroups is lower. The lower bound
    // also keeps the modulo by m_groups away from zero.
    m_groups = std::clamp(int(8 * factor), 8, kMaxGroups);
}

void TavSelectionRenderer::transformSegsForView(TavPoint maskOrigin, const View& view)
{
    m_numberOfSegments = 0;
    const bool identity = TavPerspectiveTransformIsIdentity(m_perspectiveTransform);
    // The clip rectangle is wider than the screen, so that pixels just outside it are kept as out
    // points for getPointsWithDelta to bring in when the outline is shifted.
    const double minX = -kOutReach;
    const double minY = -kOutReach;
    const double maxX = double(m_screenWidth) + kOutReach;
    const double maxY = double(m_screenHeight) + kOutReach;
    const auto toScreen = [&](double x, double y) {
        // The point is placed in the document first, then goes through the perspective, the drag
        // delta, the view's mapping and the pixel factor. Changing the order would scale or
        // distort the delta differently.
        TavPoint point(x + maskOrigin.x, y + maskOrigin.y);
        if (!identity) point = TavPerspectiveTransformApplyToPoint(point, m_perspectiveTransform);
        const QPointF mapped = view.documentToView.map(QPointF(point.x + m_renderDelta.x, point.y + m_renderDelta.y));
        return TavPoint(mapped.x() * m_screenFactor, mapped.y() * m_screenFactor);
    };
    for (int i = 0; i < m_numberOfBoundarySegments; ++i) {
        const int index = m_arrays->outline[size_t(i)];
        const BoundarySegment& segment = m_arrays->boundary[size_t(index < 0 ? ~index : index)];
        TavPoint p1 = toScreen(segment.x1, segment.y1);
        TavPoint p2 = toScreen(segment.x2, segment.y2);
        // Turns a reversed segment round, so the walk continues from where the previous one ended.
        if (index < 0) std::swap(p1, p2);
        // Far beyond the view nothing can be kept, and walking there would cost the most.
        if (!clipSegment(p1, p2, minX, minY, maxX, maxY)) continue;
        addScreenSegment(int(p1.x), int(p1.y), int(p2.x), int(p2.y));
    }
}

void TavSelectionRenderer::addScreenSegment(int x1, int y1, int x2, int y2)
{
    if (m_numberOfSegments >= kMaxSegments) return;
    m_arrays->segments[size_t(m_numberOfSegments++)] = {x1, y1, x2, y2};
}

void TavSelectionRenderer::selRenderPoints()
{
    std::fill_n(m_numberOfPoints.begin(), m_groups, 0);
    std::fill_n(m_numberOfOutPoints.begin(), m_groups, 0);
    // The first pixel raises this to 0. It is not reset between segments, so the pattern runs on
    // round the corners.
    m_outlinePosition = -1;
    for (int i = 0; i < m_numberOfSegments; ++i) {
        const ScreenSegment& s = m_arrays->segments[size_t(i)];
        rasteriseSegment(s.x1, s.y1, s.x2, s.y2);
    }
}

void TavSelectionRenderer::rasteriseSegment(int x1, int y1, int x2, int y2)
{
    const auto emitPoint = [this](int x, int y) {
        // A pixel repeated (a segment shorter than a screen pixel) stays in its group.
        if (m_outlinePosition < 0 || m_lastEmitted != std::array{x, y}) {
            // Pixels off the screen advance the position too, so the pattern does not jump where
            // the outline crosses the screen's edge.
            ++m_outlinePosition;
            m_lastEmitted = {x, y};
        }
        if (x >= 0 && x < m_screenWidth && y >= 0 && y < m_screenHeight) selAddPoint(x, y);
        else selAddOutPoint(x, y);
    };
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        emitPoint(x1, y1);
    } else if (std::abs(dx) >= std::abs(dy)) {
        // The slope is added once per step whichever way x runs, so it takes its sign from dy
        // alone. From (10, 0) to (0, 5) it is 0.5, and y rises as x falls; plain dy / dx would
        // give -0.5.
        const float slope = std::copysign(std::abs(float(dy) / float(dx)), float(dy));
        const int step = dx > 0 ? 1 : -1;
        float y = float(y1);
        // The end pixel is left out because the next segment of the chain starts on it.
        for (int x = x1; x != x2; x += step, y += slope) emitPoint(x, roundHalfAway(y));
    } else {
        const float slope = std::copysign(std::abs(float(dx) / float(dy)), float(dx));
        const int step = dy > 0 ? 1 : -1;
        float x = float(x1);
        for (int y = y1; y != y2; y += step, x += slope) emitPoint(roundHalfAway(x), y);
    }
}

void TavSelectionRenderer::selAddPoint(int x, int y)
{
    // With 8 groups, positions 3, 11 and 19 all go to group 3, so a group holds every eighth pixel
    // along the outline.
    const int group = m_outlinePosition % m_groups;
    int& count = m_numberOfPoints[size_t(group)];
    if (count >= kMaxPointsPerGroup) return;
    float* point = m_arrays->points[size_t(group)].data() + 2 * count++;
    // Stored in view units: screen pixel 15 at factor 2 becomes 7.5. A full group has dropped the
    // point before this.
    point[0] = float(x / m_screenFactor);
    point[1] = float(y / m_screenFactor);
}

void TavSelectionRenderer::selAddOutPoint(int x, int y)
{
    // Out points are 16-bit: farther ones are dropped rather than wrapped onto the screen.
    constexpr int kLow = std::numeric_limits<int16_t>::min();
    constexpr int kHigh = std::numeric_limits<int16_t>::max();
    if (x < kLow || x > kHigh || y < kLow || y > kHigh) return;
    const int group = m_outlinePosition % m_groups;
    int& count = m_numberOfOutPoints[size_t(group)];
    if (count >= kMaxOutPointsPerGroup) return;
    int16_t* point = m_arrays->outPoints[size_t(group)].data() + 2 * count++;
    // Kept in screen pixels; getPointsWithDelta divides by the factor when it uses them.
    point[0] = int16_t(x);
    point[1] = int16_t(y);
}

void TavSelectionRenderer::saveOriginalRenderPoints()
{
    for (size_t group = 0; group < size_t(kMaxGroups); ++group) {
        // The unshifted copy is what later shifts start from, so they do not add up. Groups beyond
        // m_groups have a count of 0 and copy nothing.
        m_numberOfOriginalPoints[group] = m_numberOfPoints[group];
        std::copy_n(m_arrays->points[group].begin(), 2 * m_numberOfPoints[group], m_arrays->originalPoints[group].begin());
    }
}

// ---- Handing out ----------------------------------------------------------------------------------

TavSelectionRenderer::Points TavSelectionRenderer::getPointsWithDelta(int group, TavPoint delta)
{
    if (group < 0 || group >= kMaxGroups) return {};
    const size_t k = size_t(group);
    float* points = m_arrays->points[k].data();
    // Whole steps only: deltas of 1.6 and 2.4 both round to 2, and the second request returns the
    // same points with false for "rebuilt".
    const TavPoint rounded(std::round(delta.x), std::round(delta.y));
    if (rounded == m_pointsDeltas[k]) return {points, m_numberOfPoints[k], false};
    m_pointsDeltas[k] = rounded;
    const float* original = m_arrays->originalPoints[k].data();
    int count = std::min(m_numberOfOriginalPoints[k], kMaxPointsPerGroup);
    // Without a shift the out points stay off the screen, so the originals are enough.
    if (rounded == TavPoint(0, 0)) {
        std::copy_n(original, 2 * count, points);
    } else {
        const auto dx = float(rounded.x);
        const auto dy = float(rounded.y);
        for (int i = 0; i < count; ++i) {
            points[2 * i] = original[2 * i] + dx;
            points[2 * i + 1] = original[2 * i + 1] + dy;
        }
        const int16_t* out = m_arrays->outPoints[k].data();
        // Out points are added after the shifted originals while the group has room, including
        // those the shift does not bring onto the screen.
        for (int i = 0; i < m_numberOfOutPoints[k] && count < kMaxPointsPerGroup; ++i, ++count) {
            points[2 * count] = float(out[2 * i] / m_screenFactor) + dx;
            points[2 * count + 1] = float(out[2 * i + 1] / m_screenFactor) + dy;
        }
    }
    // Kept for the next request with the same delta, which returns the points without rebuilding
    // them.
    m_numberOfPoints[k] = count;
    return {points, count, true};
}

int TavSelectionRenderer::getNumPoints(int group) const
{
    // Counts the points as last handed out: after a shifted request it includes out points and can
    // exceed getNumOriginalPoints.
    return group >= 0 && group < kMaxGroups ? m_numberOfPoints[size_t(group)] : 0;
}

int TavSelectionRenderer::getNumOriginalPoints(int group) const
{
    return group >= 0 && group < kMaxGroups ? m_numberOfOriginalPoints[size_t(group)] : 0;
}

int TavSelectionRenderer::getNumOutPoints(int group) const
{
    // The out points of the last trace, which shifting does not change; a group out of range gives
    // 0.
    return group >= 0 && group < kMaxGroups ? m_numberOfOutPoints[size_t(group)] : 0;
}
