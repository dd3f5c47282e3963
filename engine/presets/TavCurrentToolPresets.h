#pragma once
// What the pattern and brush libraries do when one of their items becomes the active tool's
// pattern or brush: the tool gets a copy that keeps the item's stored identifier, and the item is
// shown selected in the library's current group. The active tool is the tools library's.
// Main thread only.

#include <memory>

class TavPresetContainer;
class TavPresetItem;

namespace current_tool_presets {

// When the active tool needs a pattern and does not hold this very item: selects the item in
// the library's current group and gives the tool a copy. Answers the tool's new pattern, or null
// when nothing changed.
std::shared_ptr<TavPresetItem> setPatternInCurrentTool(TavPresetContainer& patterns, const std::shared_ptr<TavPresetItem>& pattern);

// When the active tool paints with a brush and does not hold this very item: selects the item in
// the library's current group when asked, and gives the tool a copy. Answers the tool's new
// brush, or null when nothing changed. Switching to the brush's preferred tool is the tools
// registry's and is not offered here.
std::shared_ptr<TavPresetItem> setBrushInCurrentToolSelect(TavPresetContainer& brushes, const std::shared_ptr<TavPresetItem>& brush,
                                                           bool select);

}  // namespace current_tool_presets
