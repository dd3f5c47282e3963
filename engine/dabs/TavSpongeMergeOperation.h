#pragma once
// Sponges the layer tile (input 1) under the drawable's content (input 2) with strength
// "inputAlpha": "spongeMode" 1 desaturates, 2 saturates, 3 lowers and 4 raises vibrance,
// never leaving 0..1. The alpha is kept.

#include "engine/dabs/TavDabMergeOperation.h"

class TavSpongeMergeOperation : public TavDabMergeOperation {
protected:
    friend class TavOperation2;
    TavSpongeMergeOperation() = default;
    const char* fragmentShaderFile() const override { return "TavSpongeMergeOperation.glsl"; }
    QStringList parameterNames() const override { return {QStringLiteral("spongeMode")}; }
};
