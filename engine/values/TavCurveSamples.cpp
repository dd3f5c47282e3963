#include "engine/values/TavCurveSamples.h"

#include <algorithm>
#include <cmath>

namespace {
// Rise over run; 0 for a zero run (points sharing an x), whose slope is undefined.
double slope(const TavPoint& from, const TavPoint& to)
{
    const double run = to.x - from.x;
    return run != 0 ? (to.y - from.y) / run : 0;
}

float position(int i) { return float(i) / 255.0f; }

// The first sample index whose position is at or above x, roughly; 0 for what is not a number.
int sampleIndexAtOrAbove(double x)
{
    return x >= 0 ? int(std::ceil(std::min(x, 1.0) * 255)) : 0;
}

// A sample in 0..1; a value that is not a number becomes 0.
float clampedSample(double y)
{
    const float value = float(y);
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

TavCurveSamples::Samples TavCurveSamples::samplesOfPoints(const std::vector<TavPoint>& points)
{
    Samples samples;
    samples.fill(points.empty() ? 0.0f : clampedSample(points.front().y));
    for (size_t k = 1; k < points.size(); ++k) plotSegment(points, k, samples);
    if (!points.empty()) {
        const TavPoint last = points.back();
        const float lastY = clampedSample(last.y);
        for (int i = 0; i < kCount; ++i)
            if (position(i) > float(last.x)) samples[size_t(i)] = lastY;
    }
    return samples;
}

// The segment from point k - 1 to point k, with the points before and after it for the slopes.
void TavCurveSamples::plotSegment(const std::vector<TavPoint>& points, size_t k, Samples& samples)
{
    const size_t i0 = k >= 2 ? k - 2 : 0, i3 = std::min(k + 1, points.size() - 1);
    const TavPoint& p0 = points[i0];
    const TavPoint& p1 = points[k - 1];
    const TavPoint& p2 = points[k];
    const TavPoint& p3 = points[i3];
    const double dx = p2.x - p1.x;
    const bool first = i0 == k - 1, last = i3 == k;
    double c1 = p1.y + slope(p0, p2) * dx / 3;
    double c2 = p2.y - slope(p1, p3) * dx / 3;
    if (first && last) {
        c1 = p1.y + (p2.y - p1.y) / 3;
        c2 = p1.y + 2 * (p2.y - p1.y) / 3;
    } else if (first) {
        c1 = p1.y + (c2 - p1.y) / 2;
    } else if (last) {
        c2 = p2.y + (c1 - p2.y) / 2;
    }
    // Only the sample positions from x1 to x2; the exact test below decides the boundaries.
    const int end = std::min(kCount - 1, sampleIndexAtOrAbove(p2.x));
    for (int i = std::max(0, sampleIndexAtOrAbove(p1.x) - 1); i <= end; ++i) {
        const float x = position(i);
        if (x < float(p1.x) || x > float(p2.x)) continue;
        const double t = dx != 0 ? (double(x) - p1.x) / dx : 0;
        const double u = 1 - t;
        samples[size_t(i)] = clampedSample(u * u * u * p1.y + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p2.y);
    }
}

float TavCurveSamples::valueAtLocation(const Samples& samples, float x)
{
    const float clamped = std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f);
    const float p = 255.0f * clamped;
    const float below = std::floor(p);
    const size_t low = size_t(below), high = size_t(std::ceil(p));
    return samples[low] + (samples[high] - samples[low]) * (p - below);
}

double TavCurveSamples::distanceFromLocation(const Samples& samples, TavPoint location)
{
    double best = kFarthest;
    for (int i = 0; i + 1 < kCount; ++i) {
        const double ax = double(i) / 255, ay = samples[size_t(i)];
        const double bx = double(i + 1) / 255, by = samples[size_t(i + 1)];
        const double dx = bx - ax, dy = by - ay;
        const double t = std::clamp(((location.x - ax) * dx + (location.y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(location.x - (ax + t * dx), location.y - (ay + t * dy)));
    }
    return best;
}
