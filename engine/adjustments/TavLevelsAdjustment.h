#pragma once
// Input and output levels with a gamma, for the composite and for each channel. Levels are on a
// 0 ... 255 scale and sent as fractions; gammas are plain factors. The channel only chooses which
// group of five the window shows; alpha is offered, and processed, in a quick adjustment only.

#include "engine/adjustments/TavAdjustmentKind.h"

class TavLevelsAdjustment : public TavAdjustmentKind<TavLevelsAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavLevelsAdjustment", "levels", "Levels", false, "TLLevelsAdjustmentController",
                                                     "AdjLevels", "TavLevelsOperation",
                                                     {70, "Levels", "Levels...", true}};
    // "channel" chooses the group of five the window shows. Its maximum here is that of a quick
    // adjustment; an adjustment layer offers one channel less, for it has no alpha group.
    static constexpr TavAdjustmentParameter kParameters[]{
        {"channel", "Channel", 1, 5, 1, 0, TavParameterConversion::PanelOnly, false, -1, "rgbaChannelsPresetContainer",
         "Method for converting color to grayscale"},
        adjustmentparameter::inGroup(1, adjustmentparameter::level("blackLevel", "Black Level", 0)),
        adjustmentparameter::inGroup(1, adjustmentparameter::level("whiteLevel", "White Level", 255)),
        adjustmentparameter::inGroup(1, adjustmentparameter::tenths("gamma", "Gamma", 0.1f, 1)),
        adjustmentparameter::inGroup(1, adjustmentparameter::level("outputBlackLevel", "Output Black Level", 0)),
        adjustmentparameter::inGroup(1, adjustmentparameter::level("outputWhiteLevel", "Output White Level", 255)),
        adjustmentparameter::inGroup(2, adjustmentparameter::level("minRLevel", "Min R Level", 0)),
        adjustmentparameter::inGroup(2, adjustmentparameter::level("maxRLevel", "Max R Level", 255)),
        adjustmentparameter::inGroup(2, adjustmentparameter::tenths("gammaR", "R Gamma", 0.1f, 1)),
        adjustmentparameter::inGroup(2, adjustmentparameter::level("outputMinRLevel", "Output Min R Level", 0)),
        adjustmentparameter::inGroup(2, adjustmentparameter::level("outputMaxRLevel", "Output Max R Level", 255)),
        adjustmentparameter::inGroup(3, adjustmentparameter::level("minGLevel", "Min G Level", 0)),
        adjustmentparameter::inGroup(3, adjustmentparameter::level("maxGLevel", "Max G Level", 255)),
        adjustmentparameter::inGroup(3, adjustmentparameter::tenths("gammaG", "G Gamma", 0.1f, 1)),
        adjustmentparameter::inGroup(3, adjustmentparameter::level("outputMinGLevel", "Output Min G Level", 0)),
        adjustmentparameter::inGroup(3, adjustmentparameter::level("outputMaxGLevel", "Output Max G Level", 255)),
        adjustmentparameter::inGroup(4, adjustmentparameter::level("minBLevel", "Min B Level", 0)),
        adjustmentparameter::inGroup(4, adjustmentparameter::level("maxBLevel", "Max B Level", 255)),
        adjustmentparameter::inGroup(4, adjustmentparameter::tenths("gammaB", "B Gamma", 0.1f, 1)),
        adjustmentparameter::inGroup(4, adjustmentparameter::level("outputMinBLevel", "Output Min B Level", 0)),
        adjustmentparameter::inGroup(4, adjustmentparameter::level("outputMaxBLevel", "Output Max B Level", 255)),
        adjustmentparameter::inGroup(5, adjustmentparameter::level("minALevel", "Min A Level", 0)),
        adjustmentparameter::inGroup(5, adjustmentparameter::level("maxALevel", "Max A Level", 255)),
        adjustmentparameter::inGroup(5, adjustmentparameter::tenths("gammaA", "A Gamma", 0.1f, 1)),
        adjustmentparameter::inGroup(5, adjustmentparameter::level("outputMinALevel", "Output Min A Level", 0)),
        adjustmentparameter::inGroup(5, adjustmentparameter::level("outputMaxALevel", "Output Max A Level", 255)),
    };
    // The table's values, then whether alpha is processed: only in a quick adjustment.
    void updateOperationsParameters() override;

protected:
    void buildProperties() override;
};
