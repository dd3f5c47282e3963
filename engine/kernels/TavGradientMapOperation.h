#pragma once
// The luminance (inverted with "invert") mapped through a gradient held in the auxiliary storage:
// RGBA 8-bit, 2048 columns by 2 rows, column j the colour at position j / 2047 to 16 bits (row 0
// the high part, row 1 the low part). The output keeps the input's alpha. With "dither" each
// channel is rounded to 8 bits against a threshold hashed from the pixel's position and
// "ditherSeed": each kernel draws a seed of its own when made, and a caller's value replaces it.

#include "engine/kernels/TavColorOperation.h"

class TavGradientMapOperation : public TavColorOperation {
protected:
    friend class TavOperation2;
    TavGradientMapOperation() = default;
    void init() override;
};
