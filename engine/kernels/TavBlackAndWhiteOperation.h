#pragma once
// Black and white: a grey by "method" (1 luminance, 2 lightness, 3 average, 4 darkest, 5 lightest
// channel), lightened or darkened by the weight of the hue range a colour lies in, and tinted with
// "inputColor" at the grey's luminance when "tint" is set.

#include "engine/kernels/TavPixelVectorOperation.h"

class TavBlackAndWhiteOperation : public TavPixelVectorOperation {
protected:
    friend class TavOperation2;
    TavBlackAndWhiteOperation() = default;
    void init() override;
    bool prepareVectors() override;
    TavPixelWords::Words mapped(TavPixelWords::Words pixels) const override;

private:
    colorterms::Colors m_tint{};
};
