#pragma once
// Colour balance: shifts towards red, green, blue (positive) or cyan, magenta, yellow (negative)
// in the shadows ("sha…"), midtones ("mid…") and highlights ("hig…"), optionally keeping the
// luminance.

#include "engine/kernels/TavColorOperation.h"

class TavColorBalanceOperation : public TavColorOperation {
protected:
    friend class TavOperation2;
    TavColorBalanceOperation() = default;
    void init() override;
};
