#pragma once
// The themed segmented control: a dark-grey rounded face split into equal segments with dark
// dividers; the selected segment lit in near-white with dark text, the lit segment rounded only on
// the control's outer edge; disabled segments at half opacity. A segment shows its image (tinted)
// or else its label.

#include "ui/controls/TLSegmentedControl.h"
#include "ui/controls/TLTextAttributes.h"

class QPainter;

class TLSimpleSegmentControl : public TLSegmentedControl {
public:
    explicit TLSimpleSegmentControl(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    // Every segment's width becomes the control's width over the segment count, less 2.
    void updateSegmentWidths();
    // Fills the segment's square part, then the segment rounded.
    void drawHighlightForSegmentBoundsForSegment(QPainter& painter, const QRectF& bounds, int segment) const;
    virtual QRectF drawingRectForBounds(const QRectF& bounds) const;
    QRectF titleRectForBoundsForSegment(const QRectF& bounds, int segment) const;
    TLTextAttributes attributedTitleWithColor(const QColor& color) const;
    // S(i): the i-th equal slice of the face.
    QRectF segmentRectInFace(const QRectF& face, int segment) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
