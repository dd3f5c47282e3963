/*
 * Registers the feature under its class name at start-up and passes processOnSelect the step that
 * expands the selection by the radius it is given.
 */
#include "engine/features/TavExpandSelectionFeature.h"

#include "engine/image/TavImageSelect.h"

namespace {
[[maybe_unused]] const bool expandSelectionFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavExpandSelectionFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavExpandSelectionFeature::createWithImage(image); });
}  // namespace

std::shared_ptr<TavExpandSelectionFeature> TavExpandSelectionFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    // Plain new because the private constructor is closed to make_shared; ownership is in place
    // before initWithImage runs.
    std::shared_ptr<TavExpandSelectionFeature> feature(new TavExpandSelectionFeature);
    feature->initWithImage(image);
    return feature;
}

void TavExpandSelectionFeature::process()
{
    processOnSelect([](TavImageSelect& select, int radius, bool keepSmoothness) { select.expandWithRadiusKeepSmoothness(radius, keepSmoothness); });
}
