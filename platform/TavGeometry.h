#pragma once
// Point, size and rectangle in doubles with the semantics the engine relies on:
// the null rectangle (origin at +infinity), standardised negative sizes, integral,
// union and intersection with null, inset.

#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <limits>

struct TavPoint {
    double x = 0;
    double y = 0;

    constexpr TavPoint() = default;
    constexpr TavPoint(double px, double py) : x(px), y(py) {}
    static constexpr TavPoint zero() { return {}; }

    friend constexpr bool operator==(const TavPoint&, const TavPoint&) = default;
    QPointF toQPointF() const { return {x, y}; }
    static TavPoint fromQPointF(const QPointF& p) { return {p.x(), p.y()}; }
};

struct TavSize {
    double width = 0;
    double height = 0;

    constexpr TavSize() = default;
    constexpr TavSize(double w, double h) : width(w), height(h) {}
    static constexpr TavSize zero() { return {}; }

    friend constexpr bool operator==(const TavSize&, const TavSize&) = default;
    QSizeF toQSizeF() const { return {width, height}; }
    static TavSize fromQSizeF(const QSizeF& s) { return {s.width(), s.height()}; }
};

struct TavRect {
    TavPoint origin;
    TavSize size;

    constexpr TavRect() = default;
    constexpr TavRect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr TavRect(TavPoint o, TavSize s) : origin(o), size(s) {}

    static constexpr TavRect zero() { return {}; }
    // The null rectangle: the answer of an empty intersection; union ignores it.
    static TavRect null();
    static TavRect infinite();

    bool isNull() const;
    bool isEmpty() const;   // null, or zero width or height
    bool isInfinite() const;

    // Same rectangle with non-negative width and height.
    TavRect standardized() const;
    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    double midX() const;
    double midY() const;
    double width() const;   // absolute width, as the standardised rectangle has it
    double height() const;

    // Smallest rectangle with whole-number edges that contains this one.
    TavRect integral() const;
    TavRect unionWith(const TavRect& other) const;
    TavRect intersection(const TavRect& other) const;
    bool intersects(const TavRect& other) const;
    TavRect insetBy(double dx, double dy) const;
    TavRect offsetBy(double dx, double dy) const;
    bool containsPoint(const TavPoint& p) const;
    bool containsRect(const TavRect& other) const;

    // Exact field equality; every null rectangle equals every other null rectangle.
    friend bool operator==(const TavRect& a, const TavRect& b);

    QRectF toQRectF() const;
    static TavRect fromQRectF(const QRectF& r);
};

// Defined here so that the hot loops over tiles and dabs inline them.
inline TavRect TavRect::null()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {inf, inf, 0, 0};
}

inline TavRect TavRect::infinite()
{
    constexpr double huge = std::numeric_limits<double>::max() / 2;
    return {-huge, -huge, 2 * huge, 2 * huge};
}

inline bool TavRect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
inline bool TavRect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }
inline bool TavRect::isInfinite() const { return *this == infinite(); }

inline TavRect TavRect::standardized() const
{
    if (isNull()) return null();
    TavRect r = *this;
    if (r.size.width < 0) { r.origin.x += r.size.width; r.size.width = -r.size.width; }
    if (r.size.height < 0) { r.origin.y += r.size.height; r.size.height = -r.size.height; }
    return r;
}

inline double TavRect::minX() const { return standardized().origin.x; }
inline double TavRect::minY() const { return standardized().origin.y; }
inline double TavRect::maxX() const { const TavRect r = standardized(); return r.origin.x + r.size.width; }
inline double TavRect::maxY() const { const TavRect r = standardized(); return r.origin.y + r.size.height; }
inline double TavRect::midX() const { const TavRect r = standardized(); return r.origin.x + r.size.width / 2; }
inline double TavRect::midY() const { const TavRect r = standardized(); return r.origin.y + r.size.height / 2; }
inline double TavRect::width() const { return std::fabs(size.width); }
inline double TavRect::height() const { return std::fabs(size.height); }

inline TavRect TavRect::integral() const
{
    if (isNull()) return null();
    const TavRect r = standardized();
    if (r.size.width == 0 || r.size.height == 0) return r;
    const double x0 = std::floor(r.origin.x), y0 = std::floor(r.origin.y);
    const double x1 = std::ceil(r.origin.x + r.size.width), y1 = std::ceil(r.origin.y + r.size.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline TavRect TavRect::unionWith(const TavRect& other) const
{
    if (isNull()) return other.standardized();
    if (other.isNull()) return standardized();
    // Standardised once: their edges are then their origins and far sides.
    const TavRect a = standardized(), b = other.standardized();
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline TavRect TavRect::intersection(const TavRect& other) const
{
    if (isNull() || other.isNull()) return null();
    const TavRect a = standardized(), b = other.standardized();
    const double x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
    const double x1 = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    // Rectangles that only touch intersect in a zero-sized rectangle: callers tell touching
    // rectangles from apart ones by it.
    if (x1 < x0 || y1 < y0) return null();
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the intersection has area, told from the edges without making it: the tile loops ask
// it of every dab.
inline bool TavRect::intersects(const TavRect& other) const
{
    if (isNull() || other.isNull()) return false;
    const TavRect a = standardized(), b = other.standardized();
    return std::max(a.origin.x, b.origin.x) < std::min(a.origin.x + a.size.width, b.origin.x + b.size.width) &&
           std::max(a.origin.y, b.origin.y) < std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
}

inline TavRect TavRect::insetBy(double dx, double dy) const
{
    if (isNull()) return null();
    TavRect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    if (r.size.width < 0 || r.size.height < 0) return null();
    return r;
}

inline TavRect TavRect::offsetBy(double dx, double dy) const
{
    if (isNull()) return null();
    TavRect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

inline bool TavRect::containsPoint(const TavPoint& p) const
{
    if (isNull()) return false;
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

inline bool TavRect::containsRect(const TavRect& other) const
{
    if (isNull() || other.isNull()) return false;
    return unionWith(other) == standardized();
}

inline bool operator==(const TavRect& a, const TavRect& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a.origin == b.origin && a.size == b.size;
}

inline QRectF TavRect::toQRectF() const
{
    const TavRect r = standardized();
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

inline TavRect TavRect::fromQRectF(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

Q_DECLARE_METATYPE(TavPoint)
Q_DECLARE_METATYPE(TavSize)
Q_DECLARE_METATYPE(TavRect)
