#pragma once
// A small tone curve for GPU passes: up to ten points in the unit square by strictly increasing x,
// joined by cubic segments whose inner control heights follow from the neighbouring points,
// sampled into lutSize values, an 8-bit look-up table and a one-row, one-component look-up storage
// ("Curve LUT") whose texel i holds lut[i] / 255. The wet edges of the stroke drawables map
// coverage through it.
//
// Point changes only mark the table and the storage out of date; lut() recomputes the samples
// once per change and storage() rewrites the one storage once per change. Main thread only.
//
// Callers keep 0 <= index < nPoints(), leave at least one point, keep y within [0, 1] when they
// use addPoint(), and set lutSize (1 to 256) before the first storage request: the storage keeps
// the size it was made with.

#include "platform/TavGeometry.h"

#include <array>
#include <cstdint>
#include <memory>

class TavStorage2;

class TavCurve {
public:
    static constexpr int kMaxPoints = 10;
    static constexpr int kMaxLutSize = 256;

    // The straight line from (0, 0) to (1, 1) with 256 samples.
    static std::shared_ptr<TavCurve> create();
    ~TavCurve();
    TavCurve(const TavCurve&) = delete;
    TavCurve& operator=(const TavCurve&) = delete;

    // Two points, (0, 0) and (1, 1).
    void reset();
    // Exactly two points, exactly (0, 0) and (1, 1).
    bool isIdentityCurve() const;
    // Inserts the point between the first pair of neighbours whose x lie strictly around its x and
    // returns its index; -1 (nothing inserted) with ten points already or without such a pair.
    // Neither coordinate is clamped.
    int addPoint(TavPoint point);
    // Stores the point with x kept 0.01 inside its neighbours (within 0..1 at the ends) and y
    // within 0..1, clamped in single precision.
    void setPointAtIndex(TavPoint point, int index);
    void deletePointAtIndex(int index);
    TavPoint pointAtIndex(int index) const { return m_points[size_t(index)]; }
    const std::array<TavPoint, kMaxPoints>& points() const { return m_points; }
    int nPoints() const { return m_nPoints; }

    // The samples as last computed (up to date after lut()).
    const float* getSamples() const { return m_samples.data(); }
    const uint8_t* lut();
    std::shared_ptr<TavStorage2> storage();

    void invalidateLUT();
    void updateLUTIfNecessary();
    void calculate();
    // Samples the segment from p2 to p3; p1 is the point before (p2 itself for the first segment),
    // p4 the point after (p3 itself for the last). segmentIndex counts from 1.
    void plotSegmentAtIndexP1P2P3P4(int segmentIndex, TavPoint p1, TavPoint p2, TavPoint p3, TavPoint p4);
    void calculateLUT();
    void updateStorageIfNecessary();
    std::shared_ptr<TavStorage2> updateStorage();

    int lutSize() const { return m_lutSize; }
    void setLutSize(int size) { m_lutSize = size; }

private:
    TavCurve();
    // The sample index of x: round(x * (lutSize - 1)) in single precision.
    int sampleIndex(double x) const;
    // Writes the value at the index when the index lies among the samples.
    void setSample(int index, float value);

    int m_nPoints = 0;
    std::array<TavPoint, kMaxPoints> m_points{};
    std::array<float, kMaxLutSize> m_samples{};
    std::array<uint8_t, kMaxLutSize> m_lut{};
    std::shared_ptr<TavStorage2> m_storage;
    bool m_lutIsInvalid = true;
    bool m_storageIsInvalid = true;
    int m_lutSize = kMaxLutSize;
};
