#pragma once
// The view of a row or column container with separators: it draws nothing itself, shows the
// resize cursor over the separator gaps its container reports, and turns a drag that starts on a
// gap into the container's separator calls. The last offset of a drag is applied once more on
// the next turn of the event loop, after the release has been handled, and then the drag ends.
// Main thread only.

#include "ui/dock/TLDockSeparatorDelegate.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QWidget>

class TLDockView : public QWidget {
public:
    explicit TLDockView(QWidget* parent = nullptr);

    // The container; not owned, and it clears itself before it goes away.
    void setDelegate(TLDockSeparatorDelegate* delegate) { m_delegate = delegate; }
    TLDockSeparatorDelegate* delegate() const { return m_delegate; }

    // Takes the separator rectangles anew from the delegate.
    void updateSeparatorTrackingRects();
    void removeTrackingRects();
    const QList<QRect>& trackingRects() const { return m_trackingRects; }
    // Up-down over a horizontal separator, left-right over a vertical one.
    Qt::CursorShape separatorCursor() const { return m_separatorIsHorizontal ? Qt::SplitVCursor : Qt::SplitHCursor; }
    void finalizeDragging(QPointF offset);

    bool moveCursor() const { return m_moveCursor; }
    bool dragging() const { return m_dragging; }
    bool separatorIsHorizontal() const { return m_separatorIsHorizontal; }
    QPointF dragStartPoint() const { return m_dragStartPoint; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The gaps are the only parts of the view its docks leave uncovered: the pointer leaves a gap
    // into a dock's view (Qt tells only the dock) or out of the window.
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Enters or leaves a separator rectangle as the pointer moves.
    void trackPointer(QPointF point);
    void setPointerOverSeparator(const QRect* separator);

    QList<QRect> m_trackingRects;
    QPointF m_dragStartPoint;
    bool m_dragging = false;
    bool m_moveCursor = false;
    bool m_separatorIsHorizontal = false;
    TLDockSeparatorDelegate* m_delegate = nullptr;
};
