#pragma once
// The zoom, pan and rotate tools: they paint nothing and hand every pointer sample of a drag to
// the active canvas, whose navigation turns it into a zoom (1 + horizontal travel / 50 per
// move), a pan (the pointer's travel) or a rotation (the angle the pointer sweeps about the
// centre of the canvas view).
// Their options-bar actions and tool-bar double-click change the view of the active canvas; the
// pan tool's zoom actions toggle to and from the view they left.

#include "engine/tools/TavTool.h"

class TavCanvas;

// What the three share: no drawable, no layer, no brush, no colour, and every sample of a drag
// handed to the same navigation of the active canvas.
class TavViewTool : public TavTool {
public:
    qint64 toolpack() const override { return 10; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }
    bool receiveBeginEventWithoutMoving() const override { return false; }
    QString controllerName() const override { return QStringLiteral("TLZoomToolController"); }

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

class TavZoomTool : public TavViewTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 9;
    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolZoom"); }
    QString shortcut() const override { return QStringLiteral("Z"); }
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

class TavPanTool : public TavViewTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 10;
    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolPan"); }
    QString shortcut() const override { return QStringLiteral("H"); }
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

class TavRotateTool : public TavViewTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 11;
    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolRotate"); }
    QString controllerName() const override { return QStringLiteral("TLRotateToolController"); }
    QString shortcut() const override { return QStringLiteral("R"); }
    bool doubleTapAction() override;

    void resetRotation();

protected:
    // The options bar's button "resetRotation".
    void buildProperties() override;

private:
    CanvasNavigation dragNavigation() const override;
};
