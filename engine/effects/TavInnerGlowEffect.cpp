/*
 * Builds a glow band inside the layer in the content node and paints it in the finalize node. Two
 * choices are made in different places: "type" picks the class of the content operation in
 * updateOperations, while "position" is only a mode sent with the parameters.
 */
#include "engine/effects/TavInnerGlowEffect.h"

#include "engine/effects/TavEffectParameterKinds.h"
#include "engine/effects/TavShadowGlowParameters.h"
#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavEffects.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavColorPresetItem.h"

TAV_REGISTER_EFFECT_CLASS(TavInnerGlowEffect, "innerGlow", true)

namespace {
const QString kGlowPosition = QStringLiteral("position");
constexpr int kEdgePosition = 1;
// The finalize modes that paint the colour at the band's alpha (along the edge) or at its
// complement (filling the centre).
constexpr int kBandMode = 0;
constexpr int kBandComplementMode = 1;
}  // namespace

void TavInnerGlowEffect::buildProperties()
{
    TavEffect::buildProperties();
    shadowglow::addGlowParameters([this](auto&&... parameter) { return addParameter(parameter...); });
    const auto position = addParameter(kGlowPosition, "Position", 1, 2, kEdgePosition, 1);
    position->setIncrementStep(0.01f);
    position->setDataObj(TavOptionLists::containerWithName(QStringLiteral("glowPositionsContainer")));
    shadowglow::startAtHalfOpacity(*this, &TavColorPresetItem::whiteColor);
}

void TavInnerGlowEffect::updateOperations()
{
    // "type" is read at this moment, so changing it has no effect on the band's technique until
    // this method runs again.
    contentNode()->setOperation(shadowglow::newGlowContentOperation(*properties()));
    finalizeNode()->setOperation(TavOperation2::createOperation<TavEffectInnerFinalizeOperation>());
}

void TavInnerGlowEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    const auto& values = *properties();
    // True asks for the inner band: the blur then works on the inverted coverage, and the distance
    // operation gets the inside position.
    if (const auto& band = contentNode()->operation()) shadowglow::sendGlowContent(*band, values, true);
    // Both positions share the same band. Position 1 (edge) sends mode 0, which paints it as it
    // is; position 2 sends mode 1, which paints its complement, so the colour is strongest where
    // the band is weakest.
    if (const auto& finalize = finalizeNode()->operation())
        finalize->setParameterForName(values.integerForKey(kGlowPosition) == kEdgePosition ? kBandMode : kBandComplementMode,
                                      QStringLiteral("reversed"));
}

void TavInnerGlowEffect::resizeWithScale(TavPoint scale)
{
    effectparameter::scaleBySmallerFactor(*properties(), QStringLiteral("radius"), scale);
}
