#pragma once
// Converts RGBA input 1 into a one-component output holding its alpha.

#include "engine/gpu/TavOperation2.h"

class TavConvertRGBAToOne8Operation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavConvertRGBAToOne8Operation() = default;
    void init() override;
};
