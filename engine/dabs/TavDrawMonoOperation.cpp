#include "engine/dabs/TavDrawMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registered =
    TavOperationRegistry::registerOperation<TavDrawMonoOperation>(QStringLiteral("TavDrawMonoOperation"));
}  // namespace

void TavDrawMonoOperation::init()
{
    // The further dual-brush placements are set by name.
    for (int i = 1; i <= 9; ++i) addUniform(QStringLiteral("moreAuxData%1").arg(i));
    setSwitchedProgram("TavDrawMonoOperation.glsl");
}

void TavDrawMonoOperation::fixSwitches(TavDabSwitches& switches) const
{
    TavDabOperation::fixSwitches(switches);
    switches.fix(TavDabSwitch::Emboss, emboss() > 0);
    switches.fix(TavDabSwitch::Aux, auxMode() > 1);
    switches.fix(TavDabSwitch::Pattern, patternWidth() > 0);
    switches.fix(TavDabSwitch::PatternEmboss, patternEmboss() != 0);
    switches.fix(TavDabSwitch::PatternFirst, patternOverrideStampBriCon());
    switches.fix(TavDabSwitch::BrightnessContrast, brightness() != 0 || contrastSlant(contrast()) != 1);
    switches.fix(TavDabSwitch::ApplyColor, applyInputColor());
    switches.fix(TavDabSwitch::BlendEachStamp, blendEachStamp());
    if (blendEachStamp()) switches.fixBlendMode(blendMode());
}

void TavDrawMonoOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetDrawCircleUniforms();
    autoSetDrawStampSizeUniforms();
    autoSetGradationUniform();
    autoSetHardEdgeUniform();
    autoSetInputAlphaUniform();
    autoSetMaxAlphaUniform();
    autoSetGlazingUniform();
    autoSetGeneralBrightnessContrastUniforms();
    autoSetUniformColorForInputColor();
    autoSetApplyInputColorUniform();
    autoSetBlendEachStampAndModeUniform();
    autoSetEmbossUniforms();
    autoSetDrawPatternUniforms();
    autoSetDrawAuxUniforms();
}
