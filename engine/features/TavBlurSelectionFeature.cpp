/*
 * Feathers the selection by passing the confirmed radius through the base's processOnSelect to the
 * selection's blur.
 */
#include "engine/features/TavBlurSelectionFeature.h"

#include "engine/image/TavImageSelect.h"

namespace {
[[maybe_unused]] const bool blurSelectionFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavBlurSelectionFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavBlurSelectionFeature::createWithImage(image); });
}  // namespace

std::shared_ptr<TavBlurSelectionFeature> TavBlurSelectionFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavBlurSelectionFeature> feature(new TavBlurSelectionFeature);
    feature->initWithImage(image);
    return feature;
}

void TavBlurSelectionFeature::buildProperties()
{
    // Has to come first: the base adds a radius of up to 200 under the same key, and the later
    // addition is the one that counts.
    TavChangeSelectionFeature::buildProperties();
    addNarrowRadiusProperty();
}

void TavBlurSelectionFeature::process()
{
    processOnSelect([](TavImageSelect& select, int radius, bool) { select.blurWithRadius(radius); });
}
