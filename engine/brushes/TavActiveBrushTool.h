#pragma once
// What the brush engine asks of the active tool, and where it finds it. The tools floor lies above
// the brushes, so the tools library installs a provider here; with none installed there is no
// active tool and the brush's requests to it do nothing.

#include <functional>
#include <memory>

class TavBrushPresetItem;
class TavProperties;

class TavActiveBrushTool {
public:
    virtual ~TavActiveBrushTool() = default;
    // The brush the tool paints with; null for tools without one.
    virtual std::shared_ptr<TavBrushPresetItem> brush() const = 0;
    virtual std::shared_ptr<TavProperties> properties() const = 0;
    // Bounds its brush's main tip size by the smaller of the tool's largest tip and the brush's
    // "maxSize", lowering the size when it is above.
    virtual void updateSizePropertyMaximumValueWithQuiet(bool quiet) = 0;
    // Makes its brush's "maxFlow" the flow maximum, lowering "flow" when it is above.
    virtual void updateFlowPropertyMaximumValueWithQuiet(bool quiet) = 0;
    // Draws the invisible warm-up dab at the document origin and commits it at once; tools that
    // declare "everPrepared2" provide it.
    virtual void drawFakeDot() {}

    using Provider = std::function<std::shared_ptr<TavActiveBrushTool>()>;
    // The active tool; null when no provider is installed or no tool is active.
    static std::shared_ptr<TavActiveBrushTool> activeTool();
    // Installs the provider (an empty function removes it).
    static void setProvider(Provider provider);
};
