/*
 * Turns the selection into a border by passing the confirmed radius through the base's
 * processOnSelect to the selection's border command.
 */
#include "engine/features/TavBorderSelectionFeature.h"

#include "engine/image/TavImageSelect.h"

namespace {
[[maybe_unused]] const bool borderSelectionFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavBorderSelectionFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavBorderSelectionFeature::createWithImage(image); });
}  // namespace

std::shared_ptr<TavBorderSelectionFeature> TavBorderSelectionFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavBorderSelectionFeature> feature(new TavBorderSelectionFeature);
    feature->initWithImage(image);
    return feature;
}

void TavBorderSelectionFeature::buildProperties()
{
    // Has to come first: the base adds "radius" with a limit of 200, and the narrow one, limited
    // to 100, must be added last to replace it.
    TavChangeSelectionFeature::buildProperties();
    addNarrowRadiusProperty();
}

void TavBorderSelectionFeature::process()
{
    processOnSelect([](TavImageSelect& select, int radius, bool) { select.borderWithRadius(radius); });
}
