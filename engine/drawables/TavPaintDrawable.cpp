#include "engine/drawables/TavPaintDrawable.h"

#include "engine/brushes/TavPaintStroke.h"
#include "engine/dabs/TavCurve.h"
#include "engine/drawables/TavDrawableDabModes.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/storage/TavStorage2.h"
#include "util/TavValueAdditions.h"

namespace {

using namespace TavDrawableDabModes;

constexpr int kPatternFilteringOff = 1;

const bool tavPaintDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavPaintDrawable"), &TavPaintDrawable::newPaintDrawable);

}  // namespace

std::shared_ptr<TavDrawable3> TavPaintDrawable::newPaintDrawable()
{
    return std::shared_ptr<TavPaintDrawable>(new TavPaintDrawable());
}

TavPaintDrawableSettings TavPaintDrawable::settings() const
{
    TavPaintDrawableSettings s = m_settings;
    s.paintDualBrush = paintDualBrush();
    s.paintDualBrushTexture = paintDualBrushTexture();
    s.paintDualBrushEachStamp = paintDualBrushEachStamp();
    s.paintWet = paintWet();
    s.emboss = emboss();
    s.patternOffsetRandomness = patternOffsetRandomness();
    return s;
}

bool TavPaintDrawable::paintBlack() const
{
    const auto layer = merger();
    return layer && m_settings.paintBlack(layer->isMask(), layer->isMaskOverMask());
}

int TavPaintDrawable::patternFilteringMode() const
{
    return m_patternFiltering == kPatternFilteringOff ? kNearestFiltering : kLinearFiltering;
}

void TavPaintDrawable::updateOperationsParameters()
{
    updatePatternDataInMergeNode();
    TavStrokeDrawable::updateOperationsParameters();
}

void TavPaintDrawable::updateDrawOperationWithSecondBrush(bool secondBrush)
{
    const auto operationClass =
        settings().drawOperationClassWithSecondBrush(secondBrush, TavGPUContext::deviceSupportsFramebufferReads());
    setDrawOperation(m_drawSlots.updateDrawOperationWithSecondBrush(operationClass, secondBrush));
}

void TavPaintDrawable::updateFromToolPropertiesWithSecondBrush(bool secondBrush)
{
    const TavPaintDrawableSettings s = settings();
    const auto& draw = drawOperation();
    const auto finalize = s.hasFinalizeNode() ? finalizeNode()->operation() : nullptr;
    if (s.paintWet > 0) {
        if (finalize) {
            finalize->setParameterForName(true, QStringLiteral("wet"));
            finalize->setAuxStorage2(wetCurve()->storage());
        }
    } else if (finalize) {
        finalize->setParameterForName(false, QStringLiteral("wet"));
        finalize->setAuxStorage2(nullptr);
    }
    updateSecondTip(finalize);

    const bool patternPerDab = s.paintPatternEnabled && s.paintPatternEachStroke;
    if (s.paintPatternEnabled && !patternPerDab) updatePatternDataInMergeNode();
    updatePatternOfDrawOperation(patternPerDab);
    if (finalize && !(s.paintPatternEnabled && !patternPerDab)) {
        finalize->setAuxStorage(nullptr);
        finalize->setAuxFiltering(kNearestFiltering);
        finalize->setParameterForName(0, QStringLiteral("patternWidth"));
    }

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
    if (paintDualBrush()) {
        if (finalize) finalize->setParameterForName(auxStampBlending(), QStringLiteral("blending"));
        draw->setAuxMode(kAuxModeNone);
    } else {
        updateSecondTipOfDrawOperation();
    }
}

void TavPaintDrawable::updatePatternOfDrawOperation(bool patternPerDab)
{
    const auto& draw = drawOperation();
    if (!patternPerDab || !m_patternStorage) {
        draw->setAuxStorage(nullptr);
        draw->setAuxFiltering(kNearestFiltering);
        draw->setPatternWidth(0);
        return;
    }
    draw->setAuxStorage(m_patternStorage);
    draw->setAuxFiltering(patternFilteringMode());
    draw->setPatternWidth(int(m_patternStorage->size().width));
    draw->setPatternHeight(int(m_patternStorage->size().height));
    draw->setPatternScale(m_patternScale / m_patternStorage->mipmapScale());
    draw->setPatternAngle(m_patternAngle);
    draw->setPatternBrightness(m_patternBrightness);
    draw->setPatternContrast(m_patternContrast);
    draw->setPatternOpacity(m_patternOpacity);
    draw->setPatternInvert(m_patternInvert);
    draw->setPatternBlending(m_patternBlending);
}

void TavPaintDrawable::updatePatternDataInMergeNode()
{
    if (!hasFinalizeNode()) return;
    const auto finalize = finalizeNode()->operation();
    const bool perStroke = m_settings.paintPatternEnabled && !m_settings.paintPatternEachStroke;
    if (!perStroke || !m_patternStorage) {
        finalize->setAuxStorage(nullptr);
        finalize->setAuxFiltering(kNearestFiltering);
        finalize->setParameterForName(0, QStringLiteral("patternWidth"));
        return;
    }
    finalize->setAuxStorage(m_patternStorage);
    finalize->setAuxFiltering(patternFilteringMode());
    finalize->setParameterForName(m_patternStorage->size().width, QStringLiteral("patternWidth"));
    finalize->setParameterForName(m_patternStorage->size().height, QStringLiteral("patternHeight"));
    finalize->setParameterForName(m_patternScale / m_patternStorage->mipmapScale(), QStringLiteral("patternScale"));
    finalize->setParameterForName(m_patternAngle, QStringLiteral("patternAngle"));
    finalize->setParameterForName(m_patternBrightness, QStringLiteral("patternBrightness"));
    finalize->setParameterForName(m_patternContrast, QStringLiteral("patternContrast"));
    finalize->setParameterForName(m_patternOpacity, QStringLiteral("patternOpacity"));
    finalize->setParameterForName(int(m_patternInvert), QStringLiteral("patternInvert"));
    finalize->setParameterForName(m_patternBlending, QStringLiteral("patternBlending"));
    finalize->setParameterForName(patternEmboss(), QStringLiteral("patternEmboss"));
}

void TavPaintDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke,
                                                                         const std::shared_ptr<TavNode3>& finalizeNode, bool secondBrush)
{
    TavStrokeDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(stroke, finalizeNode, secondBrush);
    if (!m_settings.paintPatternEnabled) return;
    const TavPoint offset = randomizedPatternOffsetForStroke(stroke);
    if (m_settings.paintPatternEachStroke) {
        drawOperation()->setPatternOffset(offset);
    } else if (!secondBrush && finalizeNode && finalizeNode->operation()) {
        finalizeNode->operation()->setParameterForName(tavbezier::valueWithCGPoint(offset), QStringLiteral("patternOffset"));
    }
}

TavPoint TavPaintDrawable::randomizedPatternOffsetForStroke(const TavPaintStroke& stroke) const
{
    return settings().randomizedPatternOffsetForStroke(stroke.patternOffset());
}
