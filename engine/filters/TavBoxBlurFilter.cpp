#include "engine/filters/TavBoxBlurFilter.h"

#include "engine/properties/TavProperty.h"

namespace {
// Layers make it by name to blur or sharpen their own pixels.
const bool tavBoxBlurFilterRegistered = TavLayerFilters::registerFilter(TavLayerFilters::kBoxBlur, [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
    return TavFilterable::createWithImageMerger<TavBoxBlurFilter>(image, merger);
});
}  // namespace

TavMerger::Ptr TavBoxBlurFilter::newEmpty()
{
    return Ptr(new TavBoxBlurFilter);
}

void TavBoxBlurFilter::buildProperties()
{
    TavFilterable::buildProperties();
    addParameter(QStringLiteral("radius"), "Radius", 0.1f, 500, 20, 1);
    addParameter(QStringLiteral("edgeMode"), "Edge Mode", 1, 4, 2, 1);
}
