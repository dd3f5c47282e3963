#pragma once
// The panels column at the right of the main window: a column of tabbed groups, 252 to 350
// points wide, whose groups the user resizes by dragging the gaps between them.

#include "app/canvas/TLDockController.h"
#include "ui/dock/TLDockSeparatorDelegate.h"
#include "ui/dock/TLDockSeparatorDrag.h"

#include <memory>

class TLDockView;

class TLPanelsGroupController : public TLDockController, public TLDockSeparatorDelegate {
public:
    static constexpr int32_t kWidth = 252;
    static constexpr int32_t kMaxWidth = 350;

    static std::shared_ptr<TLPanelsGroupController> create();
    ~TLPanelsGroupController() override;
    int containerType() const override { return TLDockContainerColumn; }
    int widthType() const override { return TLDockSizeResizable; }
    int heightType() const override { return TLDockSizeFill; }
    void layoutDocks() override;

    QList<QRect> separatorRects() const override { return TLDockSeparatorDrag::separatorRects(*this); }
    void separatorWillStartDraggingAtPoint(QPointF point) override { m_drag.start(*this, point); }
    void separatorDraggedByOffset(QPointF offset) override { m_drag.dragByOffset(*this, offset); }
    void separatorDidEndDragging() override {}

private:
    TLPanelsGroupController();
    TLDockView* dockView() const;

    TLDockSeparatorDrag m_drag;
};
