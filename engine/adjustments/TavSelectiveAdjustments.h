#pragma once
// Adjustments of chosen colour ranges: selective colour (ink amounts per range) and selective
// HSL (hue, saturation and lightness per range).

#include "engine/adjustments/TavAdjustmentKind.h"

class TavSelectiveColorAdjustment : public TavAdjustmentKind<TavSelectiveColorAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavSelectiveColorAdjustment",        "selective-color",
                                                     "SelectiveColor",                     false,
                                                     "TLSelectiveColorAdjustmentController", "AdjSelectiveColor",
                                                     "TavSelectiveColorOperation"};
};

class TavSelectiveHSLAdjustment : public TavAdjustmentKind<TavSelectiveHSLAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavSelectiveHSLAdjustment", "selective-hsl", "SelectiveHSL", false,
                                                     "TLSelectiveHSLAdjustmentController", "AdjSelectiveHSL", "TavSelectiveHSLOperation"};
};
