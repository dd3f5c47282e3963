/*
 * Keeps an outline's points in document space and, beside them, a cached smoothed list that
 * drawing converts to view space and strokes. The smoother is fed with samples of the outline, so
 * its indexes match the cached list and not m_points. addPoint extends smoother and cache and
 * notes the changed segments in the dirty rectangle; inserting, moving or replacing points drops
 * them, and the next addPoint or drawing pass builds them again. The dirty rectangle gathers
 * changes until a drawing pass clears it. The lasso outline takes a separate path that smooths
 * afresh and leaves the cache alone.
 */
#include "engine/canvas/TavLineHelper.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavOutlineStyle.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPrBezier.h"
#include "util/TavSmooth.h"

#include <algorithm>
#include <cmath>

namespace {
TavPoint midpointOf(const TavPoint& a, const TavPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A point of the outline as a pressure point; the sample fields play no part in its shape.
TavPrPoint outlinePrPoint(const TavPoint& p) { return TavPrPointMake(p.x, p.y, 1, 1, 1, 1); }

TavPoint smoothedAt(const TavSmooth& smoother, int index, int radius)
{
    const TavSmooth::Sample s = smoother.smoothPointAtIndexForRadiusForFactorDullEndIndex(index, radius, 1, -1);
    return {s.x, s.y};
}

// A smoothed outline is sampled at most this far apart (document pixels), so that the smoothing
// window spans a length of outline rather than a count of pointer events: the few points of a
// quick, sparse drag would otherwise all fall in one window and shrink into a small ellipse.
constexpr double kSmoothedSampleSpacing = 4;

// Calls add with the samples of the segment from a to b, b included and a not: b alone when
// unsmoothed, else evenly spaced points no farther apart than the sample spacing.
template <class Add>
void forEachSampleTowards(const TavPoint& a, const TavPoint& b, bool smoothed, Add&& add)
{
    // Smoothed, a segment 10 long gives ceil(10 / 4) = 3 pieces: samples at one and two thirds,
    // then b. Two equal points still give one sample, b.
    const int pieces = smoothed ? std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / kSmoothedSampleSpacing))) : 1;
    for (int i = 1; i < pieces; ++i) add(TavPoint(a.x + (b.x - a.x) * i / pieces, a.y + (b.y - a.y) * i / pieces));
    // Passed on as it is rather than computed, so rounding cannot shift a given point.
    add(b);
}

QList<TavPoint> samplesAlong(const QList<TavPoint>& points, bool smoothed)
{
    QList<TavPoint> samples;
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The first point needs its own step because forEachSampleTowards leaves out the start of
        // a segment; a shared corner is thus sampled once.
        if (i == 0) samples.append(points.front());
        else forEachSampleTowards(points[i - 1], points[i], smoothed, [&samples](const TavPoint& p) { samples.append(p); });
    }
    return samples;
}
}  // namespace

TavLineHelper::TavLineHelper() = default;

TavLineHelper::~TavLineHelper() = default;

// --- Points ---------------------------------------------------------------------------------------

void TavLineHelper::addPoint(const TavPoint& point)
{
    // Appended before the smoother is updated, which builds from m_points or takes the segment's
    // start from the last but one entry.
    m_points.append(point);
    const QList<TavPoint> before = m_cachedSmoothPoints;
    updateSmootherWithPoint(point);
    updateDirtyRectWithPointsBeforePointsAfter(before, m_cachedSmoothPoints);
    redraw();
}

void TavLineHelper::addPointAtIndex(const TavPoint& point, qsizetype index)
{
    m_points.insert(index, point);
    m_dirtyRect = TavRect::null();
    resetSmoother();
    redraw();
}

void TavLineHelper::removeLastPoint()
{
    if (!m_points.isEmpty()) m_points.removeLast();
    redraw();
}

void TavLineHelper::moveLastPointTo(const TavPoint& point)
{
    // Dropping the smoother first makes addPoint rebuild from the remaining points; extending
    // would keep the samples of the removed point.
    m_dirtyRect = TavRect::null();
    resetSmoother();
    removeLastPoint();
    addPoint(point);
}

void TavLineHelper::movePointAtIndexTo(qsizetype index, const TavPoint& point)
{
    // The index must exist. Inserting at the same place keeps the order of the other points, and
    // addPointAtIndex drops the smoothing.
    m_points.removeAt(index);
    addPointAtIndex(point, index);
}

void TavLineHelper::setPointsFromArray(const QList<TavPoint>& points)
{
    m_points = points;
    m_dirtyRect = TavRect::null();
    resetSmoother();
    redraw();
}

