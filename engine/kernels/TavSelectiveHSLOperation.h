#pragma once
// Hue, saturation and lightness per hue range and per tone, the ranges fixed bells around their
// centres scaled by the pixel's colourfulness, so that greys are reached only by the tones. Hue
// values are degrees / 180, as the adjustments keep them.

#include "engine/kernels/TavPixelVectorOperation.h"

#include <vector>

class TavSelectiveHSLOperation : public TavPixelVectorOperation {
public:
    // The 27 sliders: hue, saturation and lightness of each range and tone.
    QStringList colorPropertyNames() const;

protected:
    friend class TavOperation2;
    TavSelectiveHSLOperation() = default;
    void init() override;
    bool prepareVectors() override;
    TavPixelWords::Words mapped(TavPixelWords::Words pixels) const override;

private:
    std::vector<colorterms::HslStep> m_steps;
    bool m_preserveLuminosity = false;
};
