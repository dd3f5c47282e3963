#pragma once
// The 2 x 2 reduction pass of mipmap building: input 1 drawn at half size, each output pixel
// the alpha-weighted mean of the block of four texels under it. Parameters: "textureSize" (the
// input's width in texels) and "destWidth" / "destHeight" (the part of the output that holds
// image content, in output pixels). Always a GPU pass.

#include "engine/gpu/TavOperation2.h"

class TavScaleHalfOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }

protected:
    friend class TavOperation2;
    TavScaleHalfOperation() = default;
    void init() override;
    void setUniforms() override;
};
