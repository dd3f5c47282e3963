// The tools library names a favourite's brush after the display size of its tip, which only the
// brushes floor can measure: installed here, where both are known, when the tools floor loads.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavToolsPresetContainer.h"

namespace {
std::optional<int> favouriteBrushTipSize(const TavPresetItem& item)
{
    const auto* brush = dynamic_cast<const TavBrushPresetItem*>(&item);
    if (!brush || !brush->stamp()) return std::nullopt;
    return brush->stamp()->infoSize();
}

[[maybe_unused]] const bool favouriteBrushTipSizeInstalled = (TavToolsPresetContainer::setBrushTipSizeProvider(favouriteBrushTipSize), true);
}  // namespace
