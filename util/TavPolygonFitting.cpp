#include "util/TavPolygonFitting.h"

#include "util/TavGeomUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Straightness threshold of a stretch of stroke between two corners.
constexpr double kLineThreshold = 0.95;
// Corners are looked for with chords across this many resampling steps.
constexpr qsizetype kChordSteps = 6;


// The median in single precision: the middle value, or the mean of the two middle ones.
float singlePrecisionMedian(const std::vector<double>& values)
{
    std::vector<float> sorted;
    sorted.reserve(values.size());
    for (double v : values) sorted.push_back(static_cast<float>(v));
    std::sort(sorted.begin(), sorted.end(), [](float a, float b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
    const size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1) return sorted[middle];
    return (sorted[middle - 1] + sorted[middle]) / 2;
}

// Index of the point among r[a + 1] … r[b − 1] farthest from the line through r[a] and r[b]
// (from r[a] when they coincide); -1 when none lies off it.
qsizetype farthestFromChord(const QList<TavPoint>& r, qsizetype a, qsizetype b)
{
    qsizetype farthest = -1;
    double best = 0;
    for (qsizetype i = a + 1; i < b; ++i) {
        const double distance = TavPointDistance(r[i], TavProjectionOnLine(r[a], r[b], r[i]));
        if (distance > best) {
            best = distance;
            farthest = i;
        }
    }
    return farthest;
}

// Corner candidates from the chords across six steps: a stroke that turns has short chords. Each
// run of chords below 0.95 of the median gives the middle of the window of its shortest chord.
QList<qsizetype> cornerCandidates(const QList<TavPoint>& r)
{
    std::vector<double> chords;
    for (qsizetype k = 0; k + kChordSteps < r.size(); ++k) chords.push_back(TavPointDistance(r[k], r[k + kChordSteps]));
    const double threshold = 0.95 * singlePrecisionMedian(chords);

    QList<qsizetype> corners{0};
    for (size_t k = 0; k < chords.size();) {
        if (!(chords[k] < threshold)) {
            ++k;
            continue;
        }
        size_t shortest = k;
        for (; k < chords.size() && chords[k] < threshold; ++k)
            if (chords[k] < chords[shortest]) shortest = k;
        if (shortest != 0) corners.append(qsizetype(shortest) + kChordSteps / 2);
    }
    corners.append(r.size() - 1);
    return corners;
}

bool isLine(const QList<TavPoint>& r, qsizetype from, qsizetype to)
{
    return TavArrayOfPointsIsLineWithIndexes(r, int(from), int(to), kLineThreshold);
}

// Splits every stretch between neighbouring corners that is not straight at its farthest point.
void refineCorners(const QList<TavPoint>& r, QList<qsizetype>& corners)
{
    for (qsizetype f = 1; f < corners.size();) {
        const qsizetype a = corners[f - 1], b = corners[f];
        const qsizetype split = isLine(r, a, b) ? -1 : farthestFromChord(r, a, b);
        if (split < 0)
            ++f;
        else
            corners.insert(f, split);
    }
}

// Drops, all at once, the inner corners whose neighbours are joined by a straight stretch.
QList<qsizetype> prunedCorners(const QList<TavPoint>& r, const QList<qsizetype>& corners)
{
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const bool inner = i > 0 && i + 1 < corners.size();
        if (!inner || !isLine(r, corners[i - 1], corners[i + 1])) kept.append(corners[i]);
    }
    return kept;
}

} // namespace

QList<TavPoint> TavLargestTriangleInPoints(const QList<TavPoint>& points)
{
    const qsizetype n = points.size();
    if (n < 3) return {};
    double largest = 0;
    QList<TavPoint> best{TavPoint::zero(), TavPoint::zero(), TavPoint::zero()};
    for (qsizetype i = 0; i <= n - 3; ++i) {
        for (qsizetype j = i + 1; j <= n - 2; ++j) {
            const TavPoint side = TavPointSubtract(points[j], points[i]);
            for (qsizetype k = 0; k <= j; ++k) {
                const double area = std::fabs(TavCrossProduct(side, TavPointSubtract(points[k], points[i]))) * 0.5;
                if (area > largest) {
                    largest = area;
                    best = {points[i], points[j], points[k]};
                }
            }
        }
    }
    return best;
}

