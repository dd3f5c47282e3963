/*
 * Configures the draw, finalize and merge operations for the paint tool's dabs. settings() joins
 * the values pushed by the tool with those held by the stroke drawable, and the other methods
 * decide from that snapshot. For each batch the draw operation must be chosen first, since the
 * tool step writes into whatever operation is current; the per-dab step then adds the pattern
 * offset. Colour is applied by either the draw or the finalize operation, so the two switches have
 * to be set together.
 */
#include "engine/drawables/TavPaintDrawable.h"

#include "engine/brushes/TavPaintStroke.h"
#include "engine/dabs/TavCurve.h"
#include "engine/drawables/TavDrawableDabModes.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavLoadContentMerger.h"

namespace {

using namespace TavDrawableDabModes;

const bool tavPaintDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavPaintDrawable"), &TavPaintDrawable::newPaintDrawable);

}  // namespace

std::shared_ptr<TavDrawable3> TavPaintDrawable::newPaintDrawable()
{
    // The constructor is protected, so std::make_shared could not reach it.
    return std::shared_ptr<TavPaintDrawable>(new TavPaintDrawable());
}

TavPaintDrawableSettings TavPaintDrawable::settings() const
{
    // Works on a copy: m_settings itself never receives the stroke drawable's fields, so decisions
    // that depend on them must go through this method.
    TavPaintDrawableSettings s = m_settings;
    s.paintDualBrush = paintDualBrush();
    s.paintDualBrushTexture = paintDualBrushTexture();
    s.paintDualBrushEachStamp = paintDualBrushEachStamp();
    s.paintWet = paintWet();
    s.emboss = emboss();
    s.patternOffsetRandomness = patternOffsetRandomness();
    s.paintPatternEnabled = pattern().enabled;
    s.paintPatternEachStroke = pattern().eachStroke;
    return s;
}

bool TavPaintDrawable::paintBlack() const
{
    const auto layer = merger();
    return layer && m_settings.paintBlack(*layer);
}

void TavPaintDrawable::updateOperationsParameters()
{
    updatePatternDataInMergeNode();
    TavStrokeDrawable::updateOperationsParameters();
}

void TavPaintDrawable::updateDrawOperationWithSecondBrush(bool secondBrush)
{
    // The operation class depends on the settings and on whether the device can read the
    // framebuffer. The slots take the brush flag too, so main and second brush have their own
    // cached operation.
    const auto operationClass =
        settings().drawOperationClassWithSecondBrush(secondBrush, TavGPUContext::deviceSupportsFramebufferReads());
    setDrawOperation(m_drawSlots.updateDrawOperationWithSecondBrush(operationClass, secondBrush));
}

void TavPaintDrawable::updateFromToolPropertiesWithSecondBrush(bool secondBrush)
{
    const TavPaintDrawableSettings s = settings();
    const auto& draw = drawOperation();
    // Null when the settings need no finalize pass; finalizeNode() would throw in that case.
    const auto finalize = s.hasFinalizeNode() ? finalizeNode()->operation() : nullptr;
    if (s.paintWet > 0) {
        if (finalize) {
            finalize->setParameterForName(true, QStringLiteral("wet"));
            finalize->setAuxStorage2(wetCurve()->storage());
        }
    } else if (finalize) {
        // The finalize operation outlives a batch, so wetness must be switched off and its curve
        // detached explicitly.
        finalize->setParameterForName(false, QStringLiteral("wet"));
        finalize->setAuxStorage2(nullptr);
    }
    updateSecondTip(finalize);

    pattern().applyToDrawOperation(*draw);
    if (finalize) pattern().applyToStrokeOperation(*finalize, patternEmboss());

    // With emboss 0.2, for example, the draw operation applies the colour and finalize gets 0.
    // With all three off, finalize gets 1 and the dabs stay plain coverage, unless there is no
    // finalize pass and the draw operation has to colour them.
    const bool colorPerDab = s.paintColorsDynamics || s.blendEachStamp || s.emboss > 0;
    draw->setBlendMode(int(s.paintBlendMode));
    draw->setApplyInputColor(colorPerDab || !finalize);
    if (finalize) {
        finalize->setParameterForName(colorPerDab ? 0 : 1, QStringLiteral("applyInputColor"));
        finalize->setParameterForName(m_auxEmboss, QStringLiteral("emboss"));
    }
    draw->setBlendEachStamp(s.blendEachStamp);
    TavStrokeDrawable::updateFromToolPropertiesWithSecondBrush(secondBrush);
}

void TavPaintDrawable::updateSecondTip(const std::shared_ptr<TavOperation2>& finalize)
{
    const auto& draw = drawOperation();
    // A dual brush has a coverage of its own that the finalize pass combines, so the draw
    // operation must not apply a second tip as well.
    if (paintDualBrush()) {
        if (finalize) finalize->setParameterForName(auxStampBlending(), QStringLiteral("blending"));
        draw->setAuxMode(kAuxModeNone);
    } else {
        updateSecondTipOfDrawOperation();
    }
}

void TavPaintDrawable::updatePatternDataInMergeNode()
{
    if (hasFinalizeNode()) pattern().applyToStrokeOperation(*finalizeNode()->operation(), patternEmboss());
}

void TavPaintDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke,
                                                                         const std::shared_ptr<TavNode3>& finalizeNode, bool secondBrush)
{
    // The base transfer comes first; the offset is then added to the draw operation and, if
    // present, to the finalize operation.
    TavStrokeDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(stroke, finalizeNode, secondBrush);
    if (!pattern().enabled) return;
    pattern().applyOffset(randomizedPatternOffsetForStroke(stroke), *drawOperation(),
                          finalizeNode ? finalizeNode->operation().get() : nullptr, secondBrush);
}

TavPoint TavPaintDrawable::randomizedPatternOffsetForStroke(const TavPaintStroke& stroke) const
{
    return settings().randomizedPatternOffsetForStroke(stroke.patternOffset());
}
