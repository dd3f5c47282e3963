#pragma once
// The blend formula of every mode and the colour functions the formulas share.
//
// A formula is a fragment of shader source that a blend template places at its
// "_BLENDING_FORMULA_" marker, inside a block of its own, and follows with a semicolon. It reads
// the straight-alpha pixels `bottom` (input 1) and `top` (input 2) and the uniform `inputAlpha`,
// and leaves the blended colour in `blend`; a formula that has composited the alphas itself sets
// `pigmentBlendingUsed` to 1. The function library goes at "_BLENDING_FUNCTIONS_".

#include <QString>

class TavBlendFormulas {
public:
    // The formula of a blend mode number; numbers without a formula of their own (Dissolve, 28
    // and above, negatives) get the Normal one.
    static QString formulaForMode(int mode);
    static QString normalFormula();
    // luminosity, getLuminosity, getSaturation, clip, setSaturation, setLuminosity.
    static const QString& functionLibrary();
    // The template text with the formula and the function library in place of their markers.
    static QString shaderWithFormula(const QString& templateText, const QString& formula);
};
