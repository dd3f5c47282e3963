#pragma once
// The zoom blur: a ray through each pixel away from "blurCenter" (document space), reaching
// (d / max(imageWidth, imageHeight)) · fixedRadius level pixels on each side at distance d from
// the centre, in the level's pixel grid. The preview reads the nearest pixels, at most 30 pairs
// apart; the apply reads bilinearly every pixel along the ray.

#include "engine/kernels/TavStreakBlurOperation.h"

class TavZoomBlurOperation : public TavStreakBlurOperation {
public:
    // The rect grown on every side by the whole part of max(fixedRadius, the largest ray length
    // at its corners).
    // Rounded out to whole pixels of the level, where its grid is read.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    // "radius" limited so that the longest ray, at the document corner farthest from the centre,
    // keeps a tile's grown source within the GPU's largest texture.
    float fixedRadius() const;

protected:
    friend class TavOperation2;
    TavZoomBlurOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    // The largest ray length in pixels at the rect's corners for the radius.
    int longestRayAtCorners(const TavRect& rect, float radius) const;
};
