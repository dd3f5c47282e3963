#pragma once
// The class of each blend mode: a blend template with that mode's formula, for painting (on
// TavBlendOperation) and for layers (on TavFullBlendOperation, TavFullBlendModeOperation.h). The
// Dissolve mode has classes of its own (TavBlendDissolveOperation, TavFullBlendDissolveOperation);
// modes 28 to 33 paint and composite with the Normal classes.

#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavBlendOperation.h"

template <class Template, int Mode>
class TavBlendFormulaOperation final : public Template {
    static_assert(Mode >= 0 && Mode < kBlendModePassThrough && Mode != kBlendModeDissolve,
                  "Dissolve and the modes from 28 on have no class of their own");

public:
    // Only the pigment formula mixes through the table.
    bool needsPigmentLUT() const override { return Mode == kBlendModePigment; }

protected:
    friend class TavOperation2;
    TavBlendFormulaOperation() = default;
    void init() override
    {
        Template::init();
        this->setGPUProgramWithBlendingFormula(TavBlendFormulas::formulaForMode(Mode));
    }
};

// The modes that have a class, by name: each template's header names its classes from this list.
#define TAV_BLEND_FORMULA_MODES(X)                                                                                          \
    X(Pigment) X(Normal) X(Darken) X(Multiply) X(ColorBurn) X(LinearBurn) X(DarkerColor) X(Lighten) X(Screen) X(ColorDodge) \
    X(LinearDodge) X(LighterColor) X(Overlay) X(SoftLight) X(HardLight) X(VividLight) X(LinearLight) X(PinLight) X(HardMix)  \
    X(Difference) X(Exclusion) X(Subtract) X(Divide) X(Hue) X(Saturation) X(Color) X(Luminosity)

template <int Mode>
using TavBlendModeOperation = TavBlendFormulaOperation<TavBlendOperation, Mode>;

#define TAV_BLEND_MODE_CLASS(Name) using TavBlend##Name##Operation = TavBlendModeOperation<kBlendMode##Name>;
TAV_BLEND_FORMULA_MODES(TAV_BLEND_MODE_CLASS)
#undef TAV_BLEND_MODE_CLASS
