#include "engine/presets/TavCurrentToolPresets.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"

namespace current_tool_presets {
namespace {
std::shared_ptr<TavPresetTool> currentPresetTool() { return TavPresetManager::sharedInstance().toolsContainer()->activeTool(); }

// The copy a tool holds is the library's item under the same stored identifier.
std::shared_ptr<TavPresetItem> copyForTool(const TavPresetItem& item)
{
    auto copy = item.copy();
    copy->setStoredIdentifier(item.storedIdentifier());
    return copy;
}

void selectInCurrentGroup(TavPresetContainer& library, const std::shared_ptr<TavPresetItem>& item)
{
    if (const auto group = library.currentGroup()) group->selectItem(item);
}
}  // namespace

std::shared_ptr<TavPresetItem> setPatternInCurrentTool(TavPresetContainer& patterns, const std::shared_ptr<TavPresetItem>& pattern)
{
    const auto tool = currentPresetTool();
    if (!tool || !tool->needsPattern() || tool->patternItem() == pattern) return nullptr;
    selectInCurrentGroup(patterns, pattern);
    tool->setPatternItem(copyForTool(*pattern));
    return tool->patternItem();
}

}  // namespace current_tool_presets
