#pragma once
// Tone curves for the composite and for each channel.

#include "engine/adjustments/TavAdjustmentKind.h"

class TavCurvesAdjustment : public TavAdjustmentKind<TavCurvesAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavCurvesAdjustment", "curves", "Curves", false, "TLCurvesAdjustmentController",
                                                     "AdjCurves", "TavCurvesOperation"};
};
