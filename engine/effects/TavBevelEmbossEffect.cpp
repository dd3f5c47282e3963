/*
 * Keeps the bevel's settings in the effect's property set and hands them to two GPU operations,
 * one that shades and one that colours. The properties are declared first, with their ranges and
 * defaults; the operations are then created on the content and finalize nodes, and a separate step
 * copies the current values into them. Resizing and transforming the layer change only the stored
 * properties, so the shading operation sees the result when the parameters are next copied.
 */
#include "engine/effects/TavBevelEmbossEffect.h"

#include "engine/effects/TavEffectParameterKinds.h"
#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavDistanceAngleOperation.h"
#include "engine/layers/TavEffects.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavPropertyDisplay.h"
#include "engine/values/TavColorPresetItem.h"

#include <numbers>

TAV_REGISTER_EFFECT_CLASS(TavBevelEmbossEffect, "bevelEmboss", true)

namespace {
// The finalize mode that paints shadow amounts in the second colour and highlights in the first.
constexpr int kBevelMode = 4;
// These three keys are named because the resize and transform code uses them again; the other keys
// are repeated as literals and must match in both places.
const QString kBevelAngle = QStringLiteral("angle");
const QString kBevelRadius = QStringLiteral("radius");
const QString kBevelBlurRadius = QStringLiteral("blurRadius");
}  // namespace

void TavBevelEmbossEffect::buildProperties()
{
    TavEffect::buildProperties();
    constexpr float pi = std::numbers::pi_v<float>;
    // Angles are stored in radians and shown in degrees: the default 0.5235988 times 57.29578
    // gives 30.
    propertydisplay::showAsDegrees(*addParameter(kBevelAngle, "Angle", -pi, pi, 0.5235988f, 57.29578f));
    effectparameter::showInPixels(*addParameter(kBevelRadius, "Radius", 1, 100, 3, 1));
    addParameter(QStringLiteral("contrast"), "Contrast", 0, 5, 0, 100)->setIncrementStep(0.01f);
    effectparameter::showInPixels(*addParameter(kBevelBlurRadius, "Blur Radius", 0, 30, 3, 1));
    effectparameter::showAsPercent(*addParameter(QStringLiteral("offset"), "Offset", -1, 1, 0, 100));
    addParameter(QStringLiteral("hardEdges"), "Hard Edges", 0, 1, 0, 1)->setIncrementStep(0.01f);
    const auto position = addParameter(QStringLiteral("position"), "Position", 1, 2, 2, 1);
    position->setIncrementStep(0.01f);
    position->setDataObj(TavOptionLists::containerWithName(QStringLiteral("bevelPositionsContainer")));
    effectparameter::showAsPercent(*addParameter(QStringLiteral("shadowsOpacity"), "Shadows Opacity", 0, 1, 1, 100));
    effectparameter::showAsPercent(*addParameter(QStringLiteral("highlightsOpacity"), "Highlights Opacity", 0, 1, 1, 100));
    // Each colour is set both as the current value and as its slot's default. The order matters:
    // the finalize mode takes highlights from the first colour and shadows from the second, so
    // swapping them would invert the relief.
    setColorItem(TavColorPresetItem::whiteColor());
    setDefaultItemForSlot(TavColorPresetItem::whiteColor(), Slot::Color);
    setColorItem2(TavColorPresetItem::blackColor());
    setDefaultItemForSlot(TavColorPresetItem::blackColor(), Slot::Color2);
}

void TavBevelEmbossEffect::updateOperations()
{
    contentNode()->setOperation(TavOperation2::createOperation<TavDistanceAngleOperation>());
    finalizeNode()->setOperation(TavOperation2::createOperation<TavEffectInnerFinalizeOperation>());
}

void TavBevelEmbossEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    const auto& values = *properties();
    // Without an operation on the node, the copy is skipped.
    if (const auto& shading = contentNode()->operation()) {
        // One string serves as both property key and kernel parameter name, so renaming either
        // side alone breaks the link.
        for (const char* key : {"angle", "offset", "contrast", "shadowsOpacity", "highlightsOpacity"})
            shading->setParameterForName(values.floatForKey(QLatin1String(key)), QLatin1String(key));
        for (const char* key : {"radius", "blurRadius", "position"})
            shading->setParameterForName(values.integerForKey(QLatin1String(key)), QLatin1String(key));
        // Declared with a 0 to 1 range, but the kernel receives exactly 0 or 1.
        shading->setParameterForName(values.boolForKey(QStringLiteral("hardEdges")) ? 1 : 0, QStringLiteral("hardEdges"));
    }
    // "reversed" carries a mode number here, not a yes/no flag.
    if (const auto& finalize = finalizeNode()->operation()) finalize->setParameterForName(kBevelMode, QStringLiteral("reversed"));
}

void TavBevelEmbossEffect::resizeWithScale(TavPoint scale)
{
    // Only the pixel lengths scale; angle, offset, contrast and opacities do not depend on the
    // layer's size.
    for (const QString& key : {kBevelRadius, kBevelBlurRadius}) effectparameter::scaleBySmallerFactor(*properties(), key, scale);
}

void TavBevelEmbossEffect::transformWithAffineTransform(const QTransform& transform)
{
    const auto& values = properties();
    values->setFloatForKey(effectparameter::angleUnderTransform(values->floatForKey(kBevelAngle), transform), kBevelAngle);
}
