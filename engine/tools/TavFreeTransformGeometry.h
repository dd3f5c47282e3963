#pragma once
// Small vector helpers shared by the free transform tool's sources. Lengths are taken in single
// precision where the tool compares or divides them, so that its thresholds act on the values
// the user sees.

#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <cmath>

namespace freetransform {

inline TavPoint ftPlus(TavPoint a, TavPoint b) { return {a.x + b.x, a.y + b.y}; }
inline TavPoint ftMinus(TavPoint a, TavPoint b) { return {a.x - b.x, a.y - b.y}; }
inline TavPoint ftTimes(TavPoint a, double k) { return {a.x * k, a.y * k}; }
inline float ftLength(TavPoint v) { return std::sqrt(float(v.x) * float(v.x) + float(v.y) * float(v.y)); }

inline bool ftIsFinite(const TavPerspectiveTransform& t)
{
    for (double v : {t.m00, t.m01, t.m02, t.m10, t.m11, t.m12, t.m20, t.m21, t.m22})
        if (!std::isfinite(v)) return false;
    return true;
}

inline constexpr TavPerspectiveTransform kFtIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace freetransform
