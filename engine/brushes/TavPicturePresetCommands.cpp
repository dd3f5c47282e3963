/*
 * Runs each command through one pipeline: make the item from the picture, add it to the current
 * group of the matching library, save that group, then let an optional follow-up select it in the
 * active tool. The commands differ only in the item maker, the mono flag, the library and the
 * follow-up. The libraries come from the shared preset manager.
 */
#include "engine/brushes/TavPicturePresetCommands.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPicturePresets.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavCurrentToolPresets.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"

namespace picture_presets {
namespace {
using AfterAdding = void (*)(TavPresetContainer& library, const std::shared_ptr<TavPresetItem>& item);

// Adds the item to the library's current group and saves the group; then the library's follow-up.
std::optional<TavError> addToLibrary(const std::shared_ptr<TavPresetItem>& item, const std::shared_ptr<TavPresetContainer>& library,
                                     AfterAdding afterAdding = nullptr)
{
    // An empty result also stands for success, so a caller cannot tell "nothing added" from "added
    // and saved".
    if (!item) return std::nullopt;
    const auto group = library->currentGroup();
    if (!group) return std::nullopt;
    // Adding comes before saving so that the written group contains the item, and before the
    // follow-up, which selects an item the library already holds.
    group->addItem(item);
    // The item is in the library whether or not its group reached the disk: the tool takes it.
    std::optional<TavError> error = library->saveCurrentGroup();
    // Null for the image commands, which leave the active tool as it is.
    if (afterAdding) afterAdding(*library, item);
    return error;
}

void setPatternInCurrentTool(TavPresetContainer& patterns, const std::shared_ptr<TavPresetItem>& pattern)
{
    // The qualification is needed: without it the name would find this wrapper and recurse.
    current_tool_presets::setPatternInCurrentTool(patterns, pattern);
}

void setBrushInCurrentTool(TavPresetContainer& brushes, const std::shared_ptr<TavPresetItem>& brush)
{
    // The follow-up type passes the base container, hence the cast. With another kind of container
    // the brush stays added but is not selected, and nothing is reported.
    if (auto* library = dynamic_cast<TavBrushesPresetContainer*>(&brushes)) library->setBrushInCurrentToolActivatePreferredSelect(brush, false, true);
}

TavPresetManager& manager() { return TavPresetManager::sharedInstance(); }
}  // namespace

std::optional<TavError> addRGBAImagePreset(TavImage3& image, const QString& displayName)
{
    return addToLibrary(getImagePresetItemWithMono(image, false, displayName), manager().imagesContainer());
}

std::optional<TavError> addBWImagePreset(TavImage3& image, const QString& displayName)
{
    return addToLibrary(getImagePresetItemWithMono(image, true, displayName), manager().imagesContainer());
}

std::optional<TavError> addRGBAPatternPreset(TavImage3& image, const QString& displayName)
{
    return addToLibrary(getPatternPresetItemWithMono(image, false, displayName), manager().patternsContainer(), setPatternInCurrentTool);
}

std::optional<TavError> addBWPatternPreset(TavImage3& image, const QString& displayName)
{
    return addToLibrary(getPatternPresetItemWithMono(image, true, displayName), manager().patternsContainer(), setPatternInCurrentTool);
}

std::optional<TavError> addBrushPreset(TavImage3& image, const QString& displayName)
{
    return addToLibrary(getBrushPresetItem(image, displayName), manager().brushesContainer(), setBrushInCurrentTool);
}

}  // namespace picture_presets
