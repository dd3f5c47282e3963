#pragma once
// Steadies a stroke's samples. A growable buffer of timed samples that answers, for any index, a
// weighted average of the neighbouring samples' deviations from the straight trend line between
// the first and the last sample; outside the buffer the deviations continue as an odd function
// about both ends, so the ends stay exactly on their samples. The weights of radius r are those
// of r passes of a three-tap average, flattened by a factor. A dull end ramps the pressure of a
// stroke's last samples toward their mean, so that lifting the pen does not thin the end.
// The coefficient table is built once per smoother and shared by its copies.

#include "platform/TavGeometry.h"

#include <QList>

#include <memory>
#include <vector>

class TavSmooth {
public:
    struct Sample {
        double x = 0;
        double y = 0;
        double pressure = 0;
        double velocity = 0;
        // Media time in seconds when the sample was added; no meaning in a smoothed result.
        double time = 0;
    };
    static constexpr int kBufferStep = 1000;

    static std::shared_ptr<TavSmooth> createWithMaxRadius(int maxRadius);
    // The same radius, coefficients, samples and capacity; never circular.
    static std::shared_ptr<TavSmooth> createWithSmooth(const TavSmooth& smooth);
    // The locations with pressure and velocity 0 and no time stamps.
    static std::shared_ptr<TavSmooth> createWithMaxRadiusCgPoints(int maxRadius, const QList<TavPoint>& points);

    // Appends a sample stamped with the current media time; the second sample's velocity also
    // becomes the first one's.
    void addPoint(double x, double y, double pressure, double velocity);
    void addCGPoint(TavPoint point) { addPoint(point.x, point.y, 0, 0); }
    void removeAllPoints() { m_points.clear(); }
    // Not allowed on an empty smoother.
    void removeLastPoint();
    int pointsCount() const { return static_cast<int>(m_points.size()); }
    int pointsBufferSize() const { return m_pointsBufferSize; }
    // All zero when empty.
    Sample lastPoint() const { return m_points.empty() ? Sample{} : m_points.back(); }
    const Sample& pointAtIndex(int index) const { return m_points.at(static_cast<size_t>(index)); }
    // The mean pressure of the samples from the index to the last.
    double averagePressureFromIndex(int index) const;
    // Ramps the pressures of the samples of the last delay seconds (at most maxCount back from the
    // last one) from the first of them to their mean.
    void makeDullEndTaperWithDelayMaxCount(double delay, int maxCount);
    // The smoothed sample at the index (all zero without samples); a radius beyond maxRadius is
    // taken as maxRadius, a negative one as 0. A dull-end
    // index of 0 or more replaces the pressure of the neighbours beyond it by its own; −1 is off.
    Sample smoothPointAtIndexForRadiusForFactorDullEndIndex(int index, int radius, double factor, int dullEndIndex) const;

    int maxRadius() const { return m_maxRadius; }
    // Row r holds the centre and one side of the weights of radius r.
    double coefficient(int radius, int offset) const { return (*m_coefs)[static_cast<size_t>(radius * m_coefsCount + offset)]; }
    bool circular() const { return m_circular; }
    void setCircular(bool circular) { m_circular = circular; }

    explicit TavSmooth(int maxRadius);

private:
    // Counts the capacity up by a step whenever it is full.
    void appendSample(const Sample& sample);
    // The deviation from the trend line at any index, continued beyond both ends.
    Sample deviationAt(int index, const Sample& first, const Sample& step) const;
    Sample deviationInside(int index, const Sample& first, const Sample& step) const;

    int m_maxRadius = 0;
    int m_coefsCount = 0;
    std::shared_ptr<const std::vector<double>> m_coefs;
    std::vector<Sample> m_points;
    int m_pointsBufferSize = kBufferStep;
    bool m_circular = false;
};
