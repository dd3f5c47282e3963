#pragma once
// The three passes of wet paint, each with a framebuffer-fetch twin chosen where the GPU reads the
// framebuffer. None has a CPU path: they always run their programs.
//
// TavDrawWetColorOperation, the wet dab: input 1 the drawable tile, input 2 the current wet content,
// aux 1 the pattern, aux 2 the tip raster, aux 3 the dual-brush texture, aux 4 the previous wet
// content. Parameters "wetAngle", "wetScaleX", "wetScaleY", "wetPosition", "blendTransparencyMode"
// and "flatBlending"; the rest are dab values (inputAlpha2 the paint load, negative to smudge).
//
// TavWetOperation, the pick-up: input 1 the wet content (or a copy of it), input 2 the picture
// under the dab, aux 1 the sample-source picture when there is one; "inputAlpha" the rate,
// "pigmentBlending" and "flatBlending". In flat mode the dab values drawCircleCenter (scale),
// drawCircleAngle, stampSize and drawCircleSqueeze (hotspot) place the averaged samples.
//
// TavWetMergeOperation: input 1 the layer tile, input 2 the drawable content, aux 1 the pattern laid
// over the whole stroke (its named parameters, as the finalize pass takes them), aux 2 the wet-edge
// curve; "mode" (1 replace, 2 paint, 3 add, 4 sum), "blendMode", "clearBehind", "lockAlpha",
// "inputAlpha" (1 when absent), "wet" and "dissolveSeed".

#include "engine/dabs/TavDabOperation.h"

class TavDrawWetColorOperation : public TavDabOperation {
public:
    int processingMode() const override { return kModeGPU; }
    bool needsPigmentLUT() const override { return true; }
    bool needsOutputStorageDetails() const override { return patternWidth() > 0 || auxMode() > 1; }
    void processCPU() override {}

protected:
    friend class TavOperation2;
    TavDrawWetColorOperation() = default;
    void init() override;
    void setUniforms() override;
    void fixSwitches(TavDabSwitches& switches) const override;
};

class TavDrawWetColorFetchOperation : public TavDrawWetColorOperation {
public:
    bool allowFramebufferRead() const override { return true; }
    bool packOutput() const override { return forcePackOutput(); }
    bool needsPackedInput1() const override { return forcePackOutput(); }

protected:
    friend class TavOperation2;
    TavDrawWetColorFetchOperation() = default;
};

class TavWetOperation : public TavDabOperation {
public:
    int processingMode() const override { return kModeGPU; }
    bool needsPigmentLUT() const override { return true; }

protected:
    friend class TavOperation2;
    TavWetOperation() = default;
    void init() override;
    void setUniforms() override;
    // Only the pick-up's own switches: it draws no tip.
    void fixSwitches(TavDabSwitches& switches) const override;
};

class TavWetFetchOperation : public TavWetOperation {
public:
    bool allowFramebufferRead() const override { return true; }
    bool packOutput() const override { return forcePackOutput(); }
    bool needsPackedInput2() const override { return forcePackOutput(); }

protected:
    friend class TavOperation2;
    TavWetFetchOperation() = default;
};

class TavWetMergeOperation : public TavDabOperation {
public:
    int processingMode() const override { return kModeGPU; }
    bool needsPigmentLUT() const override { return true; }
    bool needsOutputStorageDetails() const override { return true; }
    void processCPU() override {}

protected:
    friend class TavOperation2;
    TavWetMergeOperation() = default;
    void init() override;
    void setUniforms() override;
};
