#include "engine/dabs/TavDrawMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavDrawMonoOperationRegistered =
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

TavDabOperation::RowComposite TavDrawMonoOperation::cpuComposite(const TavDabSwitches& switches) const
{
    for (const TavDabSwitch off : {TavDabSwitch::Emboss, TavDabSwitch::Aux, TavDabSwitch::Pattern, TavDabSwitch::BlendEachStamp})
        if (!switches.isFixed(off, false)) return {};
    const bool applyColor = switches.isFixed(TavDabSwitch::ApplyColor, true);
    if (inputAlpha() < 0 || maxAlpha() < 0 || (applyColor && inputColorPixel().r < 0)) return {};
    const bool brightnessContrast = switches.isFixed(TavDabSwitch::BrightnessContrast, true);
    const float flow = inputAlpha(), cap = maxAlpha(), glaze = glazing();
    const float shift = brightness(), slant = contrastSlant(contrast());
    const float colour[3] = {std::clamp(float(inputColorPixel().red()), 0.0f, 1.0f),
                             std::clamp(float(inputColorPixel().green()), 0.0f, 1.0f),
                             std::clamp(float(inputColorPixel().blue()), 0.0f, 1.0f)};
    return [=](const float* coverage, float* pixels, int count) {
        for (int i = 0; i < count; ++i) {
            float a = brightnessContrast ? std::clamp((coverage[i] + shift) * slant, 0.0f, 1.0f)
                                         : std::clamp(coverage[i], 0.0f, 1.0f);
            a *= flow;
            float* pixel = pixels + size_t(i) * 4;
            // The program leaves such a pixel as it is; a clear one takes the colour, though.
            if (a == 0.0f && (pixel[3] > 0.0f || !applyColor)) continue;
            const float bottom = pixel[3];
            const float summed = bottom + a * (1.0f - bottom);
            const float capped = cap + (cap * a - cap) * glaze;
            const float alpha = capped < 1.0f ? bottom + (std::max(capped, bottom) - bottom) * a : summed;
            if (applyColor) {
                const float t = alpha > 0.0f && summed > 0.0f ? a / summed : 1.0f;
                for (int c = 0; c < 3; ++c) pixel[c] += (colour[c] - pixel[c]) * t;
            }
            pixel[3] = alpha;
        }
    };
}
