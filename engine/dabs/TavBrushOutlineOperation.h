#pragma once
// The outline of a tip raster (input 1, red) for the brush cursor: opaque black where a pair of
// opposite neighbours of a texel has exactly one covered member, opaque white next to such texels,
// transparent elsewhere.

#include "engine/dabs/TavDabOperation.h"

class TavBrushOutlineOperation : public TavDabOperation {
public:
    bool needsOutputStorageDetails() const override { return true; }

protected:
    friend class TavOperation2;
    TavBrushOutlineOperation() = default;
    void init() override;
    void setUniforms() override;
};
