#pragma once
// The bump map kernel: the emboss's luminance relief (without its mid grey) added onto the
// pixel's own colour, which keeps its alpha.

#include "engine/kernels/TavEmbossOperation.h"

class TavBumpmapOperation : public TavEmbossOperation {
protected:
    friend class TavOperation2;
    TavBumpmapOperation() = default;
    void init() override;
    void setUniforms() override;
    void relief(const float a[3], const float b[3], const float pixel[4], float out[3]) const override;
};
