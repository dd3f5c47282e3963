/*
 * Prepares the main dab for two paths, a shader program and a CPU composite of stored rows. For
 * the shader, init adds uniforms and sets the program, fixSwitches settles switches from the dab
 * properties, and setUniforms passes the values. For the CPU, cpuStoredComposite reads the fixed
 * switches, returns an empty composite for dabs it does not cover, and otherwise pairs a plain
 * function with the values that blendWith turns into a per-block blend.
 */
#include "engine/dabs/TavDrawMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavDrawMonoOperationRegistered =
    TavOperationRegistry::registerOperation<TavDrawMonoOperation>(QStringLiteral("TavDrawMonoOperation"));

// The blend of a block of pixels with a copy of the dab's values.
template <class Values>
auto blendWith(const Values& v)
{
    // Captures the values by copy, so the returned blend does not depend on the caller's object.
    return [v]<class Floats>(Floats coverage, TavDabRow::BlockOf<Floats>& block) {
        using namespace TavDabRow;
        using Mask = decltype(coverage < 0.0f);
        const Floats one = Floats{} + 1.0f;
        const Mask everyLane = Mask{} == 0;
        const Floats bottom = block.alpha;
        // Example: coverage 0.5 with shift 0, slant 1 and flow 0.5 gives a = 0.25; over a bottom
        // of 0.4 the uncapped sum is 0.55.
        const Floats a = clamp01((coverage + v.shift) * v.slant) * v.flow;
        const Floats summed = bottom + a * (1.0f - bottom);
        // Glaze moves the cap from v.cap at 0 to v.cap x a at 1. With cap 0.5 and the numbers
        // above, glaze 0 gives alpha 0.4 + 0.1 x 0.25 = 0.425; glaze 1 gives a cap of 0.125, below
        // the bottom, so alpha stays 0.4.
        const Floats capped = v.cap + (v.cap * a - v.cap) * v.glaze;
        const Floats alpha = select(capped < 1.0f, bottom + (max(capped, bottom) - bottom) * a, summed);
        // The program leaves such a pixel as it is; a clear one takes the colour, though.
        const Mask kept = (a == 0.0f) & (v.applyColor ? bottom > 0.0f : everyLane);
        block.alpha = select(kept, bottom, alpha);
        if (!v.applyColor) return;
        // Guards the division by a zero sum. A clear pixel under zero coverage gets t = 1, so it
        // takes the dab colour whole while its alpha stays 0.
        const Mask mixes = (alpha > 0.0f) & (summed > 0.0f);
        // The colour weight comes from the uncapped sum, here 0.25 / 0.55 or about 0.45, even
        // where the cap holds alpha back.
        const Floats t = select(mixes, a / select(mixes, summed, one), one);
        const auto mix = [&](Floats old, float towards) { return select(kept, old, old + (towards - old) * t); };
        block.red = mix(block.red, v.red);
        block.green = mix(block.green, v.green);
        block.blue = mix(block.blue, v.blue);
    };
}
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

TavDabOperation::StoredRowComposite TavDrawMonoOperation::cpuStoredComposite(const TavDabSwitches& switches) const
{
    // Being off for this dab is not enough: each switch must be fixed off, or the composite comes
    // back empty.
    for (const TavDabSwitch off : {TavDabSwitch::Emboss, TavDabSwitch::Aux, TavDabSwitch::Pattern, TavDabSwitch::BlendEachStamp})
        if (!switches.isFixed(off, false)) return {};
    const bool applyColor = switches.isFixed(TavDabSwitch::ApplyColor, true);
    if (inputAlpha() < 0 || maxAlpha() < 0 || (applyColor && inputColorPixel().r < 0) || !outputStorage()) return {};
    const bool brightnessContrast = switches.isFixed(TavDabSwitch::BrightnessContrast, true);
    // Without brightness and contrast the coverage passes unchanged: (c + 0) x 1 is c.
    const CompositeValues values{brightnessContrast ? brightness() : 0.0f,
                                 brightnessContrast ? contrastSlant(contrast()) : 1.0f,
                                 inputAlpha(),
                                 maxAlpha(),
                                 glazing(),
                                 std::clamp(float(inputColorPixel().red()), 0.0f, 1.0f),
                                 std::clamp(float(inputColorPixel().green()), 0.0f, 1.0f),
                                 std::clamp(float(inputColorPixel().blue()), 0.0f, 1.0f),
                                 applyColor,
                                 // 16-bit targets store eight bytes a pixel.
                                 outputStorage()->bytesPerPixel() == 8};
    // It captures nothing, so the unary plus below can make it a function pointer; the dab's
    // values arrive through v.
    const auto composite = [](const TavDabRow::StoredRow* rows, int rowCount, const CompositeValues& v) {
        const auto blend = blendWith(v);
        TavDabRow::compositeRows(rows, rowCount, [&blend, wide = v.wide](const float* coverage, const uint8_t* source,
                                                                        uint8_t* destination, int count) {
            TavDabRow::compositeStoredRow(coverage, source, destination, count, wide, blend);
        });
    };
    return {+composite, values};
}
