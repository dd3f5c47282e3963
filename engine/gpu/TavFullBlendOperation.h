#pragma once
// A layer or effect result (input 2) composited over the backdrop (input 1) with a blend
// formula; the mode classes (TavFullBlendModeOperation) give the formula.
//
// Parameters: "inputAlpha" (the opacity, 1 when absent), "inputColor" (the seed colour of
// merge 3, through the automatic colour rule), "forceOpaqueTop" (the top counts as opaque),
// "merge" (0 blend colour only, 1 composite, 2 composite behind, 3 fill with colour removal) and
// "resultMode" (with merge 1: 0 ordinary, 1 keep the backdrop's alpha, 2 opaque, 3 top replaces,
// 4 keep the backdrop's alpha and mix by the top's alpha only).

#include "engine/gpu/TavOperation2.h"

class TavFullBlendOperation : public TavOperation2 {
public:
    // Passes a layer through when compositing would leave it unchanged; never the CPU.
    int processingMode() const override;
    void setGPUProgramWithBlendingFormula(const QString& formula) override;
    // Rows for the Normal formula and merges 0 to 2.
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;
    bool cpuRowsArePerPixel() const override { return true; }

protected:
    friend class TavOperation2;
    TavFullBlendOperation() = default;
    void setUniforms() override;

private:
    float m_opacity = 1.0f;
    bool m_opaqueTop = false;
    int m_merge = 1;
    int m_resultMode = 0;
};
