/*
 * Holds the settings of several lights and turns them into parameters for one lighting operation.
 * Light positions are stored as fractions of the canvas and converted to document pixels on the
 * way to the kernel; imagePointToLightPoint and pointInDocumentSpaceForKey are the two directions
 * of that conversion. Per-light keys come from TavLightingOperation, so the filter and the kernel
 * share the same names, with lights numbered from 1. Changes to the active light, and a reset,
 * also refresh the on-canvas helpers.
 */
#include "engine/filters/TavLightingFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavLightingOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <algorithm>
#include <numbers>

namespace {
const bool tavLightingFilterRegistered = TavFilterable::registerFilterClass<TavLightingFilter>(TavLightingFilter::kClassName);

using Light = TavLightingOperation;
const QString kLightingAmbient = QStringLiteral("ambient"), kLightingEmboss = QStringLiteral("emboss"),
              kLightingEmbossSource = QStringLiteral("embossSource"), kLightingActive = QStringLiteral("active");
// Bound for light coordinates, which are fractions of the canvas side, so a light may lie far
// outside the picture.
constexpr float kLightPointReach = 10000;

// noiseproperty::addPercent returns nothing, so the new property is looked up by its key to let
// the caller configure it further, as the emboss setting does.
std::shared_ptr<TavProperty> addPercentOf(TavProperties& properties, const QString& key, const QString& title, float minimum, float maximum,
                                          float defaultValue)
{
    noiseproperty::addPercent(properties, key, title, minimum, maximum, defaultValue);
    return properties.propertyForKey(key);
}

// Stores a choice as a whole number from 1 to maximum, starting at 1; the named list is attached
// to the property as its data object.
void addOptionList(TavProperties& properties, const QString& key, const QString& title, float maximum, const char* list)
{
    const auto property = properties.addRangedPropertyWithKey(key, title, 1, maximum, 1, 1);
    property->setIncrementStep(1);
    property->setDataObj(TavOptionLists::containerWithName(QLatin1String(list)));
}
}  // namespace

TavMerger::Ptr TavLightingFilter::newEmpty() { return Ptr(new TavLightingFilter); }

void TavLightingFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavLightingOperation>));
}

TavSize TavLightingFilter::documentSize() const
{
    const auto document = image();
    return document ? document->size() : TavSize();
}

// Turns document pixels into fractions of the canvas: on a 400 by 200 canvas, (100, 50) becomes
// (0.25, 0.25). If either side is not positive it returns the centre, which avoids a division by
// zero.
TavPoint TavLightingFilter::imagePointToLightPoint(TavPoint point) const
{
    const TavSize size = documentSize();
    if (!(size.width > 0 && size.height > 0)) return TavPoint(0.5, 0.5);
    return TavPoint(float(point.x / size.width), float(point.y / size.height));
}

// The inverse of imagePointToLightPoint: reads the pair stored under key plus "X" and key plus "Y"
// and scales it by the canvas, so (0.25, 0.25) on 400 by 200 gives (100, 50).
TavPoint TavLightingFilter::pointInDocumentSpaceForKey(const QString& key) const
{
    const TavSize size = documentSize();
    return {size.width * properties()->floatForKey(key + QLatin1Char('X')), size.height * properties()->floatForKey(key + QLatin1Char('Y'))};
}

// Stores the point as two separate property writes, X first and then Y. On an empty canvas the
// conversion yields (0.5, 0.5) whatever point is passed in.
void TavLightingFilter::movePointInDocumentSpaceForKey(TavPoint point, const QString& key)
{
    const TavPoint fraction = imagePointToLightPoint(point);
    properties()->setFloatForKey(float(fraction.x), key + QLatin1Char('X'));
    properties()->setFloatForKey(float(fraction.y), key + QLatin1Char('Y'));
}

// Clamped so that the result can be used to build a light's keys even if the stored number is out
// of range.
int TavLightingFilter::activeLight() const { return std::clamp(properties()->integerForKey(kLightingActive), 1, Light::kLights); }

int TavLightingFilter::activeLightType() const { return properties()->integerForKey(Light::typeKeyForLightIndex(activeLight())); }

// A point becomes two ranged properties, one per axis, whose names end in "X" and "Y".
// pointInDocumentSpaceForKey and movePointInDocumentSpaceForKey rely on the same suffixes.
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