TavPoint TavLineHelper::firstPoint() const { return m_points.isEmpty() ? TavPoint::zero() : m_points.front(); }

TavPoint TavLineHelper::lastPoint() const { return m_points.isEmpty() ? TavPoint::zero() : m_points.back(); }

TavPoint TavLineHelper::penultimatePoint() const { return m_points.size() < 2 ? TavPoint::zero() : m_points[m_points.size() - 2]; }

float TavLineHelper::lineLength() const
{
    const auto segment = [](const TavPoint& a, const TavPoint& b) {
        const float dx = float(b.x) - float(a.x);
        const float dy = float(b.y) - float(a.y);
        return std::sqrt(dx * dx + dy * dy);
    };
    float length = 0;
    for (qsizetype i = 1; i < m_points.size(); ++i) length += segment(m_points[i - 1], m_points[i]);
    // With two points the closing segment would count the same stretch twice. Closed, (0, 0), (3,
    // 0), (3, 4) gives 3 + 4 + 5 = 12.
    if (closeLine() && m_points.size() > 2) length += segment(m_points.back(), m_points.front());
    return length;
}

TavRect TavLineHelper::pointsBounds() const { return pointsBoundsWithPoints(m_points); }

TavRect TavLineHelper::pointsBoundsWithPoints(const QList<TavPoint>& points)
{
    return points.isEmpty() ? TavRect::null() : TavBoundingRectOfPoints(points);
}

// --- Incremental smoothing -------------------------------------------------------------------------

void TavLineHelper::resetSmoother()
{
    m_smoother.reset();
    m_cachedSmoothPoints.clear();
}

void TavLineHelper::updateSmootherWithPoint(const TavPoint& point)
{
    // A new smoother is built from m_points, which already holds the new point, so adding it here
    // as well would double it.
    if (!m_smoother) {
        updateSmootherIfNecessary();
        return;
    }
    const TavPoint previous = m_points.size() > 1 ? m_points[m_points.size() - 2] : point;
    forEachSampleTowards(previous, point, m_smoothing > 0, [this](const TavPoint& p) { m_smoother->addCGPoint(p); });
    // The points whose smoothing window now reaches the new point, and the closing point.
    const qsizetype stale = std::min<qsizetype>(m_cachedSmoothPoints.size(), m_smoothing + (closeLine() ? 1 : 0));
    // With smoothing 3, an open outline of 10 cached samples keeps 7 and is recomputed from index
    // 7. A cache shorter than the window is emptied.
    m_cachedSmoothPoints.resize(m_cachedSmoothPoints.size() - stale);
    updateCachedSmoothPoints();
}

// resetSmoother clears smoother and cache together, so a missing smoother means that the cache is
// filled from index 0.
void TavLineHelper::updateSmootherIfNecessary()
{
    if (m_smoother) return;
    m_smoother = TavSmooth::createWithMaxRadiusCgPoints(kSmootherMaxRadius, samplesAlong(m_points, m_smoothing > 0));
    updateCachedSmoothPoints();
}

TavPoint TavLineHelper::smoothedPointAtIndex(int index) const { return smoothedAt(*m_smoother, index, m_smoothing); }

// Appends the smoothed samples that the cache still lacks. Closed, with smoothing 3 and 20
// samples, the cache holds 21 points; one more sample cuts it to 17, then 17 to 20 are computed, 0
// to 3 computed again and the closing point appended.
void TavLineHelper::updateCachedSmoothPoints()
{
    const bool closed = closeLine();
    m_smoother->setCircular(closed);
    const int k = static_cast<int>(m_cachedSmoothPoints.size());
    // Read before the closing samples go in: they shape the windows near the seam but get no
    // cached points of their own.
    const int n = m_smoother->pointsCount();
    // A closed outline's window wraps round through the closing segment back to its first point.
    int closingSamples = 0;
    if (closed && !m_points.isEmpty())
        forEachSampleTowards(m_points.back(), m_points.front(), m_smoothing > 0, [this, &closingSamples](const TavPoint& p) {
            m_smoother->addCGPoint(p);
            ++closingSamples;
        });
    for (int i = k; i < n; ++i) m_cachedSmoothPoints.append(smoothedPointAtIndex(i));
    if (closed && !m_points.isEmpty()) {
        // The circular windows of the head now reach the new end.
        for (int i = 0; i < n - k && i < m_cachedSmoothPoints.size(); ++i) m_cachedSmoothPoints[i] = smoothedPointAtIndex(i);
        m_cachedSmoothPoints.append(smoothedPointAtIndex(0));
        // The closing segment is taken out again, so that the next added point continues from the
        // real last point.
        for (; closingSamples > 0; --closingSamples) m_smoother->removeLastPoint();
    }
}

