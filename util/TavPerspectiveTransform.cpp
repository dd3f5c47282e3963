/*
 * Builds, combines, inverts and applies 3 x 3 projective transforms of the plane. Points are
 * column vectors (x, y, 1): the first two rows give the coordinates, the bottom row the divisor w,
 * and the third column the translation. Composition and the conversions to and from QTransform
 * follow from that convention, so it must stay the same in all of them.
 */
#include "util/TavPerspectiveTransform.h"

#include <QTransform>

#include <cmath>

bool TavPerspectiveTransformEqualToTransform(const TavPerspectiveTransform& a, const TavPerspectiveTransform& b)
{
    return a == b;
}

TavPerspectiveTransform TavPerspectiveTransformMakeTranslation(double tx, double ty)
{
    return {1, 0, tx, 0, 1, ty, 0, 0, 1};
}

TavPerspectiveTransform TavPerspectiveTransformMakeRectToQuad(TavPoint p0, TavPoint p1, TavPoint p2, TavPoint p3,
                                                              const TavRect& rect)
{
    const double rx = rect.origin.x, ry = rect.origin.y;
    const double rw = rect.size.width, rh = rect.size.height;

    // Normalise the rect onto the unit square; a side that is not positive (NaN included)
    // keeps the scale 1 instead of dividing by it.
    const double sx = rw > 0 ? 1 / rw : 1;
    const double sy = rh > 0 ? 1 / rh : 1;
    // A rect at (10, 20) sized 100 x 50 sends its far corner (110, 70) to (1.1 - 0.1, 1.4 - 0.4) =
    // (1, 1).
    const TavPerspectiveTransform normalise{sx, 0, -rx * sx, 0, sy, -ry * sy, 0, 0, 1};

    const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    const double x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    const double sumX = x0 - x1 + x3 - x2;
    const double sumY = y0 - y1 + y3 - y2;

    // Unit square to quad: (0, 0), (1, 0), (0, 1), (1, 1) onto p0, p1, p2, p3.
    TavPerspectiveTransform squareToQuad;
    // Both sums are zero exactly for a parallelogram, where no perspective is needed and x3 - x1
    // equals x2 - x0.
    if (sumX == 0 && sumY == 0) {
        squareToQuad = {x1 - x0, x3 - x1, x0, y1 - y0, y3 - y1, y0, 0, 0, 1};
    } else {
        // Solves two linear equations for g and h so that (1, 1) lands on p3. For (0, 0), (2, 0),
        // (0, 2), (4, 4) the sums are 2, den is -12, and g and h are both -1/3. When p1, p2 and p3
        // lie on one line den is 0; g and h stay 1, which still maps the other three corners
        // exactly.
        const double den = (x1 - x3) * (y2 - y3) - (x2 - x3) * (y1 - y3);
        double g = 1, h = 1;
        if (den != 0) {
            g = (sumX * (y2 - y3) - (x2 - x3) * sumY) / den;
            h = ((x1 - x3) * sumY - sumX * (y1 - y3)) / den;
        }
        squareToQuad = {x1 - x0 + g * x1, x2 - x0 + h * x2, x0, y1 - y0 + g * y1, y2 - y0 + h * y2, y0, g, h, 1};
    }
    return TavPerspectiveTransformConcat(normalise, squareToQuad);
}

// Moves the result of t, not its input: adding tx times the bottom row adds tx * w before the
// division, so mapped points shift by exactly tx. This equals concatenating t with a translation
// as the second transform.
TavPerspectiveTransform TavPerspectiveTransformTranslate(const TavPerspectiveTransform& t, double tx, double ty)
{
    TavPerspectiveTransform r = t;
    r.m00 += tx * t.m20;
    r.m01 += tx * t.m21;
    r.m02 += tx * t.m22;
    r.m10 += ty * t.m20;
    r.m11 += ty * t.m21;
    r.m12 += ty * t.m22;
    return r;
}

