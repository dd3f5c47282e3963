#pragma once
// The motion blur: a straight streak "radius" document pixels long in all (half on each side),
// scaled to the level, in the direction (sin(−angle), cos(−angle)) of the level's pixel grid, so
// "angle" 0 smears along y and π/2 along x. Reads bilinearly; the preview spaces at most 50 pairs.

#include "engine/filters/blur/TavStreakBlurOperation.h"

class TavMotionBlurOperation : public TavStreakBlurOperation {
public:
    // The motion blur filter's rows.
    static constexpr TavFilterParameter kAngle = streakAngle(-std::numbers::pi_v<float>, std::numbers::pi_v<float>, 0, std::numbers::pi_v<float> / 180);
    static constexpr TavFilterParameter kParameters[]{filterparameter::curvedRadius("Radius", 40), filterparameter::edgeMode(), kAngle};

    // The rect grown by |sin(−angle)|·g across and |cos(−angle)|·g down, g = ceil(radius / 2).
    // Rounded out to whole pixels of the level, where its grid is read.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavMotionBlurOperation() = default;
    void init() override;
    void setUniforms() override;
    float previewPairs() const override { return 50; }

private:
    float angle() const;
    float levelRadius() const;

    // The streak of the run: its direction in the level's pixel grid and its reach.
    float m_directionX = 0;
    float m_directionY = 1;
    float m_reach = 0;
};
