#pragma once
// The zoom, pan and rotate tools: they paint nothing and hand every pointer sample of a drag to
// the active canvas, whose navigation turns it into a zoom (1 + horizontal travel / 50 per
// move), a pan (the pointer's travel) or a rotation (the angle the pointer sweeps about the
// centre of the canvas view).
// Their options-bar actions and tool-bar double-click change the view of the active canvas; the
// pan tool's zoom actions toggle to and from the view they left.

#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

class TavCanvas;

// What the three share: no drawable, no layer, no brush, no colour, and every sample of a drag
// handed to the same navigation of the active canvas.
class TavViewTool : public TavToolKind<TavViewTool, TavTool> {
public:
    static constexpr TavToolAnswers kAnswers{.controllerName = "TLZoomToolController", .toolpack = 10,
                                             .drawableClass = "", .drawableMode = 1,
                                             .requiredLayerMode = kAnyLayer, .needsBrush = false,
                                             .needsColor = false, .receiveBeginEventWithoutMoving = false};

    void beginWithEvent(const std::shared_ptr<TavEvent>& event) final;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) final;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) final;

protected:
    using CanvasNavigation = void (TavCanvas::*)(const std::shared_ptr<TavEvent>&);

    TavViewTool() = default;

private:
    // The canvas navigation a drag drives: zoom, pan or rotation.
    virtual CanvasNavigation dragNavigation() const = 0;
    void navigateWithEvent(const std::shared_ptr<TavEvent>& event) const;
};

class TavZoomTool : public TavToolKind<TavZoomTool, TavViewTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 9;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "Z", .iconName = "ToolZoom"};
    // "Drag right to zoom in. Drag left to zoom out." with "Drag" in bold.
    QString descriptionAttributedString() const override;
    bool doubleTapAction() override;

    void zoomTo100Percent();
    void zoomToFit();
    void zoomToFill();
    void zoomToPrintSize();

protected:
    // The options bar's buttons: "zoomTo100Percent", "zoomToFit", "zoomToFill", "zoomToPrintSize".
    void buildProperties() override;

private:
    CanvasNavigation dragNavigation() const override;
};

class TavPanTool : public TavToolKind<TavPanTool, TavViewTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 10;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "H", .iconName = "ToolPan"};
    bool doubleTapAction() override;

    void zoomTo100Percent();
    void zoomToFit();
    void zoomToFill();
    void zoomToPrintSize();

protected:
    // The options bar's buttons: "zoomTo100Percent", "zoomToFit", "zoomToFill", "zoomToPrintSize".
    void buildProperties() override;

private:
    CanvasNavigation dragNavigation() const override;
};

class TavRotateTool : public TavToolKind<TavRotateTool, TavViewTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 11;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "R", .iconName = "ToolRotate",
                                             .controllerName = "TLRotateToolController"};
    bool doubleTapAction() override;

    void resetRotation();

protected:
    // The options bar's button "resetRotation".
    void buildProperties() override;

private:
    CanvasNavigation dragNavigation() const override;
};
