#pragma once
// The painting class of each blend mode: the painting template with that mode's formula. The
// Dissolve mode has a class of its own (TavBlendDissolveOperation); modes 28 to 33 paint with
// the Normal class.

#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavBlendOperation.h"

template <int Mode>
class TavBlendModeOperation final : public TavBlendOperation {
    static_assert(Mode >= 0 && Mode < kBlendModePassThrough && Mode != kBlendModeDissolve,
                  "Dissolve and the modes from 28 on have no class of their own");

public:
    // Only the pigment formula mixes through the table.
    bool needsPigmentLUT() const override { return Mode == kBlendModePigment; }

protected:
    friend class TavOperation2;
    TavBlendModeOperation() = default;
    void init() override
    {
        TavBlendOperation::init();
        setGPUProgramWithBlendingFormula(TavBlendFormulas::formulaForMode(Mode));
    }
};

using TavBlendPigmentOperation = TavBlendModeOperation<kBlendModePigment>;
using TavBlendNormalOperation = TavBlendModeOperation<kBlendModeNormal>;
using TavBlendDarkenOperation = TavBlendModeOperation<kBlendModeDarken>;
using TavBlendMultiplyOperation = TavBlendModeOperation<kBlendModeMultiply>;
using TavBlendColorBurnOperation = TavBlendModeOperation<kBlendModeColorBurn>;
using TavBlendLinearBurnOperation = TavBlendModeOperation<kBlendModeLinearBurn>;
using TavBlendDarkerColorOperation = TavBlendModeOperation<kBlendModeDarkerColor>;
using TavBlendLightenOperation = TavBlendModeOperation<kBlendModeLighten>;
using TavBlendScreenOperation = TavBlendModeOperation<kBlendModeScreen>;
using TavBlendColorDodgeOperation = TavBlendModeOperation<kBlendModeColorDodge>;
using TavBlendLinearDodgeOperation = TavBlendModeOperation<kBlendModeLinearDodge>;
using TavBlendLighterColorOperation = TavBlendModeOperation<kBlendModeLighterColor>;
using TavBlendOverlayOperation = TavBlendModeOperation<kBlendModeOverlay>;
using TavBlendSoftLightOperation = TavBlendModeOperation<kBlendModeSoftLight>;
using TavBlendHardLightOperation = TavBlendModeOperation<kBlendModeHardLight>;
using TavBlendVividLightOperation = TavBlendModeOperation<kBlendModeVividLight>;
using TavBlendLinearLightOperation = TavBlendModeOperation<kBlendModeLinearLight>;
using TavBlendPinLightOperation = TavBlendModeOperation<kBlendModePinLight>;
using TavBlendHardMixOperation = TavBlendModeOperation<kBlendModeHardMix>;
using TavBlendDifferenceOperation = TavBlendModeOperation<kBlendModeDifference>;
using TavBlendExclusionOperation = TavBlendModeOperation<kBlendModeExclusion>;
using TavBlendSubtractOperation = TavBlendModeOperation<kBlendModeSubtract>;
using TavBlendDivideOperation = TavBlendModeOperation<kBlendModeDivide>;
using TavBlendHueOperation = TavBlendModeOperation<kBlendModeHue>;
using TavBlendSaturationOperation = TavBlendModeOperation<kBlendModeSaturation>;
using TavBlendColorOperation = TavBlendModeOperation<kBlendModeColor>;
using TavBlendLuminosityOperation = TavBlendModeOperation<kBlendModeLuminosity>;
