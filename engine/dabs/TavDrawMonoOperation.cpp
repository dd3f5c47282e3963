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
    fixMainDabSwitches(switches);
    switches.fix(TavDabSwitch::ApplyColor, applyInputColor());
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
    // Without brightness and contrast the coverage passes unchanged: (c + 0) x 1 is c.
    const float shift = brightnessContrast ? brightness() : 0.0f;
    const float slant = brightnessContrast ? contrastSlant(contrast()) : 1.0f;
    const float colour[3] = {std::clamp(float(inputColorPixel().red()), 0.0f, 1.0f),
                             std::clamp(float(inputColorPixel().green()), 0.0f, 1.0f),
                             std::clamp(float(inputColorPixel().blue()), 0.0f, 1.0f)};
    return [=](const TavDabRow::Planes& row) {
        using namespace TavDabRow;
        const Int4 everyLane = Int4{} == 0;
        for (int i = 0; i < row.count; i += kBlock) {
            const Float4 bottom = load(row.alpha + i);
            const Float4 a = clamp01((load(row.coverage + i) + shift) * slant) * flow;
            const Float4 summed = bottom + a * (1.0f - bottom);
            const Float4 capped = cap + (cap * a - cap) * glaze;
            const Float4 alpha = select(capped < 1.0f, bottom + (max(capped, bottom) - bottom) * a, summed);
            // The program leaves such a pixel as it is; a clear one takes the colour, though.
            const Int4 kept = (a == 0.0f) & (applyColor ? bottom > 0.0f : everyLane);
            store(row.alpha + i, select(kept, bottom, alpha));
            if (!applyColor) continue;
            const Int4 mixes = (alpha > 0.0f) & (summed > 0.0f);
            const Float4 t = select(mixes, a / select(mixes, summed, splat(1.0f)), splat(1.0f));
            float* planes[3] = {row.red + i, row.green + i, row.blue + i};
            for (int c = 0; c < 3; ++c) {
                const Float4 old = load(planes[c]);
                store(planes[c], select(kept, old, old + (colour[c] - old) * t));
            }
        }
    };
}
