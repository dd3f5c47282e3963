#pragma once
// The main dab read through framebuffer fetch: the destination's current value stands in for
// input 1 (so input 1 is the output tile itself and is never sampled), unpacked when it is
// half-packed, and the result is packed when the output must be. Chosen over
// TavDrawMonoOperation when the GPU context supports framebuffer reads.

#include "engine/dabs/TavDrawMonoOperation.h"

class TavDrawMonoFetchOperation : public TavDrawMonoOperation {
public:
    bool allowFramebufferRead() const override { return true; }
    bool packOutput() const override { return forcePackOutput(); }
    bool needsPackedInput1() const override { return forcePackOutput(); }

protected:
    friend class TavOperation2;
    TavDrawMonoFetchOperation() = default;
    void setUniforms() override;
};
