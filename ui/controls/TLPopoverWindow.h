#pragma once
// The window of the application's own popover: a frameless tool window whose whole area is its
// frame view (the painted body and the transparent band), with the user's content view on the
// body. Sizes follow the content through the frame view's conversions; the window is masked to
// the body after every change, since there may be no compositor to show the band transparent.
// Frames are measured the bottom-left way on the screen (see TLFlippedGeometry.h) and converted to
// Qt's geometry when the window is placed. It may take the keyboard focus. Main thread only.

#include "platform/TavGeometry.h"
#include "ui/controls/TLPopoverWindowFrame.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class TLPopoverWindow : public QWidget {
public:
    // A hidden window sized for content of the rectangle's size.
    explicit TLPopoverWindow(const TavRect& contentRect);

    // The window takes the view, in place of (and deleting) the one it held.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return m_contentView; }
    TLPopoverWindowFrame* popoverWindowFrame() const { return m_frameView; }

    // The window at the screen's origin, sized for content of the size.
    void setContentSize(const TavSize& size);
    // The window keeps its origin and the content view its place: both grow or shrink to the size.
    void updateContentWithSize(const TavSize& size);
    unsigned popoverPosition() const { return m_frameView->popoverPosition(); }
    // The band moves to the other side; the attachment point keeps its place on the screen.
    void setPopoverPosition(unsigned position);
    double distance() const { return m_frameView->distance(); }
    // The body moves away from (or toward) the attachment point, which stays where it is.
    void setDistance(double distance);
    std::optional<QColor> popoverBackgroundColor() const { return m_frameView->backgroundColor(); }
    void setPopoverBackgroundColor(std::optional<QColor> color);
    bool canBecomeKeyWindow() const { return true; }

    // The window's frame on the screen, bottom-left.
    TavRect frame() const;
    void setFrameDisplay(const TavRect& frame, bool display);

private:
    // The content view's frame, bottom-left in the window.
    TavRect contentViewFrame() const;
    void setContentViewFrame(const TavRect& frame);
    void updateMask();

    TLPopoverWindowFrame* m_frameView = nullptr;
    QPointer<QWidget> m_contentView;
};
