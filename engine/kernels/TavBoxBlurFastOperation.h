#pragma once
// The box blur of the box blur filter and of the transform preview's pre-blur. With
// "highestQuality" it is the separable box blur in two phases. Without it (the live preview) a
// radius r in level pixels is computed only on the pixels of a grid of spacing
// s = trunc(r / 20 + 1): the box keeps its width but is sampled every s pixels with the radius
// counted in samples, q = r / s, and a third phase mixes every other pixel bilinearly from the
// four grid pixels around it. A radius of exactly 0 passes input 1 through without a pass.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavBlurRows.h"

class TavBoxBlurFastOperation : public TavOperation2 {
public:
    // The box blur filter's rows.
    static constexpr TavFilterParameter kParameters[]{filterparameter::curvedRadius("Radius", 20), filterparameter::edgeMode()};

    // Pass input 1 through while the radius is 0, else the base rule.
    int processingMode() const override;
    bool needsOutputStorageDetails() const override { return true; }
    // 2 with "highestQuality", else 3; 1 while the radius is 0.
    int processingPhases() const override;
    int edgeMode() const override;
    // Grown by trunc(radius / 20 + ceil(radius)) rounded up to whole level pixels.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    // RGBA 8-bit pixels have CPU rows (TavBlurRows) beside the GL phases.
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override
    {
        return TavBlurRows::handlesFormats(inputFormat, outputFormat);
    }
    int cpuRowPasses() const override;
    int64_t cpuPassFormat(int pass) const override { return m_rows.passFormat(pass); }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override { m_rows.processRow(pass, y); }

protected:
    friend class TavOperation2;
    TavBoxBlurFastOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float radius() const;
    float levelRadius() const;
    bool highestQuality() const;
    // The grid spacing of this run: 1 in highest quality.
    int spacing() const;

    TavBlurRows m_rows;
};
