#pragma once
// Finalizes a dual-brush drawable: the main brush's content (input 1), patterned, is combined with
// the second brush's coverage (input 2, red) by "blending" (the dual-brush combination table),
// then mapped by the wet-edge curve; "emboss" raises the combined edge. Never dithered, and
// always run as a GPU pass.

#include "engine/dabs/TavDrawFinalizeOperation.h"

class TavDrawFinalizeDoubleBrushOperation : public TavDrawFinalizeOperation {
public:
    int processingMode() const override { return kModeGPU; }

protected:
    friend class TavOperation2;
    TavDrawFinalizeDoubleBrushOperation() = default;
    void init() override;
    void setUniforms() override;
};