void TavLightingFilter::buildProperties()
{
    const TavSize size = documentSize();
    m_imageMinWidthHeight = int32_t(std::min(size.width, size.height));
    TavFilterable::buildProperties();
    TavProperties& p = *properties();
    addPercentOf(p, kLightingAmbient, QStringLiteral("Ambient"), 0, 5, 0);
    addPercentOf(p, kLightingEmboss, QStringLiteral("Emboss"), -1, 1, 0)->setBiDirectional(true);
    addOptionList(p, kLightingEmbossSource, QStringLiteral("Emboss Source"), 2, "embossSourcesContainer");
    blurproperty::addEdgeMode(p);
    addOptionList(p, kLightingActive, QStringLiteral("Active Light"), Light::kLights, "numbersContainer");
    // The shorter canvas side sets the default handle distances, so they keep the same pixel
    // length whichever way the canvas is turned.
    const float m = float(m_imageMinWidthHeight);
    // On an 800 by 400 canvas m is 400, so size1 starts at pixel (300, 200), stored as (0.375,
    // 0.5), and size2 at (400, 150), stored as (0.5, 0.375). Every light gets the same starting
    // handles.
    const TavPoint size1 = imagePointToLightPoint({size.width / 2 - m / 4, size.height / 2});
    const TavPoint size2 = imagePointToLightPoint({size.width / 2, size.height / 2 - m / 8});
    for (int i = 1; i <= Light::kLights; ++i) {
        addLightPointProperty(Light::centerKeyForLightIndex(i), TavPoint(0.5, 0.5));
        const QString type = Light::typeKeyForLightIndex(i);
        p.addRangedPropertyWithKey(type, type, 1, 3, 1, 1)->setDataObj(TavOptionLists::containerWithName(QStringLiteral("lightTypesContainer")));
        // The stored hotspot runs from 1 to 10 and starts at 4, shown as 100 % to 1000 % with 400
        // % as the default.
        addPercentOf(p, Light::hotspotKeyForLightIndex(i), Light::hotspotKeyForLightIndex(i), 1, 10, 4);
        // Light 1 starts switched on and the others start off.
        noiseproperty::addSwitch(p, Light::enabledKeyForLightIndex(i), Light::enabledKeyForLightIndex(i), i == 1);
        addPercentOf(p, Light::intensityKeyForLightIndex(i), Light::intensityKeyForLightIndex(i), 0, 5, 1);
        const QString angleKey = Light::angleKeyForLightIndex(i);
        constexpr float halfTurn = std::numbers::pi_v<float>;
        // The angle is stored in radians and shown in degrees through the factor 180/π; the
        // increment below is π/180, one degree per step.
        const auto angle = p.addRangedPropertyWithKey(angleKey, angleKey, -halfTurn, halfTurn, 0, 57.2957802f);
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
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& p = *properties();
    // Takes the key first for readability below, while setParameterForName expects the value
    // first.
    const auto set = [&](const QString& key, const QVariant& value) { operation->setParameterForName(value, key); };
    set(blurproperty::kEdgeMode, p.integerForKey(blurproperty::kEdgeMode));
    set(kLightingEmboss, p.floatForKey(kLightingEmboss));
    set(kLightingEmbossSource, p.integerForKey(kLightingEmbossSource));
    set(kLightingAmbient, p.floatForKey(kLightingAmbient));
    set(QStringLiteral("ambientColor"), QVariant::fromValue(TavLayerFilters::colorOfItem(color())));
    for (int i = 1; i <= Light::kLights; ++i) {
        set(Light::enabledKeyForLightIndex(i), p.boolForKey(Light::enabledKeyForLightIndex(i)));
        set(Light::typeKeyForLightIndex(i), p.integerForKey(Light::typeKeyForLightIndex(i)));
        // The kernel receives these points in document pixels, not as the stored fractions.
        for (const QString& point : {Light::centerKeyForLightIndex(i), Light::size1KeyForLightIndex(i), Light::size2KeyForLightIndex(i)})
            set(point, QVariant::fromValue(pointInDocumentSpaceForKey(point)));
        for (const QString& key : {Light::angleKeyForLightIndex(i), Light::intensityKeyForLightIndex(i), Light::hotspotKeyForLightIndex(i)})
            set(key, p.floatForKey(key));
    }
    // Each light's colour is taken from the colour slot with its own number, whereas the ambient
    // colour above comes from color().
    for (int i = 1; i <= Light::kLights; ++i) set(Light::colorKeyForLightIndex(i), QVariant::fromValue(TavLayerFilters::colorOfItem(colorInSlot(i))));
    const TavSize size = documentSize();
    set(QStringLiteral("imageWidth"), int(size.width));
    set(QStringLiteral("imageHeight"), int(size.height));
}

void TavLightingFilter::propertyChanged(const QString& key)
{
    const int active = activeLight();
    // With light 2 active, a new type for light 2 refreshes the helpers but a new type for light 1
    // does not. The base is told of the change in both cases.
    if (key == kLightingActive || key == Light::typeKeyForLightIndex(active) || key == Light::enabledKeyForLightIndex(active))
        updateHelpersVisibilityAndPositions();
    TavFilterable::propertyChanged(key);
}

void TavLightingFilter::didResetFilter()
{
    TavFilterable::didResetFilter();
    // Comes after the base's reset handling, so the helpers are updated from the state it leaves
    // behind.
    updateHelpersVisibilityAndPositions();
}

void TavLightingFilter::cleanup()
{
    // The helpers are removed first, so the base's cleanup runs after they are gone.
    removeAllHelpers();
    TavFilterable::cleanup();
}
