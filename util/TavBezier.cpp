/*
 * Evaluates and edits cubic curves through their four Bernstein weights, and builds the surface
 * functions out of the curve functions. A surface point comes from collapsing the four rows at u
 * into one curve that runs in v, then evaluating that curve at v. A drag takes the same path and
 * then carries the change back into the rows. No state is shared: edits are made on a copy, and
 * the result is returned by value.
 */
#include "util/TavBezier.h"

#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

TavPoint add(TavPoint a, TavPoint b)
{
    return {a.x + b.x, a.y + b.y};
}

TavPoint scaled(TavPoint p, double s)
{
    return {p.x * s, p.y * s};
}

TavPoint sub(TavPoint a, TavPoint b)
{
    return {a.x - b.x, a.y - b.y};
}

TavPoint lerp(TavPoint a, TavPoint b, double f)
{
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}

// Pointers into the given surface, in the order c0 to c3, so writing through them changes that
// surface. They are valid only while it lives.
std::array<TavBezierCurve*, 4> rows(TavBezierSurface& s)
{
    return {&s.c0, &s.c1, &s.c2, &s.c3};
}

std::array<const TavBezierCurve*, 4> rows(const TavBezierSurface& s)
{
    return {&s.c0, &s.c1, &s.c2, &s.c3};
}

}  // namespace

TavPoint TavBezierCurvePointAtT(double t, const TavBezierCurve& c)
{
    if (t == 0) return c.p0;
    if (t == 1) return c.p3;
    const double s = 1 - t;
    const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
    return {b0 * c.p0.x + b1 * c.p1.x + b2 * c.p2.x + b3 * c.p3.x, b0 * c.p0.y + b1 * c.p1.y + b2 * c.p2.y + b3 * c.p3.y};
}

TavBezierCurve TavBezierCurveDragAtT(TavPoint d, double t, const TavBezierCurve& curve)
{
    TavBezierCurve c = curve;
    // At an end only one control has weight. The general path would compute 0 / 0 for the
    // neighbouring control here, since both its share and its weight are 0.
    if (t == 0) {
        c.p0 = add(c.p0, d);
        return c;
    }
    if (t == 1) {
        c.p3 = add(c.p3, d);
        return c;
    }
    const double s1 = 1 - t;
    const double b0 = s1 * s1 * s1, b1 = 3 * t * s1 * s1, b2 = 3 * t * t * s1, b3 = t * t * t;
    if (t <= 1.0 / 3) {
        // s falls from 1 to 0 across each third, handing the move from one control to the next.
        // Each share is divided by its control's weight, so the weighted shares add up to exactly
        // d.
        const double s = 1 - t / (1.0 / 3);
        c.p0 = add(c.p0, scaled(d, s / b0));
        c.p1 = add(c.p1, scaled(d, (1 - s) / b1));
    } else if (t <= 2.0 / 3) {
        // At t = 0.5, s is 0.5 and b1 = b2 = 0.375, so p1 and p2 each move by 0.5 / 0.375 = 1.333
        // d, and 2 * 0.375 * 1.333 d gives d.
        const double s = 1 - (t - 1.0 / 3) / (1.0 / 3);
        c.p1 = add(c.p1, scaled(d, s / b1));
        c.p2 = add(c.p2, scaled(d, (1 - s) / b2));
    } else {
        const double s = 1 - (t - 2.0 / 3) / (1 - 2.0 / 3);
        c.p2 = add(c.p2, scaled(d, s / b2));
        c.p3 = add(c.p3, scaled(d, (1 - s) / b3));
    }
    return c;
}

// The box of the controls encloses the curve for t from 0 to 1 but can be larger, because the
// curve need not reach p1 or p2.
TavRect TavBezierCurveControlBounds(const TavBezierCurve& c)
{
    const double minX = std::min({c.p0.x, c.p1.x, c.p2.x, c.p3.x});
    const double minY = std::min({c.p0.y, c.p1.y, c.p2.y, c.p3.y});
    const double maxX = std::max({c.p0.x, c.p1.x, c.p2.x, c.p3.x});
    const double maxY = std::max({c.p0.y, c.p1.y, c.p2.y, c.p3.y});
    return TavRect(minX, minY, maxX - minX, maxY - minY);
}