QList<TavPoint> TavEquilateralTriangleFromTriangle(const QList<TavPoint>& points)
{
    TavGeomAssert(points.size() >= 3, "points.count >= 3");
    const TavPoint p0 = points[0], p1 = points[1], p2 = points[2];
    const double d01 = TavPointDistance(p0, p1), d20 = TavPointDistance(p2, p0), d12 = TavPointDistance(p1, p2);
    TavPoint s = p2, t = p0, third = p1;
    if (d01 > d12 && d01 > d20) {
        s = p0;
        t = p1;
        third = p2;
    } else if (d01 < d12 && d20 < d12) {
        s = p1;
        t = p2;
        third = p0;
    }
    // s turned about t by -60 and +60 degrees.
    constexpr double c = 0.5000000000000001, sn = 0.8660254037844386;
    const TavPoint apex1{t.x + c * (s.x - t.x) + sn * (t.y - s.y), t.y + c * (s.y - t.y) + sn * (s.x - t.x)};
    const TavPoint apex2{t.x + c * (s.x - t.x) - sn * (t.y - s.y), t.y + c * (s.y - t.y) - sn * (s.x - t.x)};
    const TavPoint apex = TavPointDistance(apex1, third) < TavPointDistance(apex2, third) ? apex1 : apex2;
    return {s, t, apex};
}

std::optional<QList<TavPoint>> TavPolygonVerticesFromPath(const QList<TavPoint>& points)
{
    if (points.size() <= 2) return points;
    const TavRect bounds = TavBoundingRectOfPoints(points);
    const double spacing = TavPointDistance({bounds.minX(), bounds.minY()}, {bounds.maxX(), bounds.maxY()}) / 40;
    const QList<TavPoint> r = TavResamplePath(points, spacing);
    if (r.size() <= 2) return std::nullopt;
    if (r.size() <= kChordSteps) return r;

    QList<qsizetype> corners = cornerCandidates(r);
    refineCorners(r, corners);
    QList<TavPoint> vertices;
    for (qsizetype c : prunedCorners(r, corners)) vertices.append(r[c]);
    return vertices;
}

QList<TavPoint> TavPolygonDrawPointsFromPoints(const QList<TavPoint>& polygonPoints, const QList<TavPoint>& points,
                                               bool closed)
{
    const qsizetype n = polygonPoints.size();
    TavGeomAssert(n == 2 || n == 3 || n == 4,
                  "polygonPoints.count == 2 || polygonPoints.count == 3 || polygonPoints.count == 4");
    QList<TavPoint> stroke = points;
    if (closed && !stroke.isEmpty() && !(stroke.back() == stroke.front())) stroke.append(stroke.front());

    const auto corner = [&](qsizetype i) { return polygonPoints[i % n]; };
    QList<TavPoint> drawn;
    qsizetype edge = -1;
    for (const TavPoint& q : stroke) {
        // After the first point only the current edge and its two neighbours are candidates, so
        // the projection walks round the polygon instead of jumping across it.
        const auto candidate = [&](qsizetype j) {
            return edge < 0 || j == edge || j == (edge + 1) % n || j == (n + edge - 1) % n;
        };
        qsizetype closest = -1;
        double closestDistance = std::numeric_limits<float>::max();
        TavPoint closestPoint;
        for (qsizetype j = 0; j < n; ++j) {
            if (!candidate(j)) continue;
            const TavPoint onEdge = TavNearestPointOnSegment(corner(j), corner(j + 1), q);
            const double d = TavPointDistance(q, onEdge);
            if (d < closestDistance) {
                closestDistance = d;
                closest = j;
                closestPoint = onEdge;
            }
        }
        // A point with no measurable distance to any edge has nothing to project onto.
        if (closest < 0) continue;
        if (edge >= 0 && closest != edge) {
            const TavPoint oldStart = corner(edge), oldEnd = corner(edge + 1);
            const TavPoint newStart = corner(closest), newEnd = corner(closest + 1);
            if (oldStart == newStart || oldStart == newEnd) {
                drawn.append(oldStart);
            } else {
                TavGeomAssert(oldEnd == newStart || oldEnd == newEnd,
                              "CGPointEqualToPoint(oldEdgePoint1, closestEdgePoint0) || "
                              "CGPointEqualToPoint(oldEdgePoint1, closestEdgePoint1)");
                drawn.append(oldEnd);
            }
        }
        drawn.append(closestPoint);
        edge = closest;
    }

    QList<TavPoint> result;
    for (const TavPoint& p : drawn)
        if (result.isEmpty() || !(p == result.back())) result.append(p);
    return result;
}
