#pragma once
// Black and white: a grey by "method" (1 luminance, 2 lightness, 3 average, 4 darkest, 5 lightest
// channel), lightened or darkened by the weight of the hue range a colour lies in, and tinted with
// "inputColor" at the grey's luminance when "tint" is set.

#include "engine/kernels/TavColorOperation.h"

class TavBlackAndWhiteOperation : public TavColorOperation {
protected:
    friend class TavOperation2;
    TavBlackAndWhiteOperation() = default;
    void init() override;
};
