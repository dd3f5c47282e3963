#pragma once
// The separable box blur: "phase" 1 blurs along rows, any other phase along columns, over
// "radius" document pixels scaled to the level of input 1 (a fractional radius weights the
// outermost pair by its fraction). Colour is averaged premultiplied; reads beyond the input are
// transparent. "step" spaces the taps (1 when absent), "edgeMode" says how the graph pads the
// gathered source. Run directly, a full blur is phase 1 into one storage, then phase 2 from it
// into another.

#include "engine/gpu/TavOperation2.h"

class TavBoxBlurOperation : public TavOperation2 {
public:
    bool needsOutputStorageDetails() const override { return true; }
    int processingPhases() const override { return 2; }
    int edgeMode() const override;
    // The output rect grown by ceil("radius") on every side; every phase computes all of it.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const override;
    // A change spreads over the source rect of the changed rect.
    TavRect destRectFromRect(const TavRect& rect) const override;

protected:
    friend class TavOperation2;
    TavBoxBlurOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float radius() const;
};
