/*
 * Registers the stroke effect and maps its two values onto a pair of GPU operations.
 * updateOperations installs the operations on the content and finalize nodes, and
 * updateOperationsParameters then fills them from the properties. The two steps meet only through
 * the nodes, so parameters can be sent again without rebuilding the operations.
 */
#include "engine/effects/TavStrokeEffect.h"

#include "engine/effects/TavEffectParameterKinds.h"
#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavDistanceOperation.h"
#include "engine/layers/TavEffects.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavColorPresetItem.h"

TAV_REGISTER_EFFECT_CLASS(TavStrokeEffect, "stroke", true)

namespace {
// The finalize mode that paints the colour at the larger of the band's and the layer's alphas.
constexpr int kStrokeMode = 3;
const QString kStrokeRadius = QStringLiteral("radius");
const QString kStrokePosition = QStringLiteral("position");
}  // namespace

void TavStrokeEffect::buildProperties()
{
    TavEffect::buildProperties();
    effectparameter::showInPixels(*addParameter(kStrokeRadius, "Radius", 1, 200, 2, 1));
    // A choice held as a number from 1 to 3; the attached option list supplies the entries to pick
    // from.
    const auto position = addParameter(kStrokePosition, "Position", 1, 3, 1, 1);
    position->setIncrementStep(0.01f);
    position->setDataObj(TavOptionLists::containerWithName(QStringLiteral("strokePositionsContainer")));
    setColorItem(TavColorPresetItem::blackColor());
    // The slot's default is set to the starting colour, so that a reset leads back to black.
    setDefaultItemForSlot(TavColorPresetItem::blackColor(), Slot::Color);
}

// Only installs the operations. They carry none of this effect's values until
// updateOperationsParameters has run.
void TavStrokeEffect::updateOperations()
{
    contentNode()->setOperation(TavOperation2::createOperation<TavDistanceOperation>());
    finalizeNode()->setOperation(TavOperation2::createOperation<TavEffectInnerFinalizeOperation>());
}

void TavStrokeEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    const auto& values = *properties();
    // A node without an operation is skipped, so a call made before updateOperations sends nothing
    // to it.
    if (const auto& band = contentNode()->operation()) {
        band->setParameterForName(values.integerForKey(kStrokeRadius), kStrokeRadius);
        // A stroke has no soft edge: only its last pixel fades by its overlap.
        band->setParameterForName(1.0f, QStringLiteral("hardness"));
        band->setParameterForName(values.integerForKey(kStrokePosition), kStrokePosition);
        band->setParameterForName(0, QStringLiteral("invertOutput"));
    }
    // "reversed" receives a mode number here, not a yes or no.
    if (const auto& finalize = finalizeNode()->operation()) finalize->setParameterForName(kStrokeMode, QStringLiteral("reversed"));
}

void TavStrokeEffect::resizeWithScale(TavPoint scale)
{
    // With a scale of (2, 0.5) the factor is 0.5, so a radius of 20 becomes 10.
    effectparameter::scaleBySmallerFactor(*properties(), kStrokeRadius, scale);
}
