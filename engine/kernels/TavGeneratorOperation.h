#pragma once
// The shape the pattern generators share: one GL pass drawn at the document location of every
// output pixel (so a pattern is the same at every level and across tiles), drawn also over an
// empty input tile, with the tile's document geometry in the texture uniforms. A generator
// declares its own uniforms after those and copies its parameters into them.

#include "engine/gpu/TavOperation2.h"

class TavGeneratorOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }
    bool needsOutputStorageDetails() const override { return true; }

protected:
    TavGeneratorOperation() = default;
    // The texture uniforms, then the generator's own in order, and its program from the shader.
    void initWithUniformsShader(const QStringList& uniforms, const char* shaderFile);
};
