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
};
