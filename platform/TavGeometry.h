#pragma once
// Point, size and rectangle in doubles with the semantics the engine relies on:
// the null rectangle (origin at +infinity), standardised negative sizes, integral,
// union and intersection with null, inset.

#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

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

Q_DECLARE_METATYPE(TavPoint)
Q_DECLARE_METATYPE(TavSize)
Q_DECLARE_METATYPE(TavRect)
