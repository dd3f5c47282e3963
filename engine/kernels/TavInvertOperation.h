#pragma once
// Inverts the colour of a four-component input 1: red, green and blue become 1 − value, alpha
// stays.

#include "engine/gpu/TavOperation2.h"

class TavInvertOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }

protected:
    friend class TavOperation2;
    TavInvertOperation() = default;
    void init() override;
};
