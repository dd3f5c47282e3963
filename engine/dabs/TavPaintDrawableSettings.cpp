/*
 * Turns a tool's settings into the choices a stroke needs: draw and merge operation classes,
 * whether a finalize pass runs, how clearing is done, and the pattern offset and strength of dabs.
 * The settings methods change no state and return factories instead of operations. The slots class
 * then makes operations from such factories and keeps them, so a batch asks the settings for a
 * class first and passes it to the slots.
 */
#include "engine/dabs/TavPaintDrawableSettings.h"

#include "engine/dabs/TavDodgeBurnMergeOperation.h"
#include "engine/dabs/TavDrawGLMonoOperation.h"
#include "engine/dabs/TavDrawGLOneComponentOperation.h"
#include "engine/dabs/TavDrawMonoFetchOperation.h"
#include "engine/dabs/TavDrawMonoOperation.h"
#include "engine/dabs/TavEraserMergeOperation.h"
#include "engine/dabs/TavSpongeMergeOperation.h"
#include "engine/gpu/TavBlendModeClasses.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kLinearFiltering = 0x2601;

// A fixed pattern offset per blend mode, every step of 1/34 used once, so that strokes of
// different modes lay the pattern differently.
constexpr std::array<int, 34> kPatternOffsetSteps = {21, 5,  22, 16, 31, 7, 23, 4,  28, 30, 0, 15,
                                                     12, 33, 17, 13, 11, 19, 25, 24, 8, 20, 29, 10,
                                                     18, 26, 3,  6,  32, 9,  2,  27, 14, 1};

}  // namespace

bool TavPaintDrawableSettings::useGLMonoOperation() const
{
    // One per-dab feature is enough to rule fixed blending out; an emboss of zero or below counts
    // as none.
    return !paintColorsDynamics && paintFlowPerStrokeDynamics && !paintPatternEnabled && !paintDualBrushEachStamp &&
           !paintDualBrushTexture && !blendEachStamp && !(emboss > 0);
}

bool TavPaintDrawableSettings::hasFinalizeNode() const
{
    // An enabled pattern calls for the pass only while paintPatternEachStroke is off.
    return useGLMonoOperation() || paintWet > 0 || paintDualBrush || (paintPatternEnabled && !paintPatternEachStroke);
}

// Clear mode that paints black returns none, since black is then laid down instead of alpha being
// cleared. Behind mode ignores paintBlack.
int TavPaintDrawableSettings::clearBehind(bool paintBlack) const
{
    if (paintBlendMode == kBlendModeBehind) return kClearBehindPaintBehind;
    if (paintBlendMode == kBlendModeClear && !paintBlack) return kClearBehindClear;
    return kClearBehindNone;
}

bool TavPaintDrawableSettings::eraseBlendMode() const
{
    return kind == TavPaintDrawableKind::Eraser || paintBlendMode == kBlendModeClear;
}

TavOperation2::Factory TavPaintDrawableSettings::mergeNodeOperation() const
{
    // The tool kind outranks the blend mode: an eraser set to mode 32 still merges as an eraser,
    // and only Paint reaches the lookup by mode below.
    switch (kind) {
    case TavPaintDrawableKind::Eraser: return &TavOperation2::createAsBase<TavEraserMergeOperation>;
    case TavPaintDrawableKind::DodgeBurn: return &TavOperation2::createAsBase<TavDodgeBurnMergeOperation>;
    case TavPaintDrawableKind::Sponge: return &TavOperation2::createAsBase<TavSpongeMergeOperation>;
    case TavPaintDrawableKind::Paint: break;
    }
    return TavBlendOperationClassForMode(uint64_t(paintBlendMode));
}

TavOperation2::Factory TavPaintDrawableSettings::drawOperationClassWithSecondBrush(bool secondBrush,
                                                                                   bool framebufferReads) const
{
    // The order of these tests matters: a second-brush dab needs the one-component target even
    // when the settings would also allow GL mono, and GL mono is preferred even where framebuffer
    // reads are available.
    if (secondBrush) return &TavOperation2::createAsBase<TavDrawGLOneComponentOperation>;
    if (useGLMonoOperation()) return &TavOperation2::createAsBase<TavDrawGLMonoOperation>;
    if (framebufferReads) return &TavOperation2::createAsBase<TavDrawMonoFetchOperation>;
    return &TavOperation2::createAsBase<TavDrawMonoOperation>;
}

TavPoint TavPaintDrawableSettings::randomizedPatternOffsetForStroke(TavPoint dabPatternOffset) const
{
    if (patternOffsetRandomness == kPatternOffsetStroke) return dabPatternOffset;
    if (patternOffsetRandomness != kPatternOffsetBlending) return TavPoint(0, 0);
    // The clamp keeps the index inside the 34 entries: a mode of 40 reads entry 33, a negative one
    // entry 0.
    const size_t mode = size_t(std::clamp<int64_t>(paintBlendMode, 0, kBlendModeClear));
    // Mode 1 reads step 5, so v is 5 / 34 or about 0.147, and about 0.647 for the eraser. Mode 0
    // gives the eraser 0.618 + 0.5, which wraps to about 0.118.
    double v = std::clamp(double(kPatternOffsetSteps[mode]) / 34.0, 0.0, 1.0);
    // The eraser lays its pattern half a period away from a paint stroke of the same mode.
    if (kind == TavPaintDrawableKind::Eraser) v = std::fmod(v + 0.5, 1.0);
    return TavPoint(v, v);
}

float TavPaintDrawableSettings::flowFactorFromMode(int64_t adjustMode, bool protectColors)
{
    // Protecting colours overrides the mode and keeps full strength; otherwise a mode outside 1 to
    // 8 gets 0.3.
    if (protectColors) return 1.0f;
    switch (adjustMode) {
    case 1: case 2: case 6: case 7: return 0.4f;
    case 3: case 4: case 5: case 8: return 0.25f;
    default: return 0.3f;
    }
}

float TavPaintDrawableSettings::spongeInputAlpha(double flow)
{
    return float(flow * 0.3);
}

std::shared_ptr<TavOperation2> TavDrawOperationSlots::updateDrawOperationWithSecondBrush(
    TavOperation2::Factory operationClass, bool secondBrush)
{
    // The current operation is reused whichever slot it came from, so the requested slot may stay
    // empty or keep another class.
    if (m_drawOperation && m_drawOperation->factory() == operationClass) return m_drawOperation;
    // A reference, so that a new operation is stored in the member itself.
    std::shared_ptr<TavOperation2>& slot = secondBrush ? m_cachedDrawOperationAux : m_cachedDrawOperationMain;
    if (!slot || slot->factory() != operationClass) {
        slot = operationClass();
        slot->setFiltering(kLinearFiltering);
    }
    m_drawOperation = slot;
    return m_drawOperation;
}
