#pragma once
// The motion blur: a straight streak "radius" document pixels long in all (half on each side),
// scaled to the level, in the direction (sin(−angle), cos(−angle)) of the level's pixel grid, so
// "angle" 0 smears along y and π/2 along x. Reads bilinearly; the preview spaces at most 50 pairs.

#include "engine/kernels/TavStreakBlurOperation.h"

class TavMotionBlurOperation : public TavStreakBlurOperation {
public:
    // The rect grown by |sin(−angle)|·g across and |cos(−angle)|·g down, g = ceil(radius / 2).
    // Rounded out to whole pixels of the level, where its grid is read.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;

protected:
    friend class TavOperation2;
    TavMotionBlurOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float angle() const;
};
