#pragma once
// Coverage of a second-brush dab in a one-component target, accumulated by the pass's fixed
// blending: the output is red 1 with alpha a, so the target's red becomes a + old x (1 - a).
// Input 2 is the tip raster; input 1 is not read.

#include "engine/dabs/TavDrawGLMonoOperation.h"

class TavDrawGLOneComponentOperation : public TavDrawGLMonoOperation {
protected:
    friend class TavOperation2;
    TavDrawGLOneComponentOperation() = default;
    bool drawsOneComponent() const override { return true; }
    // Its targets hold one component, which the CPU path does not draw.
    StoredRowComposite cpuStoredComposite(const TavDabSwitches&) const override { return {}; }
};
