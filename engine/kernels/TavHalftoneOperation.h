#pragma once
// The halftone kernel: a screen of round dots (or "lines") "size" document pixels apart at
// "angle" (radians) about the middle of the document, whose dots grow as the layer darkens; one
// grey screen, or with "color" one per colour channel at its own angle. A sample is first laid on
// white paper by its alpha (unless "keepAlpha") and brightened by "brightness" (−1 to 1). The paper
// is white, or transparent with "transparent"; "hardEdges" dithers the dot borders to whole
// pixels. Reads beyond the gathered source clamp to its edge.

#include "engine/kernels/TavStylizeOperation.h"

class TavHalftoneOperation : public TavStylizeOperation {
public:
    // Always clamp: a dot near the layer's edge reads its neighbours' cells beyond it.
    int edgeMode() const override { return 2; }

protected:
    friend class TavOperation2;
    TavHalftoneOperation() = default;
    void init() override;
    void setUniforms() override;
    // "size".
    double reach() const override;
};
