#pragma once
// The fast denoise: an edge-preserving smoothing in CIE L*a*b*. Lightness is averaged over a
// square window of radius "lumaRadius" and colour over one of radius "chromaRadius", each sample
// weighing max(t − d, 0) with d its difference to the centre (of lightness, or of the 3 × 3 RGB
// patches with "patch"); "threshold" narrows the lightness weight. With "sharpen" above 0 a
// second phase re-sharpens the result with a 3 × 3 kernel. The radii are document pixels, scaled
// per level and never below 1 (which keeps the pixel's own value). On a software rasteriser the
// phases run as CPU rows (TavFastDenoiseRows).

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/filters/noise/TavFastDenoiseRows.h"

class TavFastDenoiseOperation : public TavOperation2 {
public:
    // The fast denoise filter's rows.
    static constexpr TavFilterParameter kThreshold = filterparameter::percent("threshold", "Threshold", 0, 1, 0.85f, TavFilterValue::Float);
    static constexpr TavFilterParameter kChromaRadius = filterparameter::number("chromaRadius", "Chroma", 0, 10, 5, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kLumaRadius = filterparameter::number("lumaRadius", "Luma", 0, 10, 5, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kSharpen = filterparameter::percent("sharpen", "Sharpen", 0, 1, 0.2f, TavFilterValue::Float);
    static constexpr TavFilterParameter kPatch = filterparameter::number("patch", "Patch", 0, 1, 1, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kParameters[]{kThreshold, kChromaRadius, kLumaRadius, kSharpen, kPatch};

    bool needsOutputStorageDetails() const override { return true; }
    // The shader does not read input 2; the graph keeps the original for the second phase anyway.
    bool needsOriginalStorageInAllPhases() const override { return true; }
    int processingPhases() const override;
    int edgeMode() const override { return 2; }
    // Grown by max(1, lumaRadius, chromaRadius) + 1 document pixels on each side at every level.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;

    // A radius parameter in level pixels at the level, at least 1.
    int radiusInLevel(const QString& name, int level) const;
    // The shader's threshold, 1 … 255: higher keeps more detail.
    int thresholdUniform() const;

    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    int cpuRowPasses() const override { return processingPhases(); }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override { m_rows.processRow(pass, y); }

protected:
    friend class TavOperation2;
    TavFastDenoiseOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    TavFastDenoiseRows m_rows;
};