void TavLineHelper::updateDirtyRectWithPointsBeforePointsAfter(const QList<TavPoint>& before, const QList<TavPoint>& after)
{
    TavRect changed = TavRect::null();
    const auto grow = [&changed](const TavPoint& a, const TavPoint& b) { changed = changed.unionWith(TavBoundingRectOfPoints({a, b})); };
    for (qsizetype i = 1; i < after.size(); ++i) {
        if (i < before.size()) {
            if (before[i - 1] == after[i - 1] && before[i] == after[i]) continue;
            // The old place of a changed segment must be refreshed too, or its stroke would stay
            // visible.
            grow(before[i - 1], before[i]);
        }
        grow(after[i - 1], after[i]);
    }
    if (changed.isNull()) return;
    const auto canvas = this->canvas();
    const TavRect view = canvas ? canvas->convertRectFromDocumentSpace(changed) : changed;
    // Grown because the stroke is wider than the line itself, and joined with the pending
    // rectangle so that several points added between two drawing passes are covered.
    m_dirtyRect = view.insetBy(-kDirtyMargin, -kDirtyMargin).unionWith(m_dirtyRect);
}

// --- Outlines --------------------------------------------------------------------------------------

QList<TavPoint> TavLineHelper::smoothPointsWithForceClose(bool forceClose) const
{
    if (m_points.size() <= 1) return m_points;
    const bool closed = closeLine() || forceClose;
    QList<TavPoint> points = m_points;
    // The first point is repeated before sampling, so that the closing segment is sampled like the
    // others.
    if (closed) points.append(m_points.front());
    if (m_smoothing == 0) return points;
    points = samplesAlong(points, true);
    // A short outline lowers the radius: 10 samples allow at most 9 when open, and 8 when closed,
    // where the first point is in the list twice.
    const int radius = std::min(m_smoothing, static_cast<int>(points.size()) - (closed ? 2 : 1));
    const auto smoother = TavSmooth::createWithMaxRadiusCgPoints(kSmootherMaxRadius, points);
    smoother->setCircular(closed);
    QList<TavPoint> smoothed;
    smoothed.reserve(points.size() + 1);
    for (int i = 0; i < points.size(); ++i) smoothed.append(smoothedAt(*smoother, i, radius));
    if (closed) smoothed.append(smoothed.front());
    return smoothed;
}

// Expects the last point to repeat the first and so makes no corner of it. A, B, C, A gives the
// corners A, B and C: the curve starts midway between C and A, bends at A towards the middle of A
// and B, and ends where it started.
QList<TavPoint> TavLineHelper::pathPointsFromSmoothPoints(const QList<TavPoint>& s)
{
    QList<TavPoint> path;
    const qsizetype n = s.size();
    if (n < 2) return path;
    for (qsizetype i = 0; i <= n - 2; ++i) {
        const TavPoint& corner = s[i];
        const TavPoint& previous = i == 0 ? s[n - 2] : s[i - 1];
        const TavPoint& next = i == 0 ? s[1] : (i == n - 2 ? s[0] : s[i + 1]);
        const TavPrBezier segment = TavPrBezierFromSmoothPoints(outlinePrPoint(midpointOf(previous, corner)), outlinePrPoint(corner),
                                                                outlinePrPoint(midpointOf(corner, next)));
        TavPrBezierFlattenToPoints(path, segment);
    }
    return path;
}

// --- Drawing ---------------------------------------------------------------------------------------

std::optional<TavRect> TavLineHelper::dirtyRect() const
{
    if (m_dirtyRect.isNull()) return std::nullopt;
    return m_dirtyRect;
}

QPainterPath TavLineHelper::outlinePath()
{
    updateSmootherIfNecessary();
    if (m_points.isEmpty()) return {};
    // Not closed here, since a closed helper's cached points already end with the first.
    return TavOutlinePath(TavOutlineViewPoints(canvas(), m_cachedSmoothPoints), false);
}

void TavLineHelper::drawHelperWithRect(const TavRect&, QPainter& painter)
{
    if (hidden()) return;
    // The next changes start a new rectangle. A hidden helper returns earlier and keeps the
    // pending one.
    m_dirtyRect = TavRect::null();
    TavStrokeOutline(painter, outlinePath(), m_thin);
}
