#pragma once
// What the stylize kernels (diffuse, emboss, bump map, wind, halftone, pixelize) and the lighting
// share: the tile geometry uniforms first, then their own; a source rect grown on all four sides by
// the member's reach in document pixels (not scaled by level), rounded up to whole pixels of the
// level so that the shaders' level grid stays on pixel centres; and a change that spreads over
// that same rect at level 1.

#include "engine/gpu/TavOperation2.h"

#include <initializer_list>

class TavStylizeOperation : public TavOperation2 {
public:
    bool needsOutputStorageDetails() const override { return true; }
    // The "edgeMode" parameter.
    int edgeMode() const override;
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    // Every phase but the last draws the whole processing rect, which the next reads; the last
    // draws the output rect alone.
    TavRect phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const override;

protected:
    TavStylizeOperation() = default;
    // The document pixels the kernel reads beyond the pixel it draws.
    virtual double reach() const = 0;
    // The tile geometry, then the own uniforms in order, and the program of the shader file with
    // the one- or two-coordinate vertex shader.
    void initWithUniformsAndShader(std::initializer_list<const char*> ownUniforms, const char* shaderFile, bool twoInputs = false);
    // The base's uniforms and the tile geometry; the member sets its own.
    void setUniforms() override;
    // A length of document pixels in pixels of input 1's level, rounded half away from zero.
    int roundedForInputLevel(double length) const;

    int intParameter(const QString& name) const;
    float floatParameter(const QString& name) const;
    // 1 for a set flag, else 0, as the shaders read flags.
    int flagParameter(const QString& name) const;
};
