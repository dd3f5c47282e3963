#pragma once
// Curves read from the auxiliary storage: one-channel 8-bit, 256 columns by 5 rows (composite,
// red, green, blue, alpha), column k the curve's output for the 8-bit input k. Each colour channel
// goes through its own curve, then the composite one; alpha through its curve when "processAlpha"
// is set and the pixel is not transparent.

#include "engine/kernels/TavColorOperation.h"

class TavCurvesOperation : public TavColorOperation {
protected:
    friend class TavOperation2;
    TavCurvesOperation() = default;
    void init() override;
};
