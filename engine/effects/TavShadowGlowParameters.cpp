/*
 * Keeps in one place what the shadow and glow effects have in common: adding their parameters,
 * choosing the content operation and sending it its values. The effects pass in a maker function
 * for the parameters and their own properties, and nothing is stored here between calls. Shadows
 * always go through the blur; glows use either the blur or the distance operation, and both paths
 * end with the operation's parameters set by name.
 */
#include "engine/effects/TavShadowGlowParameters.h"

#include "engine/effects/TavEffectParameterKinds.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavDistanceOperation.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/layers/TavEffect.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavPropertyDisplay.h"
#include "engine/values/TavColorPresetItem.h"

#include <cmath>
#include <numbers>

namespace shadowglow {

namespace {
const QString kRadius = QStringLiteral("radius");
const QString kHardness = QStringLiteral("hardness");
const QString kAngle = QStringLiteral("angle");
const QString kDistance = QStringLiteral("distance");
const QString kType = QStringLiteral("type");
constexpr int kDistanceTechnique = 1;
// Where the distance band is measured from: the covered pixels, or the uncovered ones.
constexpr int kBandOutside = 1;
constexpr int kBandInside = 2;

void addRadiusAndHardness(const ParameterMaker& add, float radius)
{
    effectparameter::showInPixels(*add(kRadius, "Radius", 1, 200, radius, 1));
    effectparameter::showAsPercent(*add(kHardness, "Hardness", 0, 1, 0, 100));
}

// Shared by shadows and blurred glows. They differ only in the offset, which is zero for a glow,
// and in whether the coverage is inverted.
void sendBlur(TavOperation2& blur, const TavProperties& values, TavPoint sourceOffset, bool invertAlpha)
{
    blur.setParameterForName(values.integerForKey(kRadius), kRadius);
    blur.setParameterForName(values.floatForKey(kHardness), kHardness);
    blur.setParameterForName(invertAlpha ? 1 : 0, QStringLiteral("invertAlpha"));
    blur.setParameterForName(QVariant::fromValue(sourceOffset), QStringLiteral("sourceOffset"));
}
}  // namespace

void addShadowParameters(const ParameterMaker& add, float radius)
{
    constexpr float pi = std::numbers::pi_v<float>;
    addRadiusAndHardness(add, radius);
    propertydisplay::showAsDegrees(*add(kAngle, "Angle", -pi, pi, pi / 2, 57.29578f));
    effectparameter::showInPixels(*add(kDistance, "Distance", 0, 1000, 5, 1));
}

void addGlowParameters(const ParameterMaker& add)
{
    addRadiusAndHardness(add, 10);
    // Starts at 2, the blur; 1 is the distance technique.
    const auto type = add(kType, "Type", 1, 2, 2, 1);
    type->setIncrementStep(0.01f);
    type->setDataObj(TavOptionLists::containerWithName(QStringLiteral("effectAlgorithmsPresetContainer")));
}

void startAtHalfOpacity(TavEffect& effect, std::shared_ptr<TavColorPresetItem> (*colour)())
{
    effect.setColorItem(colour());
    effect.setDefaultItemForSlot(colour(), TavEffect::Slot::Color);
    // The "opacity" property has to exist already, so the effects call TavEffect::buildProperties
    // before this function.
    effect.properties()->propertyForKey(QStringLiteral("opacity"))->setDefaultValue(0.5f);
}

TavPoint shadowSourceOffset(float angle, int distance)
{
    const double a = angle;
    // The offset says where each pixel reads the coverage, so it points against the shadow. At
    // angle 0 and distance 5 it is (-5, 0): a pixel reads 5 to its left, and the shadow appears 5
    // to the right.
    return TavPoint(-distance * std::cos(a), -distance * std::sin(a));
}

void sendShadowBlur(TavOperation2& blur, const TavProperties& values, bool invertAlpha)
{
    sendBlur(blur, values, shadowSourceOffset(values.floatForKey(kAngle), values.integerForKey(kDistance)), invertAlpha);
}

void resizeShadow(TavProperties& values, TavPoint scale)
{
    // Radius and distance are lengths and take the same factor, so the shadow keeps its
    // proportions: a resize by (3, 2) takes 15 and 5 to 30 and 10. The hardness and the angle are
    // left alone.
    for (const QString& key : {kRadius, kDistance}) effectparameter::scaleBySmallerFactor(values, key, scale);
}

void turnShadow(TavProperties& values, const QTransform& transform)
{
    values.setFloatForKey(effectparameter::angleUnderTransform(values.floatForKey(kAngle), transform), kAngle);
}

std::shared_ptr<TavOperation2> newGlowContentOperation(const TavProperties& values)
{
    // Anything other than the distance technique gets the blur.
    if (values.integerForKey(kType) == kDistanceTechnique) return TavOperation2::createOperation<TavDistanceOperation>();
    return TavOperation2::createOperation<TavGaussianBlurOperation>();
}

void sendGlowContent(TavOperation2& content, const TavProperties& values, bool inner)
{
    // The operation in place decides: "type" may have changed without the operations made again yet.
    if (!dynamic_cast<TavDistanceOperation*>(&content)) {
        sendBlur(content, values, TavPoint(0, 0), inner);
        return;
    }
    content.setParameterForName(values.integerForKey(kRadius), kRadius);
    content.setParameterForName(values.floatForKey(kHardness), kHardness);
    // The distance operation is told which side to measure from, where the blur gets inverted
    // coverage for the same purpose.
    content.setParameterForName(inner ? kBandInside : kBandOutside, QStringLiteral("position"));
    // The band leaves here uninverted; the inner glow makes the complement in its finalize pass,
    // and inverting here as well would cancel that out.
    content.setParameterForName(0, QStringLiteral("invertOutput"));
}

}  // namespace shadowglow
