/*
 * Registers the session paint tool's class and, through a static initialiser, the two test
 * filters, the second only if registering the first returns true.
 */
#include "tests/engine/sessions/SessionFixture.h"

TAV_REGISTER_PRESET_ITEM_CLASS(SessionPaintTool, false)

namespace {
template<class T>
bool registerTestFilter()
{
    return TavLayerFilters::registerFilter(T::kClassName, [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
        return TavFilterable::createWithImageMerger<T>(image, merger);
    });
}
[[maybe_unused]] const bool testFiltersRegistered = registerTestFilter<PreviewFilter>() && registerTestFilter<InstantFilter>();
}  // namespace
