#pragma once
// The eraser drawable's content (input 2) applied to the layer tile (input 1) with strength
// "inputAlpha": erases alpha, or with "lockAlpha" paints the content's colour under the kept
// alpha, or with "paintBlack" lays black over the tile (erasing on a mask). "hardEdges" erases
// all or nothing at content alpha 0.5. Runs also where the content is plain.

#include "engine/dabs/TavDabMergeOperation.h"

class TavEraserMergeOperation : public TavDabMergeOperation {
protected:
    friend class TavOperation2;
    TavEraserMergeOperation() = default;
    void init() override
    {
        setDontProcessPlainInput2(false);
        TavDabMergeOperation::init();
    }
    const char* fragmentShaderFile() const override { return "TavEraserMergeOperation.glsl"; }
    QStringList parameterNames() const override { return {QStringLiteral("lockAlpha"), QStringLiteral("paintBlack"), QStringLiteral("hardEdges")}; }
};
