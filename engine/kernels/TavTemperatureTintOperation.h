#pragma once
// Warms or cools by "temperature" and tints towards green or magenta by "tint",
// optionally keeping the luminance.

#include "engine/kernels/TavColorOperation.h"

class TavTemperatureTintOperation : public TavColorOperation {
protected:
    friend class TavOperation2;
    TavTemperatureTintOperation() = default;
    void init() override;
};
