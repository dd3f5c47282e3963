#pragma once
// Small vector helpers shared by the free transform tool's sources. Lengths are taken in single
// precision where the tool compares or divides them, so that its thresholds act on the values
// the user sees.

#include "engine/canvas/TavImageHelper.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"
#include "util/TavGeomUtilities.h"

#include <QList>

#include <cmath>
#include <limits>
#include <memory>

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

// x·cos θ − y·sin θ, x·sin θ + y·cos θ: clockwise on the screen for a positive angle.
inline TavPoint turnedBy(TavPoint v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// |b − a| / |c − a| in single precision; 0 for a segment a-c of no length.
inline double floatLengthRatio(TavPoint a, TavPoint b, TavPoint c)
{
    const float whole = ftLength(ftMinus(c, a));
    return whole == 0 ? 0 : ftLength(ftMinus(b, a)) / whole;
}
// Where the line (a1, a2) crosses the line (b1, b2); (0, 0) for parallel lines.
inline TavPoint linesCrossing(TavPoint a1, TavPoint a2, TavPoint b1, TavPoint b2)
{
    const TavPoint r = ftMinus(a2, a1), s = ftMinus(b2, b1);
    const double denominator = TavCrossProduct(r, s);
    if (denominator == 0) return {};
    return ftPlus(a1, ftTimes(r, TavCrossProduct(ftMinus(b1, a1), s) / denominator));
}

// The point option keys in the order of the corners (TL, TR, BL, BR) and then the pivot.
inline constexpr const char* kFtPointKeys[5][2] = {{"p1x", "p1y"}, {"p2x", "p2y"}, {"p3x", "p3y"}, {"p4x", "p4y"}, {"cx", "cy"}};

// Of the handles, each tried at delta from its initial location with guide snapping on, the one
// whose snap should move the whole body: a handle snapping on both axes leads one snapping on a
// single axis (unless that one is nearer by more than 0.51 pixel), then the nearest; null when
// none snaps.
inline std::shared_ptr<TavImageHelper> leadingSnappedHandle(const QList<std::shared_ptr<TavImageHelper>>& candidates, TavPoint delta)
{
    constexpr double kNone = std::numeric_limits<double>::max();
    std::shared_ptr<TavImageHelper> best;
    double bestScore = kNone, bestDistance = kNone;
    bool bestBoth = false;
    for (const auto& candidate : candidates) {
        candidate->measureSnappingAtDeltaFromInitialLocation(delta);
        const TavPoint s = candidate->snappingDistance();
        const bool snapsX = s.x != kNone, snapsY = s.y != kNone;
        if (!snapsX && !snapsY) continue;
        const bool both = snapsX && snapsY;
        const double nearest = std::min(s.x, s.y);
        const double score = both ? nearest - 0.51 : nearest;
        if (score > bestScore) continue;
        bestScore = score;
        if (bestBoth && !both) continue;
        const double distance = both ? std::hypot(s.x, s.y) : nearest;
        if (distance < bestDistance || (both && !bestBoth)) {
            best = candidate;
            bestDistance = distance;
            bestBoth = both;
        }
    }
    return best;
}

inline constexpr TavPerspectiveTransform kFtIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace freetransform
