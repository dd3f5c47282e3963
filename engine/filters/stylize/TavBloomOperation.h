#pragma once
// The bloom filter's kernel: the parts of the layer brighter than "threshold" are blurred with a
// separable gaussian into a glow, shaped by the "burn" curve and composited over the unblurred
// layer (input 2) with "blending" and "opacity". With "highestQuality" every pixel is blurred in
// two phases; the live preview blurs only a document-anchored grid of spacing
// k = trunc(radius / 20 + 1) level pixels, with a curve for radius / k, and a third phase mixes
// the pixels between the grid points before compositing. On a software rasteriser the apply's
// two phases run as CPU rows (TavBloomRows).

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/filters/stylize/TavBloomRows.h"
#include "engine/kernels/TavGaussCurveCache.h"

class TavBloomOperation : public TavOperation2 {
public:
    // The bloom filter's rows; it fixes "blending" (add) and "colorMode" (colours scaled by their
    // lightness above the threshold).
    static constexpr TavFilterParameter kOpacity = filterparameter::percent("opacity", "Opacity", 0, 1, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kThreshold = filterparameter::percent("threshold", "Threshold", 0, 1, 0.8f, TavFilterValue::Float);
    static constexpr TavFilterParameter kBurn = filterparameter::percent("burn", "Burn", -1, 1, 0, TavFilterValue::Float);
    static constexpr TavFilterParameter kParameters[]{
        filterparameter::number(TavKernelParameters::kRadius, "Radius", 1, 200, 20, TavFilterValue::Float, 1), kOpacity, kThreshold, kBurn};
    static constexpr const char* kBlending = "blending";
    static constexpr const char* kColorMode = "colorMode";

    bool needsOutputStorageDetails() const override { return true; }
    // The last phase reads the unblurred source as input 2.
    bool needsOriginalStorageInAllPhases() const override { return true; }
    int processingPhases() const override;
    int edgeMode() const override { return 2; }
    // Grown by trunc(ceil(radius) + radius / 20) rounded up to whole level pixels.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    void processGPU() override;
    // Rows for the apply: every pixel blurred in two passes.
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    int cpuRowPasses() const override { return 2; }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override { m_rows.processRow(pass, y); }

    // The grid spacing k of this run in level pixels: 1 in highest quality.
    int spacing() const;
    // The radius the curve is built for: the level radius over the grid spacing.
    float curveRadius() const;
    const std::shared_ptr<TavStorage2>& gaussCurveStorage() { return m_curve.curveForRadius(curveRadius()); }

protected:
    friend class TavOperation2;
    TavBloomOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float radius() const;
    float levelRadius() const;
    bool highestQuality() const;

    TavGaussCurveCache m_curve;
    TavBloomRows m_rows;
};
