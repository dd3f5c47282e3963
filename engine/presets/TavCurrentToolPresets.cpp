/*
 * Hands the active tool its own copy of a pattern or gradient picked in a library. Both public
 * functions go through one shared routine and differ only in the member function pointers they
 * pass: the need check, the getter and the setter. The routine selects the library's item, stores
 * the copy in the tool and answers what the tool then holds.
 */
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
    // Set explicitly so that the copy can be matched with its library item by identifier, whatever
    // copy() itself does with it.
    copy->setStoredIdentifier(item.storedIdentifier());
    return copy;
}

void selectInCurrentGroup(TavPresetContainer& library, const std::shared_ptr<TavPresetItem>& item)
{
    // A library with no current group just shows no selection; the tool still gets its copy.
    if (const auto group = library.currentGroup()) group->selectItem(item);
}
}  // namespace

namespace {
// The item of one of the tool's slots (pattern, gradient) becomes a copy of the library's item.
std::shared_ptr<TavPresetItem> setSlotInCurrentTool(TavPresetContainer& library, const std::shared_ptr<TavPresetItem>& item,
                                                    bool (TavPresetTool::*needs)() const,
                                                    std::shared_ptr<TavPresetItem> (TavPresetTool::*get)() const,
                                                    void (TavPresetTool::*set)(const std::shared_ptr<TavPresetItem>&))
{
    const auto tool = currentPresetTool();
    // The last test compares pointers, not identifiers: a library item whose copy the tool already
    // holds is a different object, so picking it again makes a fresh copy.
    if (!tool || !((*tool).*needs)() || ((*tool).*get)() == item) return nullptr;
    // The library's own item is selected, not the copy, because the copy goes to the tool and is
    // not added to the group.
    selectInCurrentGroup(library, item);
    ((*tool).*set)(copyForTool(*item));
    // Read back through the getter, so the caller gets the object the tool really holds after the
    // setter ran.
    return ((*tool).*get)();
}
}  // namespace

std::shared_ptr<TavPresetItem> setPatternInCurrentTool(TavPresetContainer& patterns, const std::shared_ptr<TavPresetItem>& pattern)
{
    return setSlotInCurrentTool(patterns, pattern, &TavPresetTool::needsPattern, &TavPresetTool::patternItem, &TavPresetTool::setPatternItem);
}

std::shared_ptr<TavPresetItem> setGradientInCurrentTool(TavPresetContainer& gradients, const std::shared_ptr<TavPresetItem>& gradient)
{
    return setSlotInCurrentTool(gradients, gradient, &TavPresetTool::needsGradient, &TavPresetTool::gradientItem,
                                &TavPresetTool::setGradientItem);
}

}  // namespace current_tool_presets
