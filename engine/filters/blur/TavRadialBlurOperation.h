#pragma once
// The radial (spin) blur: an arc around "blurCenter" (document space) sweeping "angle" radians in
// all, half on each side of the pixel. Positions and the number of samples, one per document pixel
// of arc and at least 3 a side, come from document space at every level; the samples are read
// bilinearly at document positions. The preview spaces at most 20 pairs.

#include "engine/filters/blur/TavStreakBlurOperation.h"

class TavRadialBlurOperation : public TavStreakBlurOperation {
public:
    // The radial blur's sweep, from one degree to at most 45° (the filter keeps it within a
    // texture), 5° by default.
    static constexpr TavFilterParameter kAngle =
        streakAngle(std::numbers::pi_v<float> / 180, std::numbers::pi_v<float> / 4, std::numbers::pi_v<float> / 36, 0);

    // The union of the rect turned about the centre in 100 steps over ±angle, grown by 5 pixels
    // and rounded outward.
    // Rounded out to whole pixels of the level, where its grid is read.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavRadialBlurOperation() = default;
    void init() override;
    void setUniforms() override;
    float previewPairs() const override { return 20; }

private:
    float angle() const;

    // The arc of the run: its centre in document space and the angle it sweeps.
    TavPoint m_centre;
    float m_angle = 0;
};
