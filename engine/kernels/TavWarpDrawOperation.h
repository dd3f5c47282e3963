#pragma once
// One quad of a warp grid: input 2 (the source storage) is sampled at the quad's texture points,
// nearest or bilinear with alpha weighting, and laid over what the output already holds. With
// framebuffer reads the shader composites over the output itself; without them the pass draws
// with GL blending into a bottom canvas that collects premultiplied colour.
//
// Uniforms: "inputWidth", "inputHeight" (the auxiliary size: the source's size in pixels),
// "interpolation" (0 nearest, 1 bilinear) and "alphaBlending" (1 when the shader composites).

#include "engine/gpu/TavOperation2.h"

class TavWarpDrawOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }
    bool allowFramebufferRead() const override { return s_framebufferReadsAllowed; }

    // Whether draw operations made from now on may read the framebuffer where the context offers
    // it. Tests turn it off to run the bottom-canvas path in a process whose context reads it.
    static void setFramebufferReadsAllowed(bool allowed) { s_framebufferReadsAllowed = allowed; }

protected:
    friend class TavOperation2;
    TavWarpDrawOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    static inline bool s_framebufferReadsAllowed = true;
};
