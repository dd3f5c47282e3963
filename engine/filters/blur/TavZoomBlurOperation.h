#pragma once
// The zoom blur: a ray through each pixel away from "blurCenter" (document space), reaching
// (d / max(imageWidth, imageHeight)) · fixedRadius level pixels on each side at distance d from
// the centre, in the level's pixel grid. The preview reads the nearest pixels, at most 30 pairs
// apart, on the GL; the apply reads bilinearly every pixel along the ray, on the GL or in rows.

#include "engine/filters/blur/TavStreakBlurOperation.h"

class TavZoomBlurOperation : public TavStreakBlurOperation {
public:
    // The rect grown on every side by the whole part of max(fixedRadius, the largest ray length
    // at its corners).
    // Rounded out to whole pixels of the level, where its grid is read.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    // "radius" limited so that the longest ray, at the document corner farthest from the centre,
    // keeps a tile's grown source within the GPU's largest texture.
    float fixedRadius() const;
    // Rows for the apply alone: the preview's nearest samples at positions along the ray fall on
    // either side of a texel boundary by the rounding of the position, which the GL and the
    // rows round alike only by chance.
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavZoomBlurOperation() = default;
    void init() override;
    void setUniforms() override;
    float previewPairs() const override { return 30; }

private:
    // The largest ray length in pixels at the rect's corners for the radius.
    int longestRayAtCorners(const TavRect& rect, float radius) const;
    float levelRadius() const;

    // The rays of the run: their centre in document space, and the reach per document pixel of
    // distance from it.
    TavPoint m_centre;
    float m_reachPerDistance = 0;
};
