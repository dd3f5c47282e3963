#include "engine/drawables/TavPaintDrawable.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/layers/TavLoadContentMerger.h"

namespace {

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
