#pragma once
// Copies input 1 into the output unchanged, texel for texel.

#include "engine/gpu/TavOperation2.h"

class TavCopyOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavCopyOperation() = default;
    void init() override;
};
