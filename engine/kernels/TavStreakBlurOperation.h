#pragma once
// What the motion, radial and zoom blurs share: each pixel becomes the average of premultiplied
// samples along a path through it, L samples' reach on either side (a fractional L fades the last
// pair by its fraction). "highestQuality" reads a sample every pixel of the path; without it (the
// live preview) the samples spread over the same length at most K pairs apart, K being the
// member's own. "edgeMode" says how the graph pads the gathered source. One phase, GL only: the
// member's fragment shader gives the reach and the samples, TavStreakBlur.glsl the average.

#include "engine/gpu/TavOperation2.h"

class TavStreakBlurOperation : public TavOperation2 {
public:
    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    // A change spreads over the source rect of the changed rect.
    TavRect destRectFromRect(const TavRect& rect) const override;

protected:
    TavStreakBlurOperation() = default;
    // The texture uniforms, then the member's own in order ("highestQuality" last), and the
    // program of the member's shader followed by the shared average.
    void initWithUniformsAndShader(std::initializer_list<const char*> ownUniforms, const char* shaderFile);
    // The base and texture uniforms and "highestQuality"; the member sets the rest.
    void setUniforms() override;
    bool highestQuality() const;
};
