#pragma once
// Converts a one-component input 1 into RGBA: the solid colour "color" with the component as alpha.

#include "engine/gpu/TavOperation2.h"

class TavConvertOne8ToRGBAOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavConvertOne8ToRGBAOperation() = default;
    void init() override;
    void setUniforms() override;
};
