#include "engine/drawables/TavPaintDrawable.h"

#include "engine/dabs/TavCurve.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavLoadContentMerger.h"

namespace {

constexpr int kNearestFiltering = 0x2600;

const bool registered = TavDrawable3::registerClass(QStringLiteral("TavPaintDrawable"), &TavPaintDrawable::newPaintDrawable);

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
    if (finalize) {
        const bool wet = s.paintWet > 0 && wetCurve();
        finalize->setParameterForName(wet, QStringLiteral("wet"));
        finalize->setAuxStorage2(wet ? wetCurve()->storage() : nullptr);
        finalize->setAuxStorage(nullptr);
        finalize->setAuxFiltering(kNearestFiltering);
        finalize->setParameterForName(0, QStringLiteral("patternWidth"));
    }
    draw->setAuxMode(1);
    draw->setAuxStorage(nullptr);
    draw->setAuxFiltering(kNearestFiltering);
    draw->setPatternWidth(0);

    const bool colorPerDab = s.paintColorsDynamics || s.blendEachStamp || s.emboss > 0;
    draw->setBlendMode(int(s.paintBlendMode));
    draw->setApplyInputColor(colorPerDab || !finalize);
    if (finalize) {
        finalize->setParameterForName(colorPerDab ? 0 : 1, QStringLiteral("applyInputColor"));
    }
    draw->setBlendEachStamp(s.blendEachStamp);
    TavStrokeDrawable::updateFromToolPropertiesWithSecondBrush(secondBrush);
}
