/*
 * Fills the layer's shape with one opaque colour in a single finalize pass. The operation put in
 * place by updateOperations is the one updateOperationsParameters later feeds, so the first has to
 * run before the second has an effect.
 */
#include "engine/effects/TavColorOverlayEffect.h"

#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavEffects.h"
#include "engine/values/TavColorPresetItem.h"

TAV_REGISTER_EFFECT_CLASS(TavColorOverlayEffect, "colorOverlay", true)

namespace {
// The finalize mode that paints the colour, opaque, over every pixel.
constexpr int kSolidColorMode = 2;
}  // namespace

void TavColorOverlayEffect::buildProperties()
{
    TavEffect::buildProperties();
    setColorItem(TavColorPresetItem::whiteColor());
    setDefaultItemForSlot(TavColorPresetItem::whiteColor(), Slot::Color);
}

void TavColorOverlayEffect::updateOperations()
{
    finalizeNode()->setOperation(TavOperation2::createOperation<TavEffectInnerFinalizeOperation>());
}

void TavColorOverlayEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    // The parameter "reversed" carries a mode number here, not a yes or no. While the node has no
    // operation, nothing is sent.
    if (const auto& finalize = finalizeNode()->operation()) finalize->setParameterForName(kSolidColorMode, QStringLiteral("reversed"));
}
