#pragma once
// Automatic contrast: red, green and blue stretched together from the layer's overall
// range onto 0 … 255, keeping the colour balance. A CPU kernel run once over the whole layer.

#include "engine/gpu/TavOperation2.h"

class TavAutoContrastOperation : public TavOperation2 {
public:
    void processCPU() override;

protected:
    friend class TavOperation2;
    TavAutoContrastOperation() = default;
};
