/*
 * Surrounds the layer with a band of colour, made by the content node and painted by the finalize
 * node. The band's technique is fixed when updateOperations runs; later parameter updates adapt to
 * whichever operation is in place.
 */
#include "engine/effects/TavOuterGlowEffect.h"

#include "engine/effects/TavEffectParameterKinds.h"
#include "engine/effects/TavShadowGlowParameters.h"
#include "engine/gpu/TavEffectOuterFinalizeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavEffects.h"
#include "engine/values/TavColorPresetItem.h"

TAV_REGISTER_EFFECT_CLASS(TavOuterGlowEffect, "outerGlow", true)

void TavOuterGlowEffect::buildProperties()
{
    TavEffect::buildProperties();
    shadowglow::addGlowParameters([this](auto&&... parameter) { return addParameter(parameter...); });
    shadowglow::startAtHalfOpacity(*this, &TavColorPresetItem::whiteColor);
}

void TavOuterGlowEffect::updateOperations()
{
    contentNode()->setOperation(shadowglow::newGlowContentOperation(*properties()));
    finalizeNode()->setOperation(TavOperation2::createOperation<TavEffectOuterFinalizeOperation>());
}

void TavOuterGlowEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    // False asks for the outer band, measured or blurred from the layer's own coverage.
    if (const auto& band = contentNode()->operation()) shadowglow::sendGlowContent(*band, *properties(), false);
}

void TavOuterGlowEffect::resizeWithScale(TavPoint scale)
{
    // Only the radius is a length; "hardness" is a fraction and stays as it is.
    effectparameter::scaleBySmallerFactor(*properties(), QStringLiteral("radius"), scale);
}
