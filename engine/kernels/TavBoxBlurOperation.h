#pragma once
// One axis of a box blur: "phase" 1 blurs along rows, 2 along columns, over "radius" pixels
// (fractional radii weight the outermost pair), a pixel being 1 / "textureWidth" or
// 1 / "textureHeight" of the input. Colour is averaged premultiplied. "edgeMode" 1 reads
// transparency outside the input. A full blur is phase 1 into one storage, then phase 2 into
// another.

#include "engine/gpu/TavOperation2.h"

class TavBoxBlurOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }
    int edgeMode() const override;
    // The output rect grown by ceil("radius") on every side.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;

protected:
    friend class TavOperation2;
    TavBoxBlurOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float radius() const;
};
