/*
 * Fits a parabola to a rope of known length between two points, and builds the rectangle for a
 * straight one. The rope search varies the height of the curve at the middle, gets a parabola
 * through both ends for each guess, and compares its measured length with the wanted one.
 */
#include "util/TavSmoothingRope.h"

#include "util/TavGeomUtilities.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChords = 9;
constexpr double kLengthTolerance = 0.2;
constexpr int kMaxRounds = 20;

double heightAt(const TavParabola& p, double x) { return p[1] * x + p[0] * x * x + p[2]; }

} // namespace

std::optional<TavParabola> TavParabolaThroughPoints(double x0, double y0, double x1, double y1, double x2, double y2)
{
    if (x1 - x0 == 0) return std::nullopt;
    // Differences of the three equations remove c, and k then removes b, leaving a alone. x2 must
    // differ from x0 and x1, or the divisor of a is 0. The points (0,0), (1,1), (2,4) give k = 1,
    // a = 1, b = 0, c = 0.
    const double k = (x2 - x1) / (x1 - x0);
    const double a = ((y2 - y1) - k * (y1 - y0)) / ((x2 * x2 - x1 * x1) - k * (x1 * x1 - x0 * x0));
    const double b = ((y1 - y0) - (x1 * x1 - x0 * x0) * a) / (x1 - x0);
    const double c = y0 - a * x0 * x0 - x0 * b;
    return TavParabola{a, b, c};
}

float TavParabolaLength(const TavParabola& parabola, double xStart, double xEnd)
{
    double length = 0;
    TavPoint previous{xStart, heightAt(parabola, xStart)};
    for (int k = 1; k <= kChords; ++k) {
        const double x = xStart + (double(k) / kChords) * (xEnd - xStart);
        const TavPoint next{x, heightAt(parabola, x)};
        length += TavPointDistance(previous, next);
        previous = next;
    }
    return static_cast<float>(length);
}

std::optional<TavParabola> TavRopeParabola(bool sagDown, TavPoint p0, TavPoint p1, double ropeLength)
{
    const double xm = (p0.x + p1.x) / 2;
    double near = (p0.y + p1.y) / 2;
    // With the middle this far beyond both ends, each half of the curve spans at least half the
    // rope in height, so the wanted length lies between near and far.
    double far = sagDown ? std::max(p0.y, p1.y) + ropeLength / 2 : std::min(p0.y, p1.y) - ropeLength / 2;
    std::optional<TavParabola> best;
    for (int round = 0; round < kMaxRounds; ++round) {
        const double t1 = far + (near - far) / 3;
        const double t2 = far + (near - far) * 2 / 3;
        const auto r1 = TavParabolaThroughPoints(p0.x, p0.y, xm, t1, p1.x, p1.y);
        const auto r2 = TavParabolaThroughPoints(p0.x, p0.y, xm, t2, p1.x, p1.y);
        if (!r1 || !r2) return std::nullopt;
        const double e1 = std::abs(TavParabolaLength(*r1, p0.x, p1.x) - ropeLength);
        const double e2 = std::abs(TavParabolaLength(*r2, p0.x, p1.x) - ropeLength);
        // For ends (0,0) and (10,0) and a rope of 20, the first guesses are 6.67 and 3.33; the
        // deeper one is closer, so near becomes 3.33 and the next guesses are 7.78 and 5.56. A
        // rope shorter than the gap drives the search toward the straight line.
        const bool firstIsBetter = e2 > e1;
        best = firstIsBetter ? r1 : r2;
        if ((firstIsBetter ? e1 : e2) <= kLengthTolerance) break;
        if (firstIsBetter)
            near = t2;
        else
            far = t1;
    }
    return best;
}

QList<TavPoint> TavQuadAroundSegment(TavPoint p0, TavPoint p1, double width)
{
    const float dx = static_cast<float>(p1.x - p0.x);
    const float dy = static_cast<float>(p1.y - p0.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    // A band of no length has no direction: it collapses onto its point.
    if (length == 0) return {p0, p0, p0, p0};
    // The direction turned a quarter and scaled to half the width: from (0,0) to (10,0) with width
    // 4 the offset is (0,2).
    const double nx = static_cast<float>(-dy / length * width / 2);
    const double ny = static_cast<float>(dx / length * width / 2);
    return {{p0.x - nx, p0.y - ny}, {p0.x + nx, p0.y + ny}, {p1.x + nx, p1.y + ny}, {p1.x - nx, p1.y - ny}};
}
