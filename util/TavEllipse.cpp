/*
 * Computes with ellipses stored as a bounding quad plus a start angle and a sweep.
 * TavEllipsePointAtAngle and TavEllipseAngleOfPoint are the two directions between angle and
 * point, and the nearest point, the mean distance and the arc of a stroke are built on them.
 * Fitting normalises the stroke, collects its moments, solves for a conic, turns that into a quad,
 * maps it back to the stroke's coordinates and finally measures the arc. The functions keep no
 * state between calls, and angles are in radians.
 */
#include "util/TavEllipse.h"

#include "util/TavGeomUtilities.h"
#include "util/TavMatrix3.h"
#include "util/TavPerspectiveTransform.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

TavPoint plus(TavPoint a, TavPoint b) { return {a.x + b.x, a.y + b.y}; }
TavPoint times(TavPoint a, double s) { return {a.x * s, a.y * s}; }
TavPoint midpoint(TavPoint a, TavPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

QList<TavPoint> quadOf(const TavEllipse& e) { return {e.p0, e.p1, e.p2, e.p3}; }

// Clears the perspective terms, so that the map and its inverse treat every part of the plane
// alike.
TavPerspectiveTransform affinePart(TavPerspectiveTransform t)
{
    t.m20 = 0;
    t.m21 = 0;
    t.m22 = 1;
    return t;
}

// The fixed answer of a fit that found no ellipse.
TavEllipse fallbackEllipse()
{
    return TavEllipseMakeFromQuadWithAngles({{100, 100}, {500, 100}, {500, 300}, {100, 300}}, 0, kTwoPi);
}

// Sums of the monomials of the normalised points that the scatter matrices are made of.
struct Moments {
    double x4 = 0, x3y = 0, x2y2 = 0, xy3 = 0, y4 = 0;
    double x3 = 0, x2y = 0, xy2 = 0, y3 = 0;
    double x2 = 0, xy = 0, y2 = 0, x = 0, y = 0, n = 0;

    void add(TavPoint p)
    {
        const double px = p.x, py = p.y;
        x4 += px * px * px * px;
        x3y += px * px * px * py;
        x2y2 += px * px * py * py;
        xy3 += px * py * py * py;
        y4 += py * py * py * py;
        x3 += px * px * px;
        x2y += px * px * py;
        xy2 += px * py * py;
        y3 += py * py * py;
        x2 += px * px;
        xy += px * py;
        y2 += py * py;
        x += px;
        y += py;
        n += 1;
    }
};

// The conic A·x² + B·xy + C·y² + D·x + E·y + F = 0 that fits the normalised points best under
// the ellipse constraint 4AC − B² > 0; false when none qualifies.
bool fitConic(const Moments& s, TavVector3& quadratic, TavVector3& linear)
{
    // The 6×6 scatter matrix in blocks: s1 pairs the quadratic terms x², xy, y² with each other,
    // s2 pairs them with x, y, 1, and s3 pairs the linear terms with each other.
    const TavMatrix3 s1{{s.x4, s.x3y, s.x2y2, s.x3y, s.x2y2, s.xy3, s.x2y2, s.xy3, s.y4}};
    const TavMatrix3 s2{{s.x3, s.x2y, s.x2, s.x2y, s.xy2, s.xy, s.xy2, s.y3, s.y2}};
    const TavMatrix3 s3{{s.x2, s.xy, s.x, s.xy, s.y2, s.y, s.x, s.y, s.n}};
    // For given A, B, C the best D, E, F are t times them. Putting that into the error leaves m, a
    // problem in three unknowns instead of six.
    const TavMatrix3 t = TavMatrix3Scale(TavMatrix3Multiply(TavMatrix3Invert(s3), TavMatrix3Transpose(s2)), -1);
    const TavMatrix3 m = TavMatrix3Add(s1, TavMatrix3Multiply(s2, t));
    // The inverse of the matrix whose quadratic form is 4AC − B². Multiplying by it turns the
    // constrained fit into an eigenvalue problem.
    const TavMatrix3 constraintInverse{{0, 0, 0.5, 0, -1, 0, 0.5, 0, 0}};
    const TavMatrix3 reduced = TavMatrix3Multiply(constraintInverse, m);

    bool found = false;
    double best = std::numeric_limits<float>::max();
    for (double lambda : TavMatrix3SymmetricEigenvalues(reduced)) {
        TavMatrix3 shifted = reduced;
        for (int i = 0; i < 3; ++i) shifted(i, i) -= lambda;
        const TavVector3 v = TavMatrix3Eigenvector(shifted);
        // v holds A, B, C. The circle x² + y² has (1, 0, 1) and gives 4; the hyperbola x² − y² has
        // (1, 0, −1), gives −4 and is rejected. A NaN fails both comparisons below, so it is not
        // chosen either.
        const double condition = 4 * v.x * v.z - v.y * v.y;
        if (condition >= 0 && condition < best) {
            best = condition;
            quadratic = v;
            found = true;
        }
    }
    if (found) linear = TavMatrix3MultiplyVector(t, quadratic);
    return found;
}

// The bounding quad (ring order) of the ellipse of the conic, in the conic's coordinates.
QList<TavPoint> quadOfConic(const TavVector3& quadratic, const TavVector3& linear)
{
    const double a = quadratic.x, b = quadratic.y, c = quadratic.z;
    const double d = linear.x, e = linear.y, f = linear.z;
    // Negative for an ellipse, so the centre, where both derivatives of the conic vanish, is well
    // defined.
    const double den = b * b - 4 * a * c;
    const double x0 = (2 * c * d - b * e) / den, y0 = (2 * a * e - b * d) / den;

    // Turned onto its axes.
    double theta = 0, a1 = a, c1 = c, d1 = d, e1 = e;
    // With b near 0 the axes are already aligned, and skipping the turn avoids 0/0 for a circle,
    // where a equals c. With a equal to c and b not 0 the quotient is infinite and theta comes out
    // as 45° either way.
    if (std::fabs(b) > 1e-9) {
        theta = 0.5 * std::atan(b / (c - a));
        const double cs = std::cos(theta), sn = std::sin(theta);
        a1 = a * cs * cs - b * cs * sn + c * sn * sn;
        c1 = a * sn * sn + b * cs * sn + c * cs * cs;
        d1 = d * cs - e * sn;
        e1 = d * sn + e * cs;
    }
    const double num = a1 * e1 * e1 + c1 * d1 * d1 - 4 * a1 * c1 * f;
    // width is the extent along the second turned axis and height along the first: 0.25x² + y² − 1
    // = 0 gives num 1, width 2 and height 4. Scaling all coefficients, or flipping their sign,
    // cancels out, so the length and sign of the eigenvector do not matter.
    const double width = 2 * std::sqrt(num / (4 * a1 * c1 * c1));
    const double height = 2 * std::sqrt(num / (4 * a1 * a1 * c1));

    // The rectangle's width has to lie along the second axis, hence the extra quarter turn. In the
    // example above theta is 0 and the turn is 90°, which puts the 4 along x.
    const double phi = std::numbers::pi / 2 - theta;
    const double cp = std::cos(phi), sp = std::sin(phi);
    QList<TavPoint> corners;
    for (const TavPoint& p : TavPolygonFromRect({x0 - width / 2, y0 - height / 2, width, height}))
        corners.append({x0 + cp * (p.x - x0) - sp * (p.y - y0), y0 + sp * (p.x - x0) + cp * (p.y - y0)});
    return corners;
}

} // namespace

