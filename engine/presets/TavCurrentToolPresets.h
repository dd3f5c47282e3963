#pragma once
// What the pattern and gradient libraries do when one of their items becomes the active tool's
// pattern or gradient: the tool gets a copy that keeps the item's stored identifier, and the item
// is shown selected in the library's current group. The active tool is the tools library's.
// Main thread only.

#include <memory>

class TavPresetContainer;
class TavPresetItem;

namespace current_tool_presets {

// When the active tool needs a pattern and does not hold this very item: selects the item in
// the library's current group and gives the tool a copy. Answers the tool's new pattern, or null
// when nothing changed.
std::shared_ptr<TavPresetItem> setPatternInCurrentTool(TavPresetContainer& patterns, const std::shared_ptr<TavPresetItem>& pattern);
// The same for a gradient and a tool that needs one.
std::shared_ptr<TavPresetItem> setGradientInCurrentTool(TavPresetContainer& gradients, const std::shared_ptr<TavPresetItem>& gradient);

}  // namespace current_tool_presets
