/*
 * Connects the Smooth dialog to the selection: the class registers itself by name, and process()
 * hands the radius and the smoothness switch to the selection's smoothing.
 */
#include "engine/features/TavSmoothSelectionFeature.h"

#include "engine/image/TavImageSelect.h"

namespace {
[[maybe_unused]] const bool smoothSelectionFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavSmoothSelectionFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavSmoothSelectionFeature::createWithImage(image); });
}  // namespace

std::shared_ptr<TavSmoothSelectionFeature> TavSmoothSelectionFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavSmoothSelectionFeature> feature(new TavSmoothSelectionFeature);
    feature->initWithImage(image);
    return feature;
}

void TavSmoothSelectionFeature::process()
{
    // The base class supplies the selection and both values; this callback just picks the
    // operation to run.
    processOnSelect([](TavImageSelect& select, int radius, bool keepSmoothness) { select.smoothWithRadiusKeepSmoothness(radius, keepSmoothness); });
}
