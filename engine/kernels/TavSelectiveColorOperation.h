#pragma once
// Cyan, magenta, yellow and black shifts (-1 to 1) for the whole picture ("master…"), per hue
// range and per tone: a positive value removes red, green, blue or brightness, a negative one adds
// it. The ranges are fixed bells scaled by the pixel's colourfulness; "relative" weakens the
// change on channels that are already bright.

#include "engine/kernels/TavColorOperation.h"

class TavSelectiveColorOperation : public TavColorOperation {
public:
    // The 40 sliders: RedCyan, GreenMagenta, BlueYellow and WhiteBlack of the master, each range
    // and each tone.
    QStringList colorPropertyNames() const;

protected:
    friend class TavOperation2;
    TavSelectiveColorOperation() = default;
    void init() override;
};
