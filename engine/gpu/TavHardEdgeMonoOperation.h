#pragma once
// Thresholds a one-component input 1: above one half becomes 1, the rest 0.

#include "engine/gpu/TavOperation2.h"

class TavHardEdgeMonoOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavHardEdgeMonoOperation() = default;
    void init() override;
};
