#pragma once
// The pixelize kernel, two phases: rows, then columns, average the pixels of cells of "size"
// document pixels (scaled to the level, unrounded) anchored at the document origin, weighted by
// their alphas. "ratio" (−1 to 1) narrows the cells below 0 and flattens them above; a cell side
// under one level pixel leaves that direction as it is. "edgeMode" pads the gathered source.

#include "engine/kernels/TavStylizeOperation.h"

class TavPixelizeOperation : public TavStylizeOperation {
public:
    int processingPhases() const override { return 2; }

protected:
    friend class TavOperation2;
    TavPixelizeOperation() = default;
    void init() override;
    void setUniforms() override;
    // ceil(size).
    double reach() const override;
};
