#pragma once
// Copies input 1 with its colour multiplied by its alpha.

#include "engine/gpu/TavOperation2.h"

class TavCopyAndPremultiplyOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavCopyAndPremultiplyOperation() = default;
    void init() override;
};
