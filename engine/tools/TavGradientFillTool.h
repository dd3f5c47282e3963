#pragma once
// The gradient tool (type 26, "G"): fills the active raster layer with the tool's gradient between
// two points, placed by a press, a drag and a release, or by a click, a move and a second click.
// While the points are placed the gradient shows over the layer as a preview (when "preview" is
// on) and follows every option; the release of a drag or the second click commits it as one undo
// step titled with the tool's name, Escape abandons it.

#include "engine/tools/TavManagedToolProtocol.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

class TavEvent;
class TavGradientDrawable;
class TavImageHelper;
class TavLineHelper;

class TavGradientFillTool : public TavToolKind<TavGradientFillTool, TavTool>, public TavManagedToolProtocol {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 26;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "G", .iconName = "ToolGradient", .cursorName = "ToolPaintIcon",
                                             .controllerName = "TLGradientFillToolController", .toolpack = 7, .interfaceType = 4,
                                             .drawableClass = "TavGradientDrawable", .drawableMode = 2,
                                             .requiredLayerMode = kRasterLayer, .needsBrush = false, .needsColor = false,
                                             .receiveBeginEventWithoutMoving = false, .snapToDynamicGuides = true,
                                             .worksWithPixelsLocked = false, .allowEventWhenInactive = false};
    bool needsGradient() const override { return true; }
    QString descriptionAttributedString() const override;

    void activate() override;
    void deactivate() override;
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override { mouseMoveOrDragWithEvent(event); }
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override { mouseMoveOrDragWithEvent(event); }
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // Escape abandons a gradient being placed.
    bool keyDown(int keyCode) override;

    // Commits the gradient between the two dots.
    void apply();
    // Removes the handles; the preview goes with them.
    void finish();
    void removeHelpersIfExist();
    // The drawable's options from the tool's (with the gradient when asked), then its refresh.
    void updateParametersOfDrawableWithGradient(bool withGradient);
    void updateParametersOfDrawable(const std::shared_ptr<TavMerger>&) override { updateParametersOfDrawableWithGradient(true); }
    // Pigment on a layer in pigment mode, otherwise "blending".
    int currentBlendMode() const;
    void propertyChanged(const QString& key) override;
    void objectChanged(const QString& key) override;
    void childObjectOrPropertyChanged(const TavNotification& notification) override;

    // TavManagedToolProtocol: a gradient being placed can be abandoned or committed.
    bool canCancel() const override { return m_lineHelper != nullptr; }
    bool canDone() const override { return m_lineHelper && lineHasTwoPoints(); }
    void cancel() override { finish(); }
    void done() override;

    const std::shared_ptr<TavLineHelper>& lineHelper() const { return m_lineHelper; }
    const std::shared_ptr<TavImageHelper>& startDotHelper() const { return m_startDotHelper; }
    const std::shared_ptr<TavImageHelper>& endDotHelper() const { return m_endDotHelper; }

protected:
    TavGradientFillTool() = default;
    void buildProperties() override;

private:
    std::shared_ptr<TavGradientDrawable> activeGradientDrawable() const;
    void mouseMoveOrDragWithEvent(const std::shared_ptr<TavEvent>& event);
    bool lineHasTwoPoints() const;
    std::shared_ptr<TavImageHelper> fixedDotAt(const TavPoint& location);

    std::shared_ptr<TavLineHelper> m_lineHelper;
    std::shared_ptr<TavImageHelper> m_startDotHelper;
    std::shared_ptr<TavImageHelper> m_endDotHelper;
};
