#include "engine/features/TavColorProfileFeature.h"

#include "engine/image/TavImage3.h"

namespace {
[[maybe_unused]] const bool colorProfileFeaturesRegistered =
    TavImageFeature::registerFeatureClass(TavAssignColorProfileFeature::kClassName,
                                          [](const std::shared_ptr<TavImage3>& image) { return TavAssignColorProfileFeature::createWithImage(image); }) &&
    TavImageFeature::registerFeatureClass(TavMatchColorProfileFeature::kClassName,
                                          [](const std::shared_ptr<TavImage3>& image) { return TavMatchColorProfileFeature::createWithImage(image); });
}  // namespace

void TavColorProfileFeature::previewWithColorProfileWithName(const QString& name)
{
    if (const auto owner = image()) owner->previewWithColorProfileWithName(name);
}

std::shared_ptr<TavAssignColorProfileFeature> TavAssignColorProfileFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavAssignColorProfileFeature> feature(new TavAssignColorProfileFeature);
    feature->initWithImage(image);
    return feature;
}

void TavAssignColorProfileFeature::applyColorProfileWithName(const QString& name)
{
    if (const auto owner = image()) owner->applyColorProfileWithName(name);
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
    return owner && owner->matchColorProfileWithName(name);
}
