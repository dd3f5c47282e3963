#include "engine/filters/TavSharpenFilter.h"

namespace {
// Layers make it by name to blur or sharpen their own pixels.
const bool tavSharpenFilterRegistered = TavLayerFilters::registerFilter(TavLayerFilters::kSharpen, [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
    return TavFilterable::createWithImageMerger<TavSharpenFilter>(image, merger);
});
}  // namespace

TavMerger::Ptr TavSharpenFilter::newEmpty()
{
    return Ptr(new TavSharpenFilter);
}

void TavSharpenFilter::buildProperties()
{
    TavFilterable::buildProperties();
    addParameter(QStringLiteral("strength"), "Strength", 1, 100, 50, 1);
}
