#pragma once
// Plain coverage of a dab in an RGBA target, accumulated by the pass's fixed source-over blending:
// the output is (1, a, a, a) with a the tip's coverage times the flow, so the target's alpha
// becomes a + old x (1 - a). Input 2 is the tip raster; input 1 is not read.

#include "engine/dabs/TavDabOperation.h"

class TavDrawGLMonoOperation : public TavDabOperation {
protected:
    friend class TavOperation2;
    TavDrawGLMonoOperation() = default;
    void init() override;
    void setUniforms() override;
    // The shader's target: the one-component form fixes DAB_ONE_COMPONENT on.
    void fixSwitches(TavDabSwitches& switches) const override;
    virtual bool drawsOneComponent() const { return false; }
    StoredRowComposite cpuStoredComposite(const TavDabSwitches&) const override;
    // Zero coverage blends nothing in: the target's bytes come back unchanged.
    bool cpuCompositeKeepsUncoveredPixels() const override { return true; }
};
