/*
 * Registers the lighting filter, gives its lights their property rows and feeds the stored values
 * to the lighting operation. Light points are kept as fractions of the document size, one value
 * per axis, and are turned into document pixels when the operation or the handles need them. The
 * shorter document side has to be measured before the light rows are added, since the default size
 * points derive from it. Changes to the active light, its type or its switch, and a reset, rebuild
 * the handles; cleanup removes them.
 */
#include "engine/filters/render/TavLightingFilter.h"

#include "engine/gpu/TavNode3.h"
#include "engine/filters/render/TavLightingOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <algorithm>
#include <numbers>

namespace {
// The initializer does the registering during static initialization, so the constant matters for
// its side effect and not for its value.
const bool tavLightingFilterRegistered = registerFilterKind<TavLightingFilter>();

using Light = TavLightingOperation;
// Measured in fractions of the image, so a light point may lie far outside the picture on either
// side.
constexpr float kLightPointReach = 10000;

// A light's percentage: factor 100, unit %.
void addPercentOf(TavProperties& properties, const QString& key, float minimum, float maximum, float defaultValue)
{
    // Limits and default are stored values, before the factor: an intensity of 1 reads as 100 %,
    // and its range 0 to 5 as 0 to 500 %.
    const auto property = properties.addRangedPropertyWithKey(key, key, minimum, maximum, defaultValue, 100);
    property->setDefaultUnit(TavUnitPercent);
    property->setDisplayUnit(TavUnitPercent);
}
}  // namespace

TavSize TavLightingFilter::documentSize() const
{
    const auto document = image();
    return document ? document->size() : TavSize();
}

TavPoint TavLightingFilter::imagePointToLightPoint(TavPoint point) const
{
    const TavSize size = documentSize();
    // Written as a negated test so that a zero, negative or NaN side falls back to the middle
    // instead of being divided by.
    if (!(size.width > 0 && size.height > 0)) return TavPoint(0.5, 0.5);
    return TavPoint(float(point.x / size.width), float(point.y / size.height));
}

TavPoint TavLightingFilter::pointInDocumentSpaceForKey(const QString& key) const
{
    const TavSize size = documentSize();
    return {size.width * properties()->floatForKey(key + QLatin1Char('X')), size.height * properties()->floatForKey(key + QLatin1Char('Y'))};
}

void TavLightingFilter::movePointInDocumentSpaceForKey(TavPoint point, const QString& key)
{
    // Both fractions are worked out before the first write. They are not clamped here, so a point
    // outside the image gives a value below 0 or above 1.
    const TavPoint fraction = imagePointToLightPoint(point);
    properties()->setFloatForKey(float(fraction.x), key + QLatin1Char('X'));
    properties()->setFloatForKey(float(fraction.y), key + QLatin1Char('Y'));
}

// Light numbers start at 1 and go into the property keys, so a stored 0 is read as light 1 and a
// number that is too large as the last light.
int TavLightingFilter::activeLight() const { return std::clamp(properties()->integerForKey(Light::kActive), 1, Light::kLights); }

int TavLightingFilter::activeLightType() const { return properties()->integerForKey(Light::typeKeyForLightIndex(activeLight())); }

void TavLightingFilter::addLightPointProperty(const QString& key, TavPoint defaultValue)
{
    for (const auto& [axis, value] : {std::pair{QLatin1Char('X'), defaultValue.x}, std::pair{QLatin1Char('Y'), defaultValue.y}}) {
        const QString coordinate = key + axis;
        const auto property = properties()->addRangedPropertyWithKey(coordinate, coordinate, -kLightPointReach, kLightPointReach, float(value), 1);
        property->setIncrementStep(1);
        property->setDefaultUnit(TavUnitPercent);
        property->setDisplayUnit(TavUnitPercent);
        property->setPxUnitDecimalPlaces(5);
    }
}

void TavLightingFilter::prepareProperties()
{
    const TavSize size = documentSize();
    // Fractions of a pixel are cut off. addPropertiesAfterRows() reads this value, so it has to be
    // set first.
    m_imageMinWidthHeight = int32_t(std::min(size.width, size.height));
}