// The product is second * first, because the matrix next to the column vector acts first. Moving
// by 5 and then doubling takes x = 1 to 12; the other order would give 7.
TavPerspectiveTransform TavPerspectiveTransformConcat(const TavPerspectiveTransform& first,
                                                      const TavPerspectiveTransform& second)
{
    const TavPerspectiveTransform& a = second;
    const TavPerspectiveTransform& b = first;
    return {
        a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20,
        a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21,
        a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22,
        a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20,
        a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21,
        a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22,
        a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20,
        a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21,
        a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22,
    };
}

// Compares exactly and element by element, so a matrix with 2 along the diagonal is not an
// identity here although it maps points the same way.
bool TavPerspectiveTransformIsIdentity(const TavPerspectiveTransform& t)
{
    return t.m00 == 1 && t.m01 == 0 && t.m02 == 0 && t.m10 == 0 && t.m11 == 1 && t.m12 == 0 && t.m20 == 0
        && t.m21 == 0 && t.m22 == 1;
}

bool TavPerspectiveTransformIsAffine(const TavPerspectiveTransform& t)
{
    return std::fabs(t.m20) < 1e-8 && std::fabs(t.m21) < 1e-8;
}

// QTransform multiplies row vectors, so m10 and m01 change places. The bottom row is dropped: the
// result matches t only when that row is 0, 0, 1.
QTransform TavAffineTransformFromPerspectiveTransform(const TavPerspectiveTransform& t)
{
    return QTransform(t.m00, t.m10, t.m01, t.m11, t.m02, t.m12);
}

TavPerspectiveTransform TavPerspectiveTransformFromAffineTransform(const QTransform& affine)
{
    return {affine.m11(), affine.m21(), affine.dx(), affine.m12(), affine.m22(), affine.dy(), 0, 0, 1};
}

TavPoint TavPerspectiveTransformApplyToPoint(TavPoint point, const TavPerspectiveTransform& t)
{
    const double x = point.x, y = point.y;
    const double w = t.m20 * x + t.m21 * y + t.m22;
    // A point with w = 0 has no finite image; it keeps its undivided coordinates instead of
    // becoming infinite.
    const double f = w == 0 ? 1 : 1 / w;
    return {(t.m00 * x + t.m01 * y + t.m02) * f, (t.m10 * x + t.m11 * y + t.m12) * f};
}

TavPerspectiveTransform TavPerspectiveTransformInvert(const TavPerspectiveTransform& t, bool* invertible)
{
    const double det = t.m00 * (t.m11 * t.m22 - t.m12 * t.m21) - t.m10 * (t.m01 * t.m22 - t.m02 * t.m21)
        + t.m20 * (t.m01 * t.m12 - t.m02 * t.m11);
    if (invertible) *invertible = det != 0;
    // A singular matrix comes back unchanged, so only the flag tells the caller that the result is
    // no inverse.
    if (det == 0) return t;
    return {
        (t.m11 * t.m22 - t.m12 * t.m21) / det,
        -(t.m01 * t.m22 - t.m02 * t.m21) / det,
        (t.m01 * t.m12 - t.m02 * t.m11) / det,
        -(t.m10 * t.m22 - t.m12 * t.m20) / det,
        (t.m00 * t.m22 - t.m02 * t.m20) / det,
        -(t.m00 * t.m12 - t.m02 * t.m10) / det,
        (t.m10 * t.m21 - t.m11 * t.m20) / det,
        -(t.m00 * t.m21 - t.m01 * t.m20) / det,
        (t.m00 * t.m11 - t.m01 * t.m10) / det,
    };
}

QList<TavPoint> TavPointsApplyPerspectiveTransform(const QList<TavPoint>& points, const TavPerspectiveTransform& t)
{
    QList<TavPoint> mapped;
    mapped.reserve(points.size());
    for (const TavPoint& p : points) mapped.append(TavPerspectiveTransformApplyToPoint(p, t));
    return mapped;
}
