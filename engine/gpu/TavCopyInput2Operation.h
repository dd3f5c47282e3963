#pragma once
// Takes input 2 as the result; with "lockAlpha" 1 its alpha is replaced by the alpha of input 1.
// Without a pass to run, the result is input 2 itself.

#include "engine/gpu/TavOperation2.h"

class TavCopyInput2Operation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavCopyInput2Operation() = default;
    void init() override;
    void setUniforms() override;
};
