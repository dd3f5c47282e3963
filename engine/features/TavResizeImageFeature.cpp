/*
 * Scales the whole picture to the size, interpolation and resolution set in the dialog.
 * buildProperties() fills in the starting values from the document, the settings and the
 * interpolation last used; process() records the chosen interpolation for later dialogs and then
 * calls the document's geometry. The last interpolation is shared by all instances, not kept per
 * document.
 */
#include "engine/features/TavResizeImageFeature.h"

#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"

namespace {
[[maybe_unused]] const bool resizeImageFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavResizeImageFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavResizeImageFeature::createWithImage(image); });

const QString kInterpolationKey = QStringLiteral("interpolation");
const QString kResolutionKey = QStringLiteral("resolution");

// Returns a reference to a function-local static, so the getter and the setter work on one value,
// which starts at 2 and is lost when the program ends.
int& lastUsedInterpolation()
{
    static int interpolation = 2;
    return interpolation;
}
}  // namespace

std::shared_ptr<TavResizeImageFeature> TavResizeImageFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavResizeImageFeature> feature(new TavResizeImageFeature);
    feature->initWithImage(image);
    return feature;
}

int TavResizeImageFeature::defaultInterpolation()
{
    // The stored value is read just when remembering is on. With it off, a run that last used 4
    // starts the next dialog at 4, but a fresh run starts at 2.
    return TLSettings::boolForKey(TLSettingRememberResizeInterpolation) ? TLSettings::integerForKey(TLSettingStoredResizeInterpolation)
                                                                        : lastInterpolation();
}

int TavResizeImageFeature::lastInterpolation() { return lastUsedInterpolation(); }

void TavResizeImageFeature::setLastInterpolation(int interpolation) { lastUsedInterpolation() = interpolation; }

void TavResizeImageFeature::buildProperties()
{
    TavFeaturable::buildProperties();
    properties()->addRangedPropertyWithKey(kInterpolationKey, QStringLiteral("Interpolation"), 1, 5, float(defaultInterpolation()), 1)
        ->setDataObj(TavPresetManager::sharedInstance().interpolationsContainer());
    addImageSizeProperties();
    const auto owner = image();
    // The document's own resolution is the default, so an untouched field passes the same value
    // back; 72 serves when there is no document.
    const int resolution = owner ? owner->properties()->integerForKey(kResolutionKey) : 72;
    properties()->addRangedPropertyWithKey(kResolutionKey, QStringLiteral("Resolution"), 1, 5000, float(resolution), 1);
    properties()->addRangedPropertyWithKey(QStringLiteral("scaleProportionally"), QStringLiteral("Scale Proportionally"), 0, 1, 1, 1)->setSave(false);
}

void TavResizeImageFeature::process()
{
    const auto owner = image();
    if (!owner) return;
    const auto& p = *properties();
    const TavSize size(p.integerPixelsForKey(QStringLiteral("width")), p.integerPixelsForKey(QStringLiteral("height")));
    const int interpolation = p.integerForKey(kInterpolationKey);
    setLastInterpolation(interpolation);
    // Written whether or not remembering is on, so turning that setting on later picks up the most
    // recent choice.
    TLSettings::setIntegerForKey(interpolation, TLSettingStoredResizeInterpolation);
    owner->geometry().resizeToInterpolationResolution(size, interpolation, p.integerForKey(kResolutionKey));
}