// Controls spaced at thirds make the surface linear in u and v, so (0.5, 0.5) is the centre of the
// rect. A rect from x = 0 to 90 gets controls at 0, 30, 60 and 90.
TavBezierSurface TavBezierSurfaceMakeWithRect(const TavRect& rect)
{
    const TavPoint tl{rect.minX(), rect.minY()}, tr{rect.maxX(), rect.minY()};
    const TavPoint bl{rect.minX(), rect.maxY()}, br{rect.maxX(), rect.maxY()};
    const TavBezierCurve top{tl, lerp(tl, tr, 1.0 / 3), lerp(tl, tr, 2.0 / 3), tr};
    const TavBezierCurve bottom{bl, lerp(bl, br, 1.0 / 3), lerp(bl, br, 2.0 / 3), br};
    auto inner = [&](double f) {
        return TavBezierCurve{lerp(top.p0, bottom.p0, f), lerp(top.p1, bottom.p1, f), lerp(top.p2, bottom.p2, f), lerp(top.p3, bottom.p3, f)};
    };
    return {top, inner(1.0 / 3), inner(2.0 / 3), bottom};
}

bool TavBezierSurfaceEqualToSurface(const TavBezierSurface& a, const TavBezierSurface& b)
{
    return std::memcmp(&a, &b, sizeof(TavBezierSurface)) == 0;
}

TavBezierCurve TavBezierSurfaceCurveAtU(double u, const TavBezierSurface& s)
{
    return {TavBezierCurvePointAtT(u, s.c0), TavBezierCurvePointAtT(u, s.c1), TavBezierCurvePointAtT(u, s.c2), TavBezierCurvePointAtT(u, s.c3)};
}

TavBezierCurve TavBezierSurfaceCurveAtV(double v, const TavBezierSurface& s)
{
    // Takes the same control from each row and evaluates those four as a curve in v; the four
    // results are the controls of a curve in u.
    auto column = [&](TavPoint TavBezierCurve::*point) {
        return TavBezierCurvePointAtT(v, TavBezierCurve{s.c0.*point, s.c1.*point, s.c2.*point, s.c3.*point});
    };
    return {column(&TavBezierCurve::p0), column(&TavBezierCurve::p1), column(&TavBezierCurve::p2), column(&TavBezierCurve::p3)};
}

TavPoint TavBezierSurfacePointAtUV(double u, double v, const TavBezierSurface& s)
{
    return TavBezierCurvePointAtT(v, TavBezierSurfaceCurveAtU(u, s));
}

TavPoint TavBezierSurfaceNearestParameters(int n, TavPoint point, const TavBezierSurface& s)
{
    TavPoint best{0, 0};
    // Also keeps the divisions by n below from dividing by zero.
    if (n <= 0) return best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= n; ++i) {
        const double v = double(i) / n;
        for (int j = 0; j <= n; ++j) {
            const double u = double(j) / n;
            const double distance = TavPointDistance(TavBezierSurfacePointAtUV(u, v, s), point);
            // The strict comparison keeps the first of equal samples. The result carries u in x
            // and v in y. The search evaluates (n + 1) squared points, 121 for n = 10.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = {u, v};
            }
        }
    }
    return best;
}

TavBezierSurface TavBezierSurfaceDragPoint(TavPoint drag, double u, double v, const TavBezierSurface& surface)
{
    const TavBezierCurve q = TavBezierSurfaceCurveAtU(u, surface);
    const TavBezierCurve moved = TavBezierCurveDragAtT(drag, v, q);
    // The controls of q are the rows' own points at u, so each delta tells how far one row has to
    // move there. At u = v = 0.5 the middle rows get 1.333 d each and the outer rows nothing; p1
    // and p2 of the middle rows then move by 1.778 d.
    const std::array<TavPoint, 4> deltas{sub(moved.p0, q.p0), sub(moved.p1, q.p1), sub(moved.p2, q.p2), sub(moved.p3, q.p3)};
    TavBezierSurface result = surface;
    const auto target = rows(result);
    for (size_t k = 0; k < 4; ++k) *target[k] = TavBezierCurveDragAtT(deltas[k], u, *target[k]);
    return result;
}

TavBezierSurface TavBezierSurfaceApplyPerspectiveTransform(const TavBezierSurface& surface, const TavPerspectiveTransform& transform)
{
    TavBezierSurface result = surface;
    // Only the controls are mapped. The four corners lie on the surface and land where the
    // transform sends them; the points between follow the moved controls.
    for (TavBezierCurve* row : rows(result)) {
        for (TavPoint* p : {&row->p0, &row->p1, &row->p2, &row->p3}) *p = TavPerspectiveTransformApplyToPoint(*p, transform);
    }
    return result;
}

TavRect TavBezierSurfaceControlBounds(const TavBezierSurface& surface)
{
    TavRect bounds = TavRect::null();
    for (const TavBezierCurve* row : rows(surface)) bounds = bounds.unionWith(TavBezierCurveControlBounds(*row));
    return bounds;
}
