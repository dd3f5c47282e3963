#pragma once
// Fades a layer's blended result (input 2) against the unblended content below (input 1) by the
// opacity, interpolating premultiplied colour.

#include "engine/gpu/TavOperation2.h"

class TavAverageMergeOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavAverageMergeOperation() = default;
    void init() override;
    void setUniforms() override;
};
