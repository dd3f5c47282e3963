#include "engine/effects/TavBevelEmbossEffect.h"

#include "engine/layers/TavEffects.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperty.h"

TAV_REGISTER_EFFECT_CLASS(TavBevelEmbossEffect, "bevelEmboss", false)

void TavBevelEmbossEffect::buildProperties()
{
    TavEffect::buildProperties();
    const auto position = addParameter(QStringLiteral("position"), "Position", 1, 3, 2, 1);
    position->setDataObj(TavOptionLists::containerWithName(QStringLiteral("bevelPositionsContainer")));
}
