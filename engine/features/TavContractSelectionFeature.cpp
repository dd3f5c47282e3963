/*
 * Registers the feature under its class name at start-up and passes processOnSelect the step that
 * contracts the selection by the radius it is given.
 */
#include "engine/features/TavContractSelectionFeature.h"

#include "engine/image/TavImageSelect.h"

namespace {
[[maybe_unused]] const bool contractSelectionFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavContractSelectionFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavContractSelectionFeature::createWithImage(image); });
}  // namespace

std::shared_ptr<TavContractSelectionFeature> TavContractSelectionFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    // The constructor is private, so make_shared can't reach it; the shared pointer owns the
    // object before initWithImage runs.
    std::shared_ptr<TavContractSelectionFeature> feature(new TavContractSelectionFeature);
    feature->initWithImage(image);
    return feature;
}

void TavContractSelectionFeature::process()
{
    processOnSelect([](TavImageSelect& select, int radius, bool keepSmoothness) { select.contractWithRadiusKeepSmoothness(radius, keepSmoothness); });
}
