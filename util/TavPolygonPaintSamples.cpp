#include "util/TavPolygonPaintSamples.h"

#include "util/TavGeomUtilities.h"

#include <cmath>
#include <numbers>

namespace {

// Turns up to this angle (5°) are not corners.
constexpr double kCornerAngle = 0.08726646259971647;

// The direction of the segment a-b in [0, π), whichever way it runs.
double undirectedAngle(TavPoint a, TavPoint b)
{
    double angle = std::atan2(a.y - b.y, a.x - b.x) - 10 * std::numbers::pi;
    while (angle < 0) angle += std::numbers::pi;
    return angle;
}

// The fraction of sample k of count: k / (count − 1) as it survives being added to 9999, which
// keeps the last sample at exactly 1.
double sampleFraction(int k, int count)
{
    if (count == 1) return 0;
    const double t = double(k) / (count - 1);
    if (t == 1) return 1;
    double whole;
    return std::modf(t + 9999, &whole);
}

// The segment of the outline that took the previous sample.
struct PreviousSegment {
    TavPoint start, end;
    double angle = 999.9;
    double endFraction = 0;

    // Where the line through this segment meets the line through a, b; the segment's end when
    // they are parallel.
    TavPoint cornerWith(TavPoint a, TavPoint b) const
    {
        const double den = (b.y - a.y) * (end.x - start.x) - (b.x - a.x) * (end.y - start.y);
        if (den == 0) return end;
        const double u = ((start.y - a.y) * (b.x - a.x) - (start.x - a.x) * (b.y - a.y)) / den;
        return {start.x + u * (end.x - start.x), start.y + u * (end.y - start.y)};
    }
};

} // namespace

QList<TavPolygonPaintSample> TavPolygonPaintSamples(std::span<const TavPoint> points, int sampleCount,
                                                    bool insertCorners, double length)
{
    QList<TavPolygonPaintSample> samples;
    PreviousSegment previous;
    for (int k = 0; k < sampleCount; ++k) {
        const double f = sampleFraction(k, sampleCount);
        TavPoint point;
        double before = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            const TavPoint a = points[i - 1], b = points[i];
            const double after = before + TavPointDistance(a, b);
            const double c0 = before / length, c1 = after / length;
            before = after;
            // On a shared corner the later segment takes the sample.
            if (!(c0 <= f && f <= c1)) continue;
            const double angle = undirectedAngle(a, b);
            if (insertCorners && k != 0 && std::fabs(angle - previous.angle) > kCornerAngle)
                samples.append({previous.endFraction, previous.cornerWith(a, b)});
            const double r = c0 == c1 ? 0 : (f - c0) / (c1 - c0);
            point = {a.x + r * (b.x - a.x), a.y + r * (b.y - a.y)};
            previous = {a, b, angle, c1};
        }
        samples.append({f, point});
    }
    return samples;
}

QList<TavPolygonPaintSample> TavPolygonPaintSamplesFromPoints(const QList<TavPoint>& points, int sampleCount,
                                                              bool insertCorners, double length)
{
    return TavPolygonPaintSamples(std::span<const TavPoint>(points.constData(), size_t(points.size())), sampleCount,
                                  insertCorners, length);
}
