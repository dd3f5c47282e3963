/*
 * Carries the common part of the selection dialogs: building the values, naming the dialog and
 * running a command on the selection. A derived kind steers it through nameKey and
 * usesKeepSmoothnessProperty, and its process hands a command to processOnSelect. That method
 * reads the values and calls the command only if there is a document with a selection object.
 */
#include "engine/features/TavChangeSelectionFeature.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"

namespace {
constexpr float kLargestChangeRadius = 200;
constexpr float kLargestNarrowChangeRadius = 100;
constexpr float kDefaultChangeRadius = 5;
constexpr qint64 kChangeRadiusUnitType = 1;
}  // namespace

std::shared_ptr<TavChangeSelectionFeature> TavChangeSelectionFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavChangeSelectionFeature> feature(new TavChangeSelectionFeature);
    feature->initWithImage(image);
    return feature;
}

QString TavChangeSelectionFeature::name() const
{
    const char* key = nameKey();
    // A menu text such as "Feather..." becomes "Feather", since the dots only announce a dialog.
    return key ? TavLocalization::tr("Menu", key).remove(QStringLiteral("...")) : TavFeaturable::name();
}

QString TavChangeSelectionFeature::controllerName() const
{
    return usesKeepSmoothnessProperty() ? QStringLiteral("TLChangeSelectionController2") : QStringLiteral("TLChangeSelectionController");
}

void TavChangeSelectionFeature::process()
{
    // The class name comes from a virtual call, so a kind that lacks its own process is named in
    // the message itself.
    throw TavUnimplemented(QStringLiteral("process: in %1").arg(featureClassName()).toStdString());
}

void TavChangeSelectionFeature::buildProperties()
{
    TavFeaturable::buildProperties();
    addRadiusPropertyWithMaximum(kLargestChangeRadius);
    // Kinds without the option have no such key in their set, so code that reads it must ask
    // usesKeepSmoothnessProperty first.
    if (usesKeepSmoothnessProperty())
        properties()->addRangedPropertyWithKey(kKeepSmoothnessKey, QStringLiteral("Keep Smoothness"), 0, 1, 0, 1);
}

std::shared_ptr<TavProperty> TavChangeSelectionFeature::addRadiusPropertyWithMaximum(float maximum)
{
    auto radius = TavProperty::property();
    radius->setTitle(QStringLiteral("Radius"));
    radius->setMinimumValue(1);
    radius->setMaximumValue(maximum);
    radius->setConversionFactor(1);
    // The default of 5 lies within both the wide and the narrow range.
    radius->setDefaultValue(kDefaultChangeRadius);
    radius->setIncrementStep(1);
    radius->setUnitProcessor(TavUnitProcessor::createWithType(kChangeRadiusUnitType));
    radius->setDefaultUnit(TavUnitPixels);
    radius->setDisplayUnit(TavUnitPixels);
    // Added with its settings complete, so that the remembered value is recalled within this range.
    properties()->addPropertyWithKey(radius, kRadiusKey);
    return radius;
}

// The decimal places can follow the adding because they affect neither the range nor the key.
void TavChangeSelectionFeature::addNarrowRadiusProperty() { addRadiusPropertyWithMaximum(kLargestNarrowChangeRadius)->setPxUnitDecimalPlaces(2); }

void TavChangeSelectionFeature::processOnSelect(const std::function<void(TavImageSelect& select, int radius, bool keepSmoothness)>& command)
{
    const auto set = properties();
    // Happens before the document is looked up, so the values are remembered even when no command
    // can run.
    set->rememberAllValues();
    const int radius = set->integerForKey(kRadiusKey);
    // The test on the left stops the lookup for kinds that never added the key.
    const bool keepSmoothness = usesKeepSmoothnessProperty() && set->boolForKey(kKeepSmoothnessKey);
    const auto owner = image();
    if (const auto select = owner ? owner->select() : nullptr) command(*select, radius, keepSmoothness);
}
