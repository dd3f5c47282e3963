#pragma once
// The panels column at the right of the main window: a column of tabbed groups, 252 to 350
// points wide, whose groups the user resizes by dragging the gaps between them. The first group
// keeps its height and the last takes what is left; a live resize of any window starts from the
// groups' current heights, so the last group alone absorbs the change.

#include "engine/canvasview/TLDockController.h"
#include "ui/dock/TLDockSeparatorDelegate.h"
#include "ui/dock/TLDockSeparatorDrag.h"

#include <memory>

class TLDockView;

class TLPanelsGroupController : public TLDockController, public TLDockSeparatorDelegate {
public:
    static constexpr int32_t kWidth = 252;
    static constexpr int32_t kMaxWidth = 350;

    // The column with its layout "TLPanelsGroup" loaded, listening to the live resizes of every window.
    static std::shared_ptr<TLPanelsGroupController> create();
    ~TLPanelsGroupController() override;
    int containerType() const override { return TLDockContainerColumn; }
    int widthType() const override { return TLDockSizeResizable; }
    int heightType() const override { return TLDockSizeFill; }
    void layoutDocks() override;
    TLDockView* dockView() const;

    // The current sizes become the requested ones and the snapshot every later pass starts from.
    void windowWillStartLiveResize();
    void windowDidEndLiveResize() {}

    QList<QRect> separatorRects() const override { return TLDockSeparatorDrag::separatorRects(*this); }
    void separatorWillStartDraggingAtPoint(QPointF point) override { m_drag.start(*this, point); }
    void separatorDraggedByOffset(QPointF offset) override { m_drag.dragByOffset(*this, offset); }
    void separatorDidEndDragging() override {}
    const std::vector<std::shared_ptr<TLDockController>>& draggedDocks() const { return m_drag.draggedDocks(); }

private:
    TLPanelsGroupController();

    TLDockSeparatorDrag m_drag;
};
