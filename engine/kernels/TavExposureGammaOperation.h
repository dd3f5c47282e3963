#pragma once
// Gamma, exposure in stops and a factor "multiply" / "divide"; not clamped. Absent
// gamma, multiply and divide read 1.

#include "engine/kernels/TavColorOperation.h"

class TavExposureGammaOperation : public TavColorOperation {
protected:
    friend class TavOperation2;
    TavExposureGammaOperation() = default;
    void init() override;
};
