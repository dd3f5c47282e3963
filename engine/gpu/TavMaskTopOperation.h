#pragma once
// Replaces the alpha of the content (input 1) with the alpha of input 2.

#include "engine/gpu/TavOperation2.h"

class TavMaskTopOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavMaskTopOperation() = default;
    void init() override;
};
