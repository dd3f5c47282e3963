/*
 * Does the rectangle arithmetic on origin and size. Most operations first answer the null case,
 * then standardise their operands, so the edge formulas can assume finite origins and non-negative
 * sizes. Null is recognised by its infinite origin alone, which keeps it distinct from a
 * zero-sized rectangle that still has a place.
 */
#include "platform/TavGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// Half the largest double, so that the full width 2 * kHuge and the far edge -kHuge + 2 * kHuge
// both stay finite; an infinite origin would read as null.
constexpr double kHuge = std::numeric_limits<double>::max() / 2;
}

TavRect TavRect::null() { return {kInf, kInf, 0, 0}; }
TavRect TavRect::infinite() { return {-kHuge, -kHuge, 2 * kHuge, 2 * kHuge}; }

bool TavRect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
bool TavRect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }
bool TavRect::isInfinite() const { return *this == infinite(); }

TavRect TavRect::standardized() const
{
    if (isNull()) return null();
    TavRect r = *this;
    // The origin moves to the opposite edge before the sign flips: x 10 with width -4 becomes x 6
    // with width 4.
    if (r.size.width < 0) { r.origin.x += r.size.width; r.size.width = -r.size.width; }
    if (r.size.height < 0) { r.origin.y += r.size.height; r.size.height = -r.size.height; }
    return r;
}

double TavRect::minX() const { return standardized().origin.x; }
double TavRect::minY() const { return standardized().origin.y; }
double TavRect::maxX() const { const TavRect r = standardized(); return r.origin.x + r.size.width; }
double TavRect::maxY() const { const TavRect r = standardized(); return r.origin.y + r.size.height; }
double TavRect::midX() const { const TavRect r = standardized(); return r.origin.x + r.size.width / 2; }
double TavRect::midY() const { const TavRect r = standardized(); return r.origin.y + r.size.height / 2; }
double TavRect::width() const { return std::fabs(size.width); }
double TavRect::height() const { return std::fabs(size.height); }

TavRect TavRect::integral() const
{
    if (isNull()) return null();
    const TavRect r = standardized();
    // A rectangle without area comes back unrounded, since rounding outward could give it area.
    if (r.size.width == 0 || r.size.height == 0) return r;
    const double x0 = std::floor(r.origin.x), y0 = std::floor(r.origin.y);
    // The far edge is rounded, not the width: x 0.5 with width 1.2 ends at 1.7, so the result runs
    // from 0 to 2.
    const double x1 = std::ceil(r.origin.x + r.size.width), y1 = std::ceil(r.origin.y + r.size.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

TavRect TavRect::unionWith(const TavRect& other) const
{
    // Only null is skipped here; a zero-sized rectangle still stretches the union to its position.
    if (isNull()) return other.standardized();
    if (other.isNull()) return standardized();
    const TavRect a = standardized(), b = other.standardized();
    const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

TavRect TavRect::intersection(const TavRect& other) const
{
    if (isNull() || other.isNull()) return null();
    const TavRect a = standardized(), b = other.standardized();
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that only touch intersect in a zero-sized rectangle: callers tell touching
    // rectangles from apart ones by it.
    if (x1 < x0 || y1 < y0) return null();
    return {x0, y0, x1 - x0, y1 - y0};
}

bool TavRect::intersects(const TavRect& other) const
{
    const TavRect i = intersection(other);
    // Rectangles that merely share an edge give a zero width or height above and so do not count.
    return !i.isNull() && i.size.width > 0 && i.size.height > 0;
}

TavRect TavRect::insetBy(double dx, double dy) const
{
    if (isNull()) return null();
    TavRect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    // Both sides move, hence twice the inset; negative insets grow the rectangle. Width 10 inset
    // by 5 leaves an empty but placed rectangle, inset by 6 gives -2 and so null.
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    if (r.size.width < 0 || r.size.height < 0) return null();
    return r;
}

TavRect TavRect::offsetBy(double dx, double dy) const
{
    if (isNull()) return null();
    TavRect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

bool TavRect::containsPoint(const TavPoint& p) const
{
    if (isNull()) return false;
    // The far edges are excluded, so a point on the border of two adjoining rectangles belongs to
    // just one of them.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool TavRect::containsRect(const TavRect& other) const
{
    if (isNull() || other.isNull()) return false;
    // Containment means that adding the other rectangle changes nothing; the comparison is exact.
    return unionWith(other) == standardized();
}

bool operator==(const TavRect& a, const TavRect& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Sizes are not standardised first, so a rectangle with negative width differs from its
    // standardised twin.
    return a.origin == b.origin && a.size == b.size;
}

QRectF TavRect::toQRectF() const
{
    const TavRect r = standardized();
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

TavRect TavRect::fromQRectF(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
