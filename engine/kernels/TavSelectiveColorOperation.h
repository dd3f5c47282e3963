#pragma once
// Cyan, magenta, yellow and black shifts (-1 to 1) for the whole picture ("master…"), per hue
// range and per tone: a positive value removes red, green, blue or brightness, a negative one adds
// it. The ranges are fixed bells scaled by the pixel's colourfulness; "relative" weakens the
// change on channels that are already bright.

#include "engine/kernels/TavPixelVectorOperation.h"

#include <array>
#include <vector>

class TavSelectiveColorOperation : public TavPixelVectorOperation {
public:
    // The 40 sliders: RedCyan, GreenMagenta, BlueYellow and WhiteBlack of the master, each range
    // and each tone.
    QStringList colorPropertyNames() const;

protected:
    friend class TavOperation2;
    TavSelectiveColorOperation() = default;
    void init() override;
    bool prepareVectors() override;
    TavPixelWords::Words mapped(TavPixelWords::Words pixels) const override;

private:
    // One range's ink amounts: cyan, magenta, yellow, black.
    struct Inks {
        std::array<float, 4> amounts;
        bool changes() const { return amounts != std::array<float, 4>{}; }
    };
    using Step = colorterms::RangeStep<Inks>;
    std::vector<Step> m_steps;
    bool m_preserveLuminosity = false;
    bool m_relative = false;
};