TavEllipse TavEllipseMakeFromQuadWithAngles(const QList<TavPoint>& quad, double startAngle, double sweepAngle)
{
    TavGeomAssert(quad.size() == 4, "quad.count == 4");
    return {quad[0], quad[1], quad[2], quad[3], startAngle, sweepAngle};
}

QList<TavPoint> TavEllipsePoints(int density, const TavEllipse& ellipse)
{
    QList<TavPoint> points;
    if (density < 1) return points;
    // One point has no step to divide the sweep by: it is the start.
    if (density == 1) return {TavEllipsePointAtAngle(ellipse.startAngle, ellipse)};
    points.reserve(density);
    // Dividing by density − 1 makes the last point land on the end of the sweep. A full turn with
    // density 5 steps by 90°, and its first and last points coincide.
    for (int k = 0; k < density; ++k)
        points.append(TavEllipsePointAtAngle(ellipse.startAngle + double(k) / (density - 1) * ellipse.sweepAngle, ellipse));
    return points;
}

TavPoint TavEllipsePointAtAngle(double angle, const TavEllipse& ellipse)
{
    // The quad is turned until its first side is level, measured there, and the result turned back
    // by the same angle. For (100,100), (500,100), (500,300), (100,300), angle 0 gives (500, 200)
    // and π/2 gives (300, 100).
    const double frameAngle = std::atan2(ellipse.p1.y - ellipse.p0.y, ellipse.p1.x - ellipse.p0.x);
    const TavRect b =
        TavBoundingRectOfPoints(TavPointsApplyAffineTransform(quadOf(ellipse), TavAffineTransformMakeRotation(-frameAngle)));
    const double hw = b.size.width / 2, hh = b.size.height / 2;
    const TavPoint inFrame{b.minX() + hw + hw * std::cos(angle), b.minY() + hh - hh * std::sin(angle)};
    return TavPointsApplyAffineTransform({inFrame}, TavAffineTransformMakeRotation(frameAngle)).front();
}

double TavEllipseAngleOfPoint(TavPoint point, const TavEllipse& ellipse)
{
    const double d01 = TavPointDistance(ellipse.p0, ellipse.p1), d12 = TavPointDistance(ellipse.p1, ellipse.p2);
    // Sides of 400 and 200 give 300. Only the direction from the centre is used below, so this
    // size does not affect the angle.
    const double r = d01 + (d12 - d01) * 0.5;
    // The square of the mean side, centred on the origin, onto the quad.
    const TavPerspectiveTransform toQuad =
        TavPerspectiveTransformMakeRectToQuad(ellipse.p0, ellipse.p1, ellipse.p3, ellipse.p2, {-r / 2, -r / 2, r, r});
    const TavPoint q = TavPerspectiveTransformApplyToPoint(point, TavPerspectiveTransformInvert(affinePart(toQuad)));
    // Negated because angles grow towards −y: q = (0, 1) gives −π/2, which is returned as 3π/2.
    const double angle = std::fmod(-std::atan2(q.y, q.x), kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

// Takes the point at the same angle. On an elongated ellipse that is in general not the point at
// the least distance.
TavPoint TavEllipseNearestPoint(TavPoint point, const TavEllipse& ellipse)
{
    return TavEllipsePointAtAngle(TavEllipseAngleOfPoint(point, ellipse), ellipse);
}

double TavEllipseMeanDistanceToPoints(const QList<TavPoint>& points, const TavEllipse& ellipse)
{
    double weighted = 0, totalWeight = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        // Weighting by step length keeps densely sampled, slow parts of a stroke from dominating.
        // Steps of 10 and 30 with distances 2 and 6 give (20 + 180) / 40 = 5; a repeated point
        // weighs nothing.
        const double w = TavPointDistance(points[i - 1], points[i]);
        weighted += w * TavPointDistance(points[i], TavEllipseNearestPoint(points[i], ellipse));
        totalWeight += w;
    }
    return totalWeight > 0 ? weighted / totalWeight : 0;
}

TavEllipse TavEllipseFitToPoints(const QList<TavPoint>& points)
{
    // Centred on the mean and scaled to about unit size, for a well-conditioned fit.
    const TavPoint mean = TavAveragePoint(points);
    const TavRect bounds = TavBoundingRectOfPoints(points);
    const double scale = std::max(bounds.size.width, bounds.size.height) * 0.5;
    Moments moments;
    for (const TavPoint& p : points) moments.add(times(TavPointSubtract(p, mean), 1 / scale));

    TavVector3 quadratic, linear;
    if (!fitConic(moments, quadratic, linear)) return fallbackEllipse();
    QList<TavPoint> corners;
    // Undoes the normalisation in reverse order: scale first, then shift by the mean.
    for (const TavPoint& corner : quadOfConic(quadratic, linear)) corners.append(plus(times(corner, scale), mean));
    return TavEllipseWithAnglesCoveringPoints(TavEllipseMakeFromQuadWithAngles(corners, 0, kTwoPi), points);
}

TavEllipse TavEllipseWithAnglesCoveringPoints(const TavEllipse& ellipse, const QList<TavPoint>& points)
{
    // With no points these values stand, and the arc is the full turn from 0.
    double start = 0, end = kTwoPi, previous = 0, unwrap = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double angle = TavEllipseAngleOfPoint(points[i], ellipse);
        if (i == 0) {
            start = angle;
        } else {
            // A jump of more than half a turn is the angle wrapping round, not the stroke.
            if (std::fabs(angle - previous) > std::numbers::pi) unwrap += previous - angle > 0 ? kTwoPi : -kTwoPi;
            // Only the last point sets the end, but the ones between are needed to notice each
            // wrap. Angles 6.0 then 0.2 add 2π, so the sweep is about 0.48; 0.2 then 6.0 gives
            // about −0.48.
            if (i == points.size() - 1) end = angle + unwrap;
        }
        previous = angle;
    }
    TavEllipse result = ellipse;
    result.startAngle = start;
    result.sweepAngle = end - start;
    return result;
}

