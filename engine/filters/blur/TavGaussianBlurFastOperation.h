#pragma once
// The gaussian blur filter's kernel. With "highestQuality" it blurs in two phases exactly as the
// shared gaussian without hardness or inversion. Without it (the live preview) a radius e in
// level pixels blurs only the pixels on a grid of spacing s = trunc(e / 20 + 1), with a curve for
// radius e / s whose taps lie s pixels apart, and a third phase mixes every other pixel
// bilinearly from the four grid pixels around it.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavBlurRows.h"
#include "engine/kernels/TavGaussCurveCache.h"

class TavGaussianBlurFastOperation : public TavOperation2 {
public:
    // The gaussian blur filter's rows; it also sends "hardness" 0, which the shared gaussian reads.
    static constexpr TavFilterParameter kRadius = [] {
        TavFilterParameter row = filterparameter::curvedRadius("Radius", 20);
        row.titleTable = "Tools";
        return row;
    }();
    static constexpr TavFilterParameter kParameters[]{kRadius, filterparameter::edgeMode()};
    static constexpr const char* kHardness = "hardness";

    bool needsOutputStorageDetails() const override { return true; }
    int processingPhases() const override;
    int edgeMode() const override;
    // Grown by trunc(radius / 20 + ceil(radius)) rounded up to whole level pixels.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    // The preview's last phase mixes from the grid pixels up to one spacing around each pixel.
    TavRect phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    void processGPU() override;
    // RGBA 8-bit pixels have CPU rows (TavBlurRows) beside the GL phases.
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override
    {
        return TavBlurRows::handlesFormats(inputFormat, outputFormat);
    }
    int cpuRowPasses() const override;
    int64_t cpuPassFormat(int pass) const override { return m_rows.passFormat(pass); }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override { m_rows.processRow(pass, y); }

    // The cached curve for the level radius, divided by the grid spacing in the preview.
    const std::shared_ptr<TavStorage2>& gaussCurveStorage();

protected:
    friend class TavOperation2;
    TavGaussianBlurFastOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float radius() const;
    float levelRadius() const;
    // The radius the curve is built for: the level radius over the grid spacing.
    float curveRadius() const;
    bool highestQuality() const;

    // The grid spacing of this run: 1 in highest quality.
    int spacing() const;

    TavGaussCurveCache m_curve;
    TavBlurRows m_rows;
};