void TavLightingFilter::addPropertiesAfterRows()
{
    const TavSize size = documentSize();
    TavProperties& p = *properties();
    const float m = float(m_imageMinWidthHeight);
    // The first size point sits a quarter of the shorter side left of the centre, the second half
    // as far above it. In an 800 by 600 image they are (250, 300) and (400, 225), stored as
    // (0.3125, 0.5) and (0.5, 0.375). That already fits a spot light: the axes are at right angles
    // and the angle is 0.
    const TavPoint size1 = imagePointToLightPoint({size.width / 2 - m / 4, size.height / 2});
    const TavPoint size2 = imagePointToLightPoint({size.width / 2, size.height / 2 - m / 8});
    for (int i = 1; i <= Light::kLights; ++i) {
        addLightPointProperty(Light::centerKeyForLightIndex(i), TavPoint(0.5, 0.5));
        const QString type = Light::typeKeyForLightIndex(i);
        p.addRangedPropertyWithKey(type, type, 1, 3, 1, 1)->setDataObj(TavOptionLists::containerWithName(QStringLiteral("lightTypesContainer")));
        addPercentOf(p, Light::hotspotKeyForLightIndex(i), 1, 10, 4);
        // Light 1 alone starts switched on.
        p.addRangedPropertyWithKey(Light::enabledKeyForLightIndex(i), Light::enabledKeyForLightIndex(i), 0, 1, i == 1 ? 1 : 0, 1);
        addPercentOf(p, Light::intensityKeyForLightIndex(i), 0, 5, 1);
        const QString angleKey = Light::angleKeyForLightIndex(i);
        constexpr float halfTurn = std::numbers::pi_v<float>;
        // The angle is stored in radians from -π to π, the range std::atan2 returns when a spot is
        // dragged; the factor turns it into degrees.
        const auto angle = p.addRangedPropertyWithKey(angleKey, angleKey, -halfTurn, halfTurn, 0, 57.2957802f);
        // One degree in radians.
        angle->setIncrementStep(0.0174532924f);
        angle->setPxUnitDecimalPlaces(2);
        angle->setUnitProcessor(TavUnitProcessor::createWithType(0));
        angle->setDefaultUnit(TavUnitDegrees);
        angle->setDisplayUnit(TavUnitDegrees);
        addLightPointProperty(Light::size1KeyForLightIndex(i), size1);
        addLightPointProperty(Light::size2KeyForLightIndex(i), size2);
    }
}

void TavLightingFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    // The base class has already run by now; without an operation there is nothing more to fill.
    if (!operation) return;
    const TavProperties& p = *properties();
    // Takes the key first, while setParameterForName takes the value first.
    const auto set = [&](const QString& key, const QVariant& value) { operation->setParameterForName(value, key); };
    set(QLatin1String(Light::kAmbientColor), QVariant::fromValue(TavLayerFilters::colorOfItem(color())));
    // Goes through all the lights, not just the active one, because the handles follow one light
    // but the operation is given every light's values.
    for (int i = 1; i <= Light::kLights; ++i) {
        set(Light::enabledKeyForLightIndex(i), p.boolForKey(Light::enabledKeyForLightIndex(i)));
        set(Light::typeKeyForLightIndex(i), p.integerForKey(Light::typeKeyForLightIndex(i)));
        // The points leave here in document pixels, no longer as fractions.
        for (const QString& point : {Light::centerKeyForLightIndex(i), Light::size1KeyForLightIndex(i), Light::size2KeyForLightIndex(i)})
            set(point, QVariant::fromValue(pointInDocumentSpaceForKey(point)));
        for (const QString& key : {Light::angleKeyForLightIndex(i), Light::intensityKeyForLightIndex(i), Light::hotspotKeyForLightIndex(i)})
            set(key, p.floatForKey(key));
    }
    // Colour slot i belongs to light i.
    for (int i = 1; i <= Light::kLights; ++i) set(Light::colorKeyForLightIndex(i), QVariant::fromValue(TavLayerFilters::colorOfItem(colorInSlot(i))));
    writeDocumentSize(*operation);
}

void TavLightingFilter::propertyChanged(const QString& key)
{
    const int active = activeLight();
    // Point and angle keys are left out on purpose of this test: a drag writes them, and a rebuild
    // would remove the very handle being dragged.
    if (key == Light::kActive || key == Light::typeKeyForLightIndex(active) || key == Light::enabledKeyForLightIndex(active))
        updateHelpersVisibilityAndPositions();
    TavFilterable::propertyChanged(key);
}

void TavLightingFilter::didResetFilter()
{
    // The base class goes first, so the handles are rebuilt after its part of the reset.
    TavFilterable::didResetFilter();
    updateHelpersVisibilityAndPositions();
}

void TavLightingFilter::cleanup()
{
    removeAllHelpers();
    TavFilterable::cleanup();
}
