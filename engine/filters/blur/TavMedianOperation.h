#pragma once
// The median filter's kernel, on the CPU: every channel of every pixel (red, green, blue and
// alpha bytes on straight colour, each on its own) becomes the median of that channel over the
// square window of radius floor("radius" in level pixels) around it, so one result pixel may
// combine channels of different window pixels. Each row slides four histograms along itself:
// per step one column leaves the window and one enters, and each median walks only the few bins
// it moved. Rows are split over the cores. The pixels within the radius of the output's border
// are not written: they are the gathered margin.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

#include <cstdint>

class TavMedianOperation : public TavOperation2 {
public:
    // The median filter's rows.
    static constexpr TavFilterParameter kParameters[]{filterparameter::pixels(TavKernelParameters::kRadius, "Radius", 1, 100, 3, 0, TavFilterValue::Float),
                                                      filterparameter::edgeMode()};

    // The widest window whose counts fit the 16-bit histograms: 255 × 255.
    static constexpr int kLargestRadius = 127;

    int edgeMode() const override;
    // The rect grown by ceil("radius") on every side.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    // Input 1 and the output are RGBA 8-bit storages of one size. Throws TavException for a
    // window wider than kLargestRadius allows.
    void processCPU() override;

    // Moves one channel's median to the value of rank half (from 0) among the wsize × wsize
    // window values counted in hist, below being the count of values under the median.
    static void updateMedianBelowHalfHistWsize(int& median, int& below, int half, const uint16_t* hist, int wsize);

protected:
    friend class TavOperation2;
    TavMedianOperation() = default;

private:
    float radius() const;
};
