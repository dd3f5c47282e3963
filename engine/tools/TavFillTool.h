#pragma once
// The fill tool (type 22): fills the active raster layer, or the selected part of it, with its
// colour. Activating it shows the fill over the layer at once through the fill drawable; changes
// of opacity, blend mode, transparency lock and colour update that preview. Return commits one
// undo step titled with the tool's name and hands the canvas back to the previous tool; Escape
// hands it back and leaves the layer as it was.

#include "engine/image/TavImageFillTool.h"
#include "engine/tools/TavManagedToolProtocol.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

class TavColorPresetItem;
class TavFillDrawable;

class TavFillTool : public TavToolKind<TavFillTool, TavTool>, public TavImageFillTool, public TavManagedToolProtocol {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 22;
    static inline const QString kClassName = QStringLiteral("TavFillTool");
    static constexpr TavToolAnswers kAnswers{.type = kType, .controllerName = "TLFillToolController", .toolpack = 1,
                                             .interfaceType = 3, .drawableClass = "TavFillDrawable", .drawableMode = 2,
                                             .requiredLayerMode = kRasterLayer, .needsBrush = false, .needsColor = true,
                                             .worksWithPixelsLocked = false, .saveAllowedWhenActive = false};

    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& item) override;
    const std::shared_ptr<TavColorPresetItem>& color() const { return m_color; }
    // Reports the change ("color"), which updates the preview while the tool is active.
    void setColor(std::shared_ptr<TavColorPresetItem> color);
    QString descriptionAttributedString() const override;

    // Fits the active layer and the selection mask to the canvas, then the base makes the
    // drawable, which takes the options.
    void activate() override;
    // Return commits with the tool's name, Escape cancels.
    bool keyDown(int keyCode) override;

    // The drawable's options from the tool's, then its refresh.
    void updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable) override;
    // Pigment on a layer in pigment mode, otherwise "blending".
    int currentBlendMode() const;
    void propertyChanged(const QString& key) override;
    void objectChanged(const QString& key) override;
    void childObjectOrPropertyChanged(const TavNotification& notification) override;

    // TavManagedToolProtocol: the fill can always be applied or abandoned.
    bool canCancel() const override { return true; }
    bool canDone() const override { return true; }
    void done() override { doneWithUndoTitle(name()); }
    void cancel() override;

    // TavImageFillTool.
    std::shared_ptr<TavProperties> fillToolProperties() const override { return properties(); }
    void setFillColor(const TavColor& color) override;
    void setFillColorToCurrentColor() override;
    // Commits the preview as one undo step with the title, then hands back to the previous tool.
    void doneWithUndoTitle(const QString& title) override;

protected:
    TavFillTool() = default;
    void buildProperties() override;
    std::shared_ptr<TavFillDrawable> activeFillDrawable() const;
    // What the kind copies besides the shared options (the colour here).
    virtual void updateKindParametersOfDrawable(TavFillDrawable& drawable);

private:
    std::shared_ptr<TavColorPresetItem> m_color;
};
