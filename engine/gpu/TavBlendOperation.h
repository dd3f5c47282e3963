#pragma once
// Painting: merges a drawable's stroke, fill or gradient (input 2) into the layer content
// (input 1) with a blend formula. The mode classes (TavBlendModeOperation) give the formula.
//
// Parameters: "inputAlpha" (the opacity, also through the inputAlpha property; 1 when neither
// is set), "lockAlpha" (1 keeps the content's alpha), "clearBehind" (1 paints behind the
// content, 2 erases with the stroke's alpha), "hardEdges" (stroke alpha below 0.5 paints
// nothing, above paints fully) and "ditherStrength" (through the automatic dither rule).

#include "engine/gpu/TavOperation2.h"

class TavBlendOperation : public TavOperation2 {
public:
    void setGPUProgramWithBlendingFormula(const QString& formula) override;

protected:
    friend class TavOperation2;
    TavBlendOperation() = default;
    void setUniforms() override;
};
