/*
 * Casts a shadow in two passes: the content node blurs the layer's coverage and the finalize node
 * paints the result. The numbers live in the effect's properties, and the shadowglow functions
 * add, send, resize and turn them, so this class only picks the operations and the starting
 * values.
 */
#include "engine/effects/TavDropShadowEffect.h"

#include "engine/effects/TavShadowGlowParameters.h"
#include "engine/gpu/TavEffectOuterFinalizeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/layers/TavEffects.h"
#include "engine/values/TavColorPresetItem.h"

TAV_REGISTER_EFFECT_CLASS(TavDropShadowEffect, "dropShadow", true)

void TavDropShadowEffect::buildProperties()
{
    TavEffect::buildProperties();
    shadowglow::addShadowParameters([this](auto&&... parameter) { return addParameter(parameter...); }, 15);
    shadowglow::startAtHalfOpacity(*this, &TavColorPresetItem::blackColor);
}

void TavDropShadowEffect::updateOperations()
{
    contentNode()->setOperation(TavOperation2::createOperation<TavGaussianBlurOperation>());
    finalizeNode()->setOperation(TavOperation2::createOperation<TavEffectOuterFinalizeOperation>());
}

void TavDropShadowEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    // With false the layer's own coverage is blurred. The inner shadow makes the same call with
    // true, which blurs what lies outside the layer.
    if (const auto& blur = contentNode()->operation()) shadowglow::sendShadowBlur(*blur, *properties(), false);
}

void TavDropShadowEffect::resizeWithScale(TavPoint scale)
{
    shadowglow::resizeShadow(*properties(), scale);
}

void TavDropShadowEffect::transformWithAffineTransform(const QTransform& transform)
{
    shadowglow::turnShadow(*properties(), transform);
}
