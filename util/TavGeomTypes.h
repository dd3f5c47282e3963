#pragma once
// Plain geometry values passed between the geometry functions, tools, operations and the
// document. Coordinates are doubles in the caller's space, angles radians. All are copied by
// value and hold no padding, so a boxed value (a QVariant) keeps their exact bytes.
//
// The boxed kinds compare byte for byte, as boxed values always have: -0 differs from 0 and
// a NaN equals a NaN with the same payload. That also gives QVariant equality for them.

#include "platform/TavGeometry.h"

#include <QMetaType>

#include <cstring>
#include <type_traits>

// A pressure point of a stroke.
struct TavPrPoint {
    double x = 0;
    double y = 0;
    double pressure = 0;
    double velocity = 0;
    double azimuth = 0;
    double azimuthRotation = 0;
};

// A cubic bezier from p0 to p3; p1 is the control next to p0, p2 the control next to p3.
struct TavBezierCurve {
    TavPoint p0;
    TavPoint p1;
    TavPoint p2;
    TavPoint p3;
};

// A bicubic patch: u runs along a row (p0 to p3), v across the rows (c0 to c3).
struct TavBezierSurface {
    TavBezierCurve c0;
    TavBezierCurve c1;
    TavBezierCurve c2;
    TavBezierCurve c3;
};

// A 3 x 3 projective matrix, row-major, acting on column vectors (x, y, 1).
struct TavPerspectiveTransform {
    double m00 = 0, m01 = 0, m02 = 0;
    double m10 = 0, m11 = 0, m12 = 0;
    double m20 = 0, m21 = 0, m22 = 0;
};

// The ellipse inscribed in a quad given in ring order (p0->p1 one side, p1->p2 the next);
// startAngle and sweepAngle select the arc (a whole ellipse is 0, 2 pi).
struct TavEllipse {
    TavPoint p0;
    TavPoint p1;
    TavPoint p2;
    TavPoint p3;
    double startAngle = 0;
    double sweepAngle = 0;
};

// One cubic segment of pressure points. The control polygon runs
// start -> startControl -> endControl -> end; the control next to the end is stored second.
struct TavPrBezier {
    TavPrPoint start;
    TavPrPoint endControl;
    TavPrPoint startControl;
    TavPrPoint end;
};

// Four corners taken by value; which corner order applies is stated by each function.
struct TavQuad {
    TavPoint p0;
    TavPoint p1;
    TavPoint p2;
    TavPoint p3;
};

constexpr TavPrPoint TavPrPointMake(double x, double y, double pressure, double velocity, double azimuth,
                                    double azimuthRotation)
{
    return {x, y, pressure, velocity, azimuth, azimuthRotation};
}

constexpr TavPrPoint TavPrPointMakeWithLocation(double x, double y) { return {x, y, 0, 0, 0, 0}; }

namespace TavGeomTypesDetail {
template <typename T>
bool bytesEqual(const T& a, const T& b)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace TavGeomTypesDetail

inline bool operator==(const TavPrPoint& a, const TavPrPoint& b) { return TavGeomTypesDetail::bytesEqual(a, b); }
inline bool operator==(const TavBezierCurve& a, const TavBezierCurve& b) { return TavGeomTypesDetail::bytesEqual(a, b); }
inline bool operator==(const TavBezierSurface& a, const TavBezierSurface& b) { return TavGeomTypesDetail::bytesEqual(a, b); }
inline bool operator==(const TavPerspectiveTransform& a, const TavPerspectiveTransform& b)
{
    return TavGeomTypesDetail::bytesEqual(a, b);
}
inline bool operator==(const TavEllipse& a, const TavEllipse& b) { return TavGeomTypesDetail::bytesEqual(a, b); }

// Made of doubles only: no padding bytes take part in the comparisons above.
static_assert(sizeof(TavPoint) == 2 * sizeof(double));
static_assert(sizeof(TavPrPoint) == 6 * sizeof(double));
static_assert(sizeof(TavBezierCurve) == 8 * sizeof(double));
static_assert(sizeof(TavBezierSurface) == 32 * sizeof(double));
static_assert(sizeof(TavPerspectiveTransform) == 72);
static_assert(sizeof(TavEllipse) == 10 * sizeof(double));

Q_DECLARE_METATYPE(TavPrPoint)
Q_DECLARE_METATYPE(TavBezierCurve)
Q_DECLARE_METATYPE(TavBezierSurface)
Q_DECLARE_METATYPE(TavPerspectiveTransform)
Q_DECLARE_METATYPE(TavEllipse)
