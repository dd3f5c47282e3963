#pragma once
// Dodges or burns the layer tile (input 1) under the drawable's content (input 2) with strength
// "inputAlpha": "adjustMode" 1-4 dodges shadows, midtones, highlights or all, 5-8 burns them;
// "protectColors" keeps the tile's hue. The alpha is kept.

#include "engine/dabs/TavDabMergeOperation.h"

class TavDodgeBurnMergeOperation : public TavDabMergeOperation {
protected:
    friend class TavOperation2;
    TavDodgeBurnMergeOperation() = default;
    const char* fragmentShaderFile() const override { return "TavDodgeBurnMergeOperation.glsl"; }
    QStringList parameterNames() const override { return {QStringLiteral("adjustMode"), QStringLiteral("protectColors")}; }
};
