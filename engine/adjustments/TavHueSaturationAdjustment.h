#pragma once
// Hue, saturation and lightness, for the whole range of hues or for one of six.

#include "engine/adjustments/TavAdjustmentKind.h"

class TavHueSaturationAdjustment : public TavAdjustmentKind<TavHueSaturationAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavHueSaturationAdjustment",        "hue-saturation",
                                                     "HueSaturation",                     false,
                                                     "TLHueSaturationAdjustmentController", "AdjHueSaturation",
                                                     "TavHueSaturationOperation"};
    // The type string older documents store the kind under; written back as the one above.
    static constexpr const char* kLegacyType = "huesaturation";
};
