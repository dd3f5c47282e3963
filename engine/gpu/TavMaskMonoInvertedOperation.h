#pragma once
// Cuts the alpha of the content (input 1) where a one-component mask (input 2) is set.

#include "engine/gpu/TavOperation2.h"

class TavMaskMonoInvertedOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavMaskMonoInvertedOperation() = default;
    void init() override;
};
