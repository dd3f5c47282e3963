#pragma once
// The bump map kernel: the emboss's luminance relief (without its mid grey) added onto the
// pixel's own colour, which keeps its alpha.

#include "engine/filters/stylize/TavEmbossOperation.h"

class TavBumpmapOperation : public TavEmbossOperation {
public:
    // The bump map filter's rows: the relief's, without its colour.
    static constexpr TavFilterParameter kParameters[]{kAngle, kHeight, kAmount, kEdgeMode};

protected:
    friend class TavOperation2;
    TavBumpmapOperation() = default;
    void init() override;
    void setUniforms() override;
};
