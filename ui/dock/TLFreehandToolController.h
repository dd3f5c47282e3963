#pragma once
// The options bar of the painting tools (paint, pencil, eraser, smudge, wet paint), one subclass
// per tool with its own layout. On top of the base it binds the brush-size caption, field and
// stepper to the size of the current brush tip and makes the caption the source of the on-canvas
// size preview, offers the symmetry menu and opens the smoothing popover below its button. The
// bars with a from-centre option show it only in the rectangle and ellipse drawing modes; the wet
// paint bar adds a load-paint button, enabled while the brush does not load paint by itself, and
// a context menu with "Load Paint". Main thread only.

#include "ui/controls/TLPlatformPopover.h"
#include "ui/dock/TLBrushSizeControls.h"
#include "ui/dock/TLToolOptions2Controller.h"

#include <QPointer>

class TLActionButton;
class TLSmoothingPopoverController;

class TLFreehandToolController : public TLToolOptions2Controller, public TLPlatformPopoverDelegate {
public:
    // Drawing modes that show the from-centre option.
    static constexpr int kRectangleMode = 3;
    static constexpr int kEllipseMode = 4;

    ~TLFreehandToolController() override;

    // The base's binding, then the size controls on the tip's size, then the from-centre option.
    void configure() override;
    TLDragLabel* sizePreviewDragLabel() const override { return m_sizeControls.sizeDragLabel; }
    // The base's handler, then a change of the tool's "drawingMode" shows or hides the option.
    void presetItemChanged(const TavNotification& notification) override;

    // The symmetry button: the symmetry menu at the pointer.
    void symmetryAction();
    // The smoothing button: a new popover below the button unless one is shown.
    void smoothingClicked(QWidget* sender);
    void popoverDidClose(TLPlatformPopover* popover) override;
    TLPlatformPopover* smoothingPopover() const { return m_smoothingPopover; }
    const std::shared_ptr<TLSmoothingPopoverController>& smoothingPopoverController() const { return m_smoothingContent; }

    // Hides the from-centre option unless the tool's "drawingMode" is Rectangle or Ellipse.
    void updateFromCenterView();

    // The layout's outlets.
    const TLBrushSizeControls& sizeControls() const { return m_sizeControls; }
    void setSizeControls(const TLBrushSizeControls& controls) { m_sizeControls = controls; }
    QWidget* fromCenterView() const { return m_fromCenterView; }
    void setFromCenterView(QWidget* view) { m_fromCenterView = view; }

protected:
    explicit TLFreehandToolController(QString nibName = QStringLiteral("TLPaintTool")) : TLToolOptions2Controller(std::move(nibName)) {}
    // A transient popover of the tool's smoothing settings on the theme's darkest grey.
    TLPlatformPopover* createSmoothingPopover(QWidget* sender);

private:
    friend class TLToolOptions2Controller;

    TLBrushSizeControls m_sizeControls;
    QPointer<QWidget> m_fromCenterView;
    QPointer<TLPlatformPopover> m_smoothingPopover;
    std::shared_ptr<TLSmoothingPopoverController> m_smoothingContent;
};

class TLPaintToolController : public TLFreehandToolController {
protected:
    TLPaintToolController() : TLFreehandToolController(QStringLiteral("TLPaintTool")) {}
    friend class TLToolOptions2Controller;
};

class TLPencilToolController : public TLFreehandToolController {
protected:
    TLPencilToolController() : TLFreehandToolController(QStringLiteral("TLPencilTool")) {}
    friend class TLToolOptions2Controller;
};

class TLEraserToolController : public TLFreehandToolController {
protected:
    TLEraserToolController() : TLFreehandToolController(QStringLiteral("TLEraserTool")) {}
    friend class TLToolOptions2Controller;
};

class TLSmudgeToolController : public TLFreehandToolController {
protected:
    TLSmudgeToolController() : TLFreehandToolController(QStringLiteral("TLSmudgeTool")) {}
    friend class TLToolOptions2Controller;
};

class TLWetPaintToolController : public TLFreehandToolController {
public:
    // The freehand binding, then the load-paint button.
    void configure() override;
    // Also: a change of the tool's brush's "paintAutoload" updates the load-paint button.
    void presetItemChanged(const TavNotification& notification) override;
    // "Load Paint" over the canvas.
    void showContextMenuWithEventObject(const std::shared_ptr<TavEvent>& event, const QVariant& object) override;
    void loadPaintMenuAction();
    // Enabled exactly while the active tool's brush does not load paint by itself.
    void updateLoadButton();

    TLActionButton* loadPaintButton() const { return m_loadPaintButton; }
    void setLoadPaintButton(TLActionButton* button) { m_loadPaintButton = button; }

protected:
    TLWetPaintToolController() : TLFreehandToolController(QStringLiteral("TLWetPaintTool")) {}
    friend class TLToolOptions2Controller;

private:
    QPointer<TLActionButton> m_loadPaintButton;
};
