#include "engine/filters/TavSharpenFilter.h"

namespace {
// Layers make it by name to blur or sharpen their own pixels.
const bool tavSharpenFilterRegistered = TavFilterable::registerFilterClass<TavSharpenFilter>(TavLayerFilters::kSharpen);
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
