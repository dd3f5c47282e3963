#pragma once
// What the three distance kernels (band mask, dilation, bevel shading) share: they read up to
// their reach around every pixel in every phase, so each phase computes the whole grown area and
// the result reaches as far beyond the input; samples outside the input are transparent; and
// their radii are given in full-size pixels and scaled to the level they run on.

#include "engine/gpu/TavOperation2.h"

class TavDistanceKernel : public TavOperation2 {
public:
    // The rect grown by the reach on every side, whatever the level.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    int edgeMode() const override { return 1; }
    bool needsOutputStorageDetails() const override { return true; }

    // The distance records hold whole pixels up to 245 and reserve the bytes above for edge codes
    // and "nothing found": a level radius beyond 244 would write values that read as those. No
    // caller comes near it (effects and selection commands stop at 200).
    static constexpr float kLargestLevelRadius = 244;

protected:
    TavDistanceKernel() = default;
    // The kernel's fragment shader with the shared distance-record functions put in.
    static QString fragmentShaderNamed(const char* fileName);
    // The document pixels the kernel reads around every pixel: its integer "radius".
    virtual int reach() const;
    int integerParameter(const QString& name) const;
    // The integer parameter scaled to the level of the input, kept within the records' reach.
    float levelScaled(const QString& name) const;
};
