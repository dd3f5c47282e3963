#include "engine/features/TavFeaturable.h"

namespace {
[[maybe_unused]] const bool tavFeaturableRegistered =
    TavImageFeature::registerFeatureClass(TavFeaturable::kClassName, [](const std::shared_ptr<TavImage3>& image) {
        return TavFeaturable::createWithImage(image);
    });
}  // namespace

std::shared_ptr<TavFeaturable> TavFeaturable::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavFeaturable> feature(new TavFeaturable);
    feature->initWithImage(image);
    return feature;
}
