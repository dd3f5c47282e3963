#pragma once
// Lays input 1 over "inputColor", so that every pixel becomes opaque; opaque pixels stay as they
// are.

#include "engine/gpu/TavOperation2.h"

class TavMakeOpaqueOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavMakeOpaqueOperation() = default;
    void init() override;
    void setUniforms() override;
};
