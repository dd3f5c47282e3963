#pragma once
// The segmented control of the panels' layouts, in the theme's colours: equal segments side by
// side, the selected one lit in light grey with dark text, thin dark dividers between segments and
// a faint rule along the bottom. Pressing an enabled segment selects it and calls the action.
// Main thread only.

#include "ui/controls/TLSegmentedControl.h"
#include "ui/controls/TLTextAttributes.h"

#include <QRectF>

#include <functional>

class QPainter;

class TLPanelControl : public TLSegmentedControl {
public:
    using ControlSize = TLControlSize;
    using TextAttributes = TLTextAttributes;

    explicit TLPanelControl(QWidget* parent = nullptr);

    // Called with the segment after a press selected it.
    void setAction(std::function<void(int segment)> action);

    QRectF drawingRectForBounds(const QRectF& bounds) const { return bounds; }
    // The label's rectangle in a segment, centred on its measured height.
    QRectF titleRectForBoundsForSegment(const QRectF& bounds, int segment) const;
    void drawHighlightForSegmentBoundsForSegment(QPainter& painter, const QRectF& bounds, int segment) const;
    TextAttributes attributedTitleWithColor(const QColor& color) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
