#pragma once
// The body of a popover window: it fills the window, paints the content area in the background
// colour and leaves a transparent band on the attachment side, between the body and the point the
// popover is attached to. The band is as deep as the arrow height plus the distance; a margin
// around the content and a border around everything come on top. Rectangles here are measured
// the bottom-left way (see TLFlippedGeometry.h). Main thread only.

#include "platform/TavGeometry.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The side of the popover that carries the band and the attachment point.
enum TLPopoverPosition : unsigned {
    TLPopoverPositionRight = 0,   // attached at the right, the popover lies left of the point
    TLPopoverPositionTop = 1,     // attached at the top, the popover lies below the point
    TLPopoverPositionLeft = 2,    // attached at the left, the popover lies right of the point
    TLPopoverPositionBottom = 3,  // attached at the bottom, the popover lies above the point
};

class TLPopoverWindowFrame : public QWidget {
public:
    explicit TLPopoverWindowFrame(QWidget* parent = nullptr);

    // The frame around a content rectangle, and the content inside a frame.
    TavRect frameRectForContentRect(const TavRect& content) const;
    TavRect contentRectForFrameRect(const TavRect& frame) const;
    // Where the popover touches its point on a rectangle: the middle of the attachment side;
    // (0, 0) for an unknown side.
    TavPoint attachmentPointForRect(const TavRect& rect) const;
    TavPoint attachmentPoint() const { return attachmentPointForRect(bounds()); }
    TavRect bounds() const { return {0, 0, double(width()), double(height())}; }
    // The band between the body and the attachment point.
    double bandDepth() const { return m_arrowHeight + m_distance; }

    unsigned popoverPosition() const { return m_popoverPosition; }
    void setPopoverPosition(unsigned position) { m_popoverPosition = position; }
    double distance() const { return m_distance; }
    void setDistance(double distance) { m_distance = distance; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    double arrowHeight() const { return m_arrowHeight; }
    void setArrowHeight(double height) { m_arrowHeight = height; }
    double viewMargin() const { return m_viewMargin; }
    void setViewMargin(double margin) { m_viewMargin = margin; }
    const std::optional<QColor>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<QColor> color) { m_backgroundColor = std::move(color); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The rectangle with a band of the depth added on the attachment side (taken off when negative).
    TavRect rectWithBandOfDepth(const TavRect& rect, double depth) const;

    unsigned m_popoverPosition = TLPopoverPositionTop;
    double m_distance = 0;
    double m_borderWidth = 0;
    double m_arrowHeight = 0;
    double m_viewMargin = 0;
    std::optional<QColor> m_backgroundColor;
};
