#pragma once
// Hue, saturation and lightness per hue range (reds … magentas, each with bounds of its own), per
// tone (whites, neutrals, blacks) and for the whole picture ("hue", "saturation", "lightness");
// or, with "colorize", every pixel at one hue ("colorizeHue" …) and its own luminance. Hue values
// are degrees / 180, as the adjustments keep them: 0.5 turns a hue by a quarter turn. Saturation
// and lightness values run from -1 to 1; range bounds are signed hue distances in turns from the
// range's centre.

#include "engine/kernels/TavPixelVectorOperation.h"

#include <array>
#include <vector>

class TavHueSaturationOperation : public TavPixelVectorOperation {
public:
    // The 33 sliders: the master's three, then three for each range, tone and colourize.
    QStringList colorPropertyNames() const;
    // The 24 range bounds: outer min, outer max, inner min, inner max for each range.
    static QStringList hueRangePropertyNames();

protected:
    friend class TavOperation2;
    TavHueSaturationOperation() = default;
    void init() override;
    // The shader's steps, those it skips left out.
    bool prepareVectors() override;
    TavPixelWords::Words mapped(TavPixelWords::Words pixels) const override;

private:
    colorterms::Colors colorized(const colorterms::Colors& pixel) const;

    std::vector<colorterms::HslStep> m_steps;
    bool m_colorize = false;
    bool m_preserveLuminosity = false;
    colorterms::HslChange m_colorizeChange{};
};