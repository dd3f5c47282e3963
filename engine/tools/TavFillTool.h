#pragma once
// The fill tool (type 22): fills the active raster layer, or the selected part of it, with its
// colour at its opacity, as one undo step, and hands the canvas back to the previous tool.
// Return commits, Escape cancels. The fill composites over the layer's pixels as Normal paint
// does (with the transparency lock keeping each pixel's alpha); a live preview and the other
// blend modes come with the fill drawable.

#include "engine/image/TavImageFillTool.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

class TavColorPresetItem;

class TavFillTool : public TavToolKind<TavFillTool, TavTool>, public TavImageFillTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 22;
    static inline const QString kClassName = QStringLiteral("TavFillTool");
    static constexpr TavToolAnswers kAnswers{.type = kType, .controllerName = "TLFillToolController",
                                             .toolpack = 1, .drawableClass = "", .drawableMode = 1,
                                             .requiredLayerMode = kRasterLayer, .needsBrush = false,
                                             .needsColor = true, .worksWithPixelsLocked = false,
                                             .saveAllowedWhenActive = false};

    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& item) override;
    const std::shared_ptr<TavColorPresetItem>& color() const { return m_color; }
    void setColor(std::shared_ptr<TavColorPresetItem> color) { m_color = std::move(color); }

    // Fits the active layer and the selection mask to the canvas first.
    void activate() override;
    // Return commits with the tool's name, Escape cancels.
    bool keyDown(int keyCode) override;
    void done() { doneWithUndoTitle(name()); }
    void cancel();

    // TavImageFillTool.
    std::shared_ptr<TavProperties> fillToolProperties() const override { return properties(); }
    void setFillColor(const TavColor& color) override;
    void setFillColorToCurrentColor() override;
    void doneWithUndoTitle(const QString& title) override;

protected:
    TavFillTool() = default;
    void buildProperties() override;

private:
    std::shared_ptr<TavColorPresetItem> m_color;
};
