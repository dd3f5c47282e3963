/*
 * Raises quadratic paint nodes to cubic segments and breaks segments into runs of points.
 * Flattening first checks that the segment's locations are finite, then halves it recursively
 * until a piece tests flat or the depth limit is reached, handing the points to a callback in
 * curve order. Both output formats share this recursion and differ only in the callback. Raising
 * and splitting blend points through the same interpolation, which keeps angle wrapping in one
 * place.
 */
#include "util/TavPrBezier.h"

#include "util/TavGeomUtilities.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Deep enough for any curve the canvas can hold to test flat long before.
constexpr int kMaxFlattenDepth = 16;

bool sameValues(const TavPrPoint& p, const TavPrPoint& q)
{
    return p.x == q.x && p.y == q.y && p.pressure == q.pressure && p.velocity == q.velocity && p.azimuth == q.azimuth &&
           p.azimuthRotation == q.azimuthRotation;
}

// A NaN coordinate could keep pieces from testing flat, so that halving ran to full depth: up to
// 2^16 = 65536 pieces for one segment.
bool hasFiniteLocations(const TavPrBezier& s)
{
    for (const TavPrPoint* p : {&s.start, &s.startControl, &s.endControl, &s.end})
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return false;
    return true;
}

template <typename Append>
void flatten(const TavPrBezier& segment, bool arrayIsEmpty, int depth, const Append& append)
{
    if (depth == kMaxFlattenDepth || TavPrBezierIsFlat(segment)) {
        if (arrayIsEmpty) append(segment.start);
        append(segment.end);
        return;
    }
    TavPrBezier left, right;
    TavPrBezierSubdivide(segment, 0.5f, &left, &right);
    flatten(left, arrayIsEmpty, depth + 1, append);
    // The right half starts where the left half ended, and that point is already appended, so its
    // start must not be added again.
    flatten(right, false, depth + 1, append);
}

template <typename Append>
void flattenFinite(const TavPrBezier& segment, bool arrayIsEmpty, const Append& append)
{
    if (hasFiniteLocations(segment)) flatten(segment, arrayIsEmpty, 0, append);
}

} // namespace

double TavAngleLerp(double a, double b, double f)
{
    a = TavAngleIntoZeroTwoPi(a);
    b = TavAngleIntoZeroTwoPi(b);
    const double ccw = TavAngleIntoZeroTwoPi(b - a);
    const double cw = TavAngleIntoZeroTwoPi(a - b);
    // Shifts b by a full turn where needed, so that a plain linear blend runs the short way. From
    // 350° to 10°, ccw is 20° and cw 340°; b becomes 370° and the halfway blend is 360°, answered
    // as 0°.
    if (ccw < cw) {
        if (a > b) b += kTwoPi;
    } else if (a < b) {
        b -= kTwoPi;
    }
    const double r = a + (b - a) * f;
    return TavAngleIntoZeroTwoPi(r + std::numbers::pi) - std::numbers::pi;
}

TavPrPoint TavPrPointLerp(const TavPrPoint& p, const TavPrPoint& q, double f)
{
    // Even at f = 0 azimuthRotation comes back wrapped into [-pi, pi): 270° in both points gives
    // -90°.
    return {p.x + (q.x - p.x) * f,
            p.y + (q.y - p.y) * f,
            p.pressure + (q.pressure - p.pressure) * f,
            p.velocity + (q.velocity - p.velocity) * f,
            p.azimuth + (q.azimuth - p.azimuth) * f,
            TavAngleLerp(p.azimuthRotation, q.azimuthRotation, f)};
}

TavPrBezier TavPrBezierFromSmoothPoints(const TavPrPoint& inPoint, const TavPrPoint& anchorPoint, const TavPrPoint& outPoint)
{
    TavPrBezier segment;
    segment.start = inPoint;
    segment.end = outPoint;
    segment.startControl = TavPrPointLerp(inPoint, anchorPoint, 2.0 / 3.0);
    segment.endControl = TavPrPointLerp(outPoint, anchorPoint, 2.0 / 3.0);
    return segment;
}

bool TavPrBezierIsFlat(const TavPrBezier& s)
{
    if (sameValues(s.start, s.startControl) && sameValues(s.endControl, s.end)) return true;
    if (sameValues(s.start, s.end)) return true;
    const float dx = TavNarrowToFloat(s.end.x - s.start.x);
    const float dy = TavNarrowToFloat(s.end.y - s.start.y);
    // Each cross product is a control's distance from the chord times the chord length, so
    // comparing squares tests the summed distances against 1 without a division or root. For a
    // chord of length 10 and controls 0.4 and 0.5 away, the sum is 9 and 81 <= 100 is flat.
    // Pressure and tilt play no part here.
    const float e1 = TavNarrowToFloat(double(dy) * (s.endControl.x - s.end.x) - double(dx) * (s.endControl.y - s.end.y));
    const float e2 = TavNarrowToFloat(double(dy) * (s.startControl.x - s.end.x) - double(dx) * (s.startControl.y - s.end.y));
    const float sum = std::fabs(e1) + std::fabs(e2);
    return sum * sum <= dx * dx + dy * dy;
}

void TavPrBezierSubdivide(const TavPrBezier& s, float f, TavPrBezier* left, TavPrBezier* right)
{
    const TavPrPoint a = TavPrPointLerp(s.start, s.startControl, f);
    const TavPrPoint b = TavPrPointLerp(s.startControl, s.endControl, f);
    const TavPrPoint c = TavPrPointLerp(s.endControl, s.end, f);
    const TavPrPoint d = TavPrPointLerp(a, b, f);
    const TavPrPoint e = TavPrPointLerp(b, c, f);
    const TavPrPoint split = TavPrPointLerp(d, e, f);
    if (left) {
        // s is still read for right->end after this, so left must not point at s when both halves
        // are wanted.
        left->start = s.start;
        left->startControl = a;
        left->endControl = d;
        left->end = split;
    }
    if (right) {
        right->start = split;
        right->startControl = e;
        right->endControl = c;
        right->end = s.end;
    }
}

void TavPrBezierFlattenToPrPoints(QList<TavPrPoint>& points, const TavPrBezier& segment)
{
    flattenFinite(segment, points.isEmpty(), [&points](const TavPrPoint& p) { points.append(p); });
}

void TavPrBezierFlattenToPoints(QList<TavPoint>& points, const TavPrBezier& segment)
{
    flattenFinite(segment, points.isEmpty(), [&points](const TavPrPoint& p) { points.append({p.x, p.y}); });
}
