#pragma once
// The layer class of each blend mode: the layer template with that mode's formula. The Dissolve
// mode has a class of its own (TavFullBlendDissolveOperation); modes 28 to 33 composite with the
// Normal class.

#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavFullBlendOperation.h"

template <int Mode>
class TavFullBlendModeOperation final : public TavFullBlendOperation {
    static_assert(Mode >= 0 && Mode < kBlendModePassThrough && Mode != kBlendModeDissolve,
                  "Dissolve and the modes from 28 on have no class of their own");

public:
    // Only the pigment formula mixes through the table.
    bool needsPigmentLUT() const override { return Mode == kBlendModePigment; }

protected:
    friend class TavOperation2;
    TavFullBlendModeOperation() = default;
    void init() override
    {
        TavFullBlendOperation::init();
        setGPUProgramWithBlendingFormula(TavBlendFormulas::formulaForMode(Mode));
    }
};

using TavFullBlendPigmentOperation = TavFullBlendModeOperation<kBlendModePigment>;
using TavFullBlendNormalOperation = TavFullBlendModeOperation<kBlendModeNormal>;
using TavFullBlendDarkenOperation = TavFullBlendModeOperation<kBlendModeDarken>;
using TavFullBlendMultiplyOperation = TavFullBlendModeOperation<kBlendModeMultiply>;
using TavFullBlendColorBurnOperation = TavFullBlendModeOperation<kBlendModeColorBurn>;
using TavFullBlendLinearBurnOperation = TavFullBlendModeOperation<kBlendModeLinearBurn>;
using TavFullBlendDarkerColorOperation = TavFullBlendModeOperation<kBlendModeDarkerColor>;
using TavFullBlendLightenOperation = TavFullBlendModeOperation<kBlendModeLighten>;
using TavFullBlendScreenOperation = TavFullBlendModeOperation<kBlendModeScreen>;
using TavFullBlendColorDodgeOperation = TavFullBlendModeOperation<kBlendModeColorDodge>;
using TavFullBlendLinearDodgeOperation = TavFullBlendModeOperation<kBlendModeLinearDodge>;
using TavFullBlendLighterColorOperation = TavFullBlendModeOperation<kBlendModeLighterColor>;
using TavFullBlendOverlayOperation = TavFullBlendModeOperation<kBlendModeOverlay>;
using TavFullBlendSoftLightOperation = TavFullBlendModeOperation<kBlendModeSoftLight>;
using TavFullBlendHardLightOperation = TavFullBlendModeOperation<kBlendModeHardLight>;
using TavFullBlendVividLightOperation = TavFullBlendModeOperation<kBlendModeVividLight>;
using TavFullBlendLinearLightOperation = TavFullBlendModeOperation<kBlendModeLinearLight>;
using TavFullBlendPinLightOperation = TavFullBlendModeOperation<kBlendModePinLight>;
using TavFullBlendHardMixOperation = TavFullBlendModeOperation<kBlendModeHardMix>;
using TavFullBlendDifferenceOperation = TavFullBlendModeOperation<kBlendModeDifference>;
using TavFullBlendExclusionOperation = TavFullBlendModeOperation<kBlendModeExclusion>;
using TavFullBlendSubtractOperation = TavFullBlendModeOperation<kBlendModeSubtract>;
using TavFullBlendDivideOperation = TavFullBlendModeOperation<kBlendModeDivide>;
using TavFullBlendHueOperation = TavFullBlendModeOperation<kBlendModeHue>;
using TavFullBlendSaturationOperation = TavFullBlendModeOperation<kBlendModeSaturation>;
using TavFullBlendColorOperation = TavFullBlendModeOperation<kBlendModeColor>;
using TavFullBlendLuminosityOperation = TavFullBlendModeOperation<kBlendModeLuminosity>;
