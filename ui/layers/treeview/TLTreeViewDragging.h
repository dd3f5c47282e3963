#pragma once
// The in-window drag of a tree view's rows, in place of the outline view's dragging session. A
// press on a row followed by a movement drags that row, or every selected row when the row is
// selected, as a picture that follows the pointer over the window. While the pointer is over the
// list, its row proposes a drop position (a parent item and a child position in the client's
// order, -1 for a drop on the parent itself) and the client validates it; the release drops at
// the last accepted position, and Escape or a release elsewhere drops nothing. Near the list's top
// or bottom the list scrolls by itself (TLAutoscroll). The tree view passes every step to its data
// source under the outline view's operation names.
//
// Proposals: over the upper or lower quarter of a group row the drop goes above or below the
// group (below an expanded group with children: before its first child); over its middle, on the
// group itself. Over the upper half of another row the drop goes above it, else below it. Below
// the last row, the drop goes to the end of the top level. Main thread only.

#include "ui/dock/TLPanGestureRecognizer.h"
#include "ui/dock/TLScrollDisplayLink.h"
#include "ui/layers/treeview/TLTreeDragging.h"

#include <QMimeData>

#include <memory>
#include <vector>

class TLDragPicture;
class TLTreeView;

class TLTreeViewDragging : public TLPanGestureRecognizerDelegate {
public:
    // A parent item and a child position in the client's order; -1 is a drop on the parent.
    struct Proposal {
        TLTreeItemPtr item;
        qint64 childIndex = -1;
    };

    explicit TLTreeViewDragging(TLTreeView& treeView);
    ~TLTreeViewDragging() override;

    // Watches the tree view's list (its visible area); binding the same list again changes nothing.
    void attach();
    bool isDragging() const { return m_session != nullptr; }
    // The drop position a point of the list's visible area proposes.
    Proposal proposalAtPoint(const QPoint& point);

    bool gestureRecognizerShouldBegin(TLPanGestureRecognizer& recognizer) override;
    void handlePanGesture(TLPanGestureRecognizer& recognizer) override;

private:
    struct Session;

    void begin(TLPanGestureRecognizer& recognizer);
    void move(TLPanGestureRecognizer& recognizer);
    void autoscroll();
    // Proposes and validates the drop under the pointer.
    void validateAtPointer();
    void end(bool drop);
    // The dragged rows' frames together, and their pictures in that frame.
    QRect boundsOfRows() const;
    QImage pictureOfRows() const;
    TLTreeDragging info() const;

    TLTreeView& m_treeView;
    std::unique_ptr<TLPanGestureRecognizer> m_recognizer;
    std::unique_ptr<Session> m_session;
    TLScrollDisplayLink m_autoscroll;
};
