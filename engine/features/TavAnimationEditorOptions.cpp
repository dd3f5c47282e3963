/*
 * Makes the animation settings available as a feature with five ranged properties. The ranges and
 * defaults are laid down first, and the stored user settings are then written over the defaults.
 * Settings are only read here, never saved.
 */
#include "engine/features/TavAnimationEditorOptions.h"

#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"

namespace {
// The constant exists for its initialiser: the class is registered during static initialisation,
// without a call from elsewhere.
[[maybe_unused]] const bool animationEditorOptionsRegistered = TavImageFeature::registerFeatureClass(
    TavAnimationEditorOptions::kClassName,
    [](const std::shared_ptr<TavImage3>& image) { return TavAnimationEditorOptions::createWithImage(image); });
}  // namespace

std::shared_ptr<TavAnimationEditorOptions> TavAnimationEditorOptions::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    // The constructor is private, so std::make_shared cannot be used. The image is attached in a
    // second step, before a caller sees the feature.
    std::shared_ptr<TavAnimationEditorOptions> feature(new TavAnimationEditorOptions);
    feature->initWithImage(image);
    return feature;
}

void TavAnimationEditorOptions::buildProperties()
{
    TavFeaturable::buildProperties();
    auto& set = *properties();
    const auto framesPerSecond = set.addRangedPropertyWithKey(kFramesPerSecondKey, kFramesPerSecondKey, 1, 60, 15, 1);
    framesPerSecond->setIncrementStep(1);
    // Switches are ranged properties too, from 0 to 1, and are written through setBoolForKey
    // below.
    set.addRangedPropertyWithKey(kAutoreverseKey, kAutoreverseKey, 0, 1, 0, 1);
    set.addRangedPropertyWithKey(kOnionSkinEnabledKey, kOnionSkinEnabledKey, 0, 1, 0, 1);
    // Stored as a fraction and shown as a percentage through the factor 100: the default 0.3 reads
    // as 30.
    const auto opacity =
        set.addRangedPropertyWithKey(kOnionSkinOpacityKey, TavLocalization::tr("Layers", "Onion Skin Opacity"), 0, 1, 0.3f, 100);
    opacity->setUnitProcessor(TavUnitProcessor::createWithType(0));
    opacity->setDefaultUnit(TavLayerDictionaryKeys::kUnitPercent);
    opacity->setDisplayUnit(TavLayerDictionaryKeys::kUnitPercent);
    const auto onionFrames = set.addRangedPropertyWithKey(kNumberOfOnionSkinFramesKey, kNumberOfOnionSkinFramesKey, 1, 12, 3, 1);
    onionFrames->setIncrementStep(1);

    // The values the user chose last time; the set is quiet while nobody binds to it yet.
    set.disableDelegateAndNotifications();
    // These writes need the properties added above, so they must stay after them.
    set.setIntegerForKey(TLSettings::integerForKey(TLSettingsAnimationEditorFPS), kFramesPerSecondKey);
    set.setBoolForKey(TLSettings::boolForKey(TLSettingsAnimationEditorAutoreverse), kAutoreverseKey);
    set.setBoolForKey(TLSettings::boolForKey(TLSettingsOnionSkinEnabled), kOnionSkinEnabledKey);
    set.setFloatForKey(TLSettings::floatForKey(TLSettingsAnimationSkinOnionFramesOpacity), kOnionSkinOpacityKey);
    set.setIntegerForKey(TLSettings::integerForKey(TLSettingsAnimationNumberOfOnionSkinFrames), kNumberOfOnionSkinFramesKey);
    // Pairs with the disable call above. A return between the two would leave the set silent for
    // later edits.
    set.enableDelegateAndNotifications();
}