TavEllipse TavEllipseMakeCircular(const TavEllipse& ellipse)
{
    const TavPoint p0 = ellipse.p0, p1 = ellipse.p1, p2 = ellipse.p2, p3 = ellipse.p3;
    // A quarter of the two sides' sum is half the mean diameter: sides of 400 and 200 give a
    // radius of 150.
    const double radius = (TavPointDistance(p1, p2) + TavPointDistance(p0, p1)) / 4;
    const TavPoint centre = times(plus(plus(p0, p1), plus(p2, p3)), 0.25);
    const TavPoint m01 = midpoint(p0, p1), m23 = midpoint(p2, p3);
    // Half the first side is 200 in that example, so w is 0.75. The midpoint (300, 100) moves to
    // (300, 50) and p0 becomes (150, 50), a corner of a square with sides of 300.
    const double w = radius / TavPointDistance(p0, m01);
    // Each side's midpoint moved to the circle, the side scaled about it to the circle's diameter.
    const auto onCircle = [&](TavPoint m) { return plus(centre, times(TavPointSubtract(m, centre), radius / TavPointDistance(centre, m))); };
    const TavPoint e01 = onCircle(m01), e23 = onCircle(m23);
    TavEllipse circle = ellipse;
    circle.p0 = plus(e01, times(TavPointSubtract(p0, m01), w));
    circle.p1 = plus(e01, times(TavPointSubtract(p1, m01), w));
    circle.p2 = plus(e23, times(TavPointSubtract(p2, m23), w));
    circle.p3 = plus(e23, times(TavPointSubtract(p3, m23), w));
    return circle;
}

double TavEllipseAxisRatio(const TavEllipse& ellipse)
{
    // Can lie on either side of 1: sides of 400 and 200 give 2, the same quad started one corner
    // later gives 0.5.
    return TavPointDistance(ellipse.p0, ellipse.p1) / TavPointDistance(ellipse.p1, ellipse.p2);
}
