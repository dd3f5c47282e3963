#pragma once
// Input and output levels with a gamma, for the composite and for each channel.

#include "engine/adjustments/TavAdjustmentKind.h"

class TavLevelsAdjustment : public TavAdjustmentKind<TavLevelsAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavLevelsAdjustment", "levels", "Levels", false, "TLLevelsAdjustmentController",
                                                     "AdjLevels", "TavLevelsOperation"};
};
