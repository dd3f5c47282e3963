#pragma once
// The 256 samples of a response or tone curve through its control points: flat before the first
// point and after the last, a cubic in y over a linear x between each two points, whose slope at a
// point is the slope between its two neighbours. Every sample lies in 0..1.
//
// Points come from brush and adjustment files, so coincident x and unsorted input must not give
// anything but finite samples: a zero run gives slope 0, a zero-width segment its start value.

#include "platform/TavGeometry.h"

#include <array>
#include <vector>

class TavCurveSamples {
public:
    static constexpr int kCount = 256;
    using Samples = std::array<float, kCount>;

    // Samples at x = i / 255 of the points, which must be in ascending x. No point gives 0
    // everywhere, one point its y.
    static Samples samplesOfPoints(const std::vector<TavPoint>& points);
    // The linear interpolation of the samples at x, clamped to 0..1 (NaN reads 0).
    static float valueAtLocation(const Samples& samples, float x);
    // The distance from a location to the polyline of the samples, at most kFarthest.
    static double distanceFromLocation(const Samples& samples, TavPoint location);

    static constexpr double kFarthest = 6;

private:
    static void plotSegment(const std::vector<TavPoint>& points, size_t k, Samples& samples);
};
