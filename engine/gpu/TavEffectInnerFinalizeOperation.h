#pragma once
// Colours an inner effect: its mask or amounts (input 1, sampled at its own coordinate) and the
// layer's content (input 2, at the second coordinate) become the effect's pixels in one of five
// modes, "reversed": 0 "inputColor" at input 1's alpha (also any value outside 1 to 4); 1 at
// 1 - that alpha; 2 the pattern of aux storage 1 repeated over the picture ("patternWidth",
// "patternHeight" with its border, "patternScale" picture pixels per pattern pixel, "patternMono"
// for a grey pattern), or "inputColor" opaque everywhere without a pattern; 3 at the larger alpha
// of the two inputs; 4 "inputColor2" at input 1's red (the shadow amount) where it is above 0,
// else "inputColor" at its green (the highlight amount). A missing colour is black.

#include "engine/gpu/TavOperation2.h"

#include <array>
#include <cstdint>

class TavEffectInnerFinalizeOperation : public TavOperation2 {
public:
    // The pattern stays fixed to the picture whatever tile or level is drawn.
    bool needsOutputStorageDetails() const override { return true; }
    // Rows for every mode but the repeated pattern.
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;
    bool cpuRowsArePerPixel() const override { return true; }

protected:
    friend class TavOperation2;
    TavEffectInnerFinalizeOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    int m_mode = 0;
    std::array<uint8_t, 3> m_color{};
    std::array<uint8_t, 3> m_color2{};
};
