#pragma once
// The main brush dab, drawn once per dab and touched tile: input 1 the drawable tile, input 2 the
// tip raster, aux 1 the pattern, aux 3 the dual-brush texture. Coverage, dual texture, pattern,
// brightness and contrast, flow, the opacity cap with glazing and, when the drawable holds colour,
// the dab colour with emboss and per-dab blending. Every value comes from the dab properties.

#include "engine/dabs/TavDabOperation.h"

class TavDrawMonoOperation : public TavDabOperation {
public:
    bool needsPigmentLUT() const override { return true; }
    bool needsOutputStorageDetails() const override { return patternWidth() > 0 || auxMode() > 1; }

protected:
    friend class TavOperation2;
    TavDrawMonoOperation() = default;
    void init() override;
    void setUniforms() override;
    void fixSwitches(TavDabSwitches& switches) const override;
    // Covers the dabs without emboss, dual brush, pattern or per-dab blending.
    StoredRowComposite cpuStoredComposite(const TavDabSwitches& switches) const override;

private:
    // The blend's values for one dab, held by its composite.
    struct CompositeValues {
        float shift, slant, flow, cap, glaze, red, green, blue;
        bool applyColor;
        bool wide;
    };
};
