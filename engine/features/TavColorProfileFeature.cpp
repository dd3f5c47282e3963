/*
 * Backs the dialogs that assign a colour profile or convert to one. The shared base offers the
 * list of profiles as a numbered property and preselects the document's own. Preview, assign and
 * match take a profile name and pass it to the geometry object of the image, so the caller has to
 * turn the chosen number into a name.
 */
#include "engine/features/TavColorProfileFeature.h"

#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/ColorProfileUtils.h"

namespace {
// Both registrations share one constant. The second runs only if the first returned true.
[[maybe_unused]] const bool colorProfileFeaturesRegistered =
    TavImageFeature::registerFeatureClass(TavAssignColorProfileFeature::kClassName,
                                          [](const std::shared_ptr<TavImage3>& image) { return TavAssignColorProfileFeature::createWithImage(image); }) &&
    TavImageFeature::registerFeatureClass(TavMatchColorProfileFeature::kClassName,
                                          [](const std::shared_ptr<TavImage3>& image) { return TavMatchColorProfileFeature::createWithImage(image); });
}  // namespace

void TavColorProfileFeature::buildProperties()
{
    TavFeaturable::buildProperties();
    // The lower limit is a virtual call: 1 when assigning, 2 when matching.
    const auto profile = properties()->addRangedPropertyWithKey(kColorProfileKey, QStringLiteral("Color Profile"), float(minimumColorProfileNumber()),
                                                                float(kMaximumColorProfileNumber), 0, 1);
    profile->setDataObj(TavPresetManager::sharedInstance().colorProfilesContainer());
    // Set after the property has been added, and quietly, because showing the current profile is
    // not a choice by the user.
    profile->setValueQuiet(float(indexOfCurrentColorProfile()));
}

// Relies on buildProperties having added the key.
std::shared_ptr<TavProperty> TavColorProfileFeature::colorProfile() const { return properties()->propertyForKey(kColorProfileKey); }

int TavColorProfileFeature::indexOfCurrentColorProfile() const
{
    const auto owner = image();
    if (!owner) return 1;
    // Exact names: a document's name is never a pattern that could pick another profile.
    const QString current = owner->colorProfile();
    // Returns the entry's own "number", not its place in the list, because that is what the
    // property holds. The first match ends the search.
    for (const QVariant& entry : ColorProfileUtils::supportedColorProfiles()) {
        const QVariantMap profile = entry.toMap();
        if (profile.value(QStringLiteral("name")).toString() == current) return profile.value(QStringLiteral("number")).toInt();
    }
    return 1;
}

void TavColorProfileFeature::previewWithColorProfileWithName(const QString& name)
{
    // Without an image the call does nothing and reports nothing; applyColorProfileWithName
    // behaves the same way.
    if (const auto owner = image()) owner->geometry().previewWithColorProfileWithName(name);
}

std::shared_ptr<TavAssignColorProfileFeature> TavAssignColorProfileFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    // Built in two steps because the constructor is private: first the object, then its image.
    std::shared_ptr<TavAssignColorProfileFeature> feature(new TavAssignColorProfileFeature);
    feature->initWithImage(image);
    return feature;
}

void TavAssignColorProfileFeature::applyColorProfileWithName(const QString& name)
{
    if (const auto owner = image()) owner->geometry().applyColorProfileWithName(name);
}

std::shared_ptr<TavMatchColorProfileFeature> TavMatchColorProfileFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavMatchColorProfileFeature> feature(new TavMatchColorProfileFeature);
    feature->initWithImage(image);
    return feature;
}

bool TavMatchColorProfileFeature::matchColorProfileWithName(const QString& name)
{
    const auto owner = image();
    // False covers two cases, a missing image and a match that failed. The missing image is tested
    // first, so geometry is not touched then.
    return owner && owner->geometry().matchColorProfileWithName(name);
}
