#pragma once
// Automatic levels: red, green and blue each stretched from its own range onto 0 … 255.
// A CPU kernel run once over the whole layer.

#include "engine/gpu/TavOperation2.h"

class TavAutoLevelsOperation : public TavOperation2 {
public:
    void processCPU() override;

protected:
    friend class TavOperation2;
    TavAutoLevelsOperation() = default;
};
