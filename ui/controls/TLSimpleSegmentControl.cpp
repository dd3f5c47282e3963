/*
 * Paints a segmented control itself: a face of fixed height is cut into equal slices, and each
 * slice gets its highlight, divider and then an image or a title. The order matters, because later
 * layers cover earlier ones. The slices come from the face and the segment count, not from the
 * widths that updateSegmentWidths hands to setWidthForSegment. The control size selects the face
 * height, its vertical shift, the font size and the title's lift.
 */
#include "ui/controls/TLSimpleSegmentControl.h"

#include "ui/controls/TLThemeDrawing.h"
#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QPainter>

TLSimpleSegmentControl::TLSimpleSegmentControl(QWidget* parent, TLControlSize size) : TLSegmentedControl(parent, size) {}

void TLSimpleSegmentControl::updateSegmentWidths()
{
    const int count = segmentCount();
    // A control 200 wide with four segments gives 200 / 4 - 2 = 48 for each. Without segments the
    // loop never runs, so nothing is divided by zero.
    for (int i = 0; i < count; ++i) setWidthForSegment(double(width()) / count - 2, i);
}

// The face sits a little above the middle: at Regular size, bounds 30 high give y = (30 - 18) / 2
// - 2 = 4. The y is counted from 0 and not from bounds.y(), which fits the widget's own rect.
QRectF TLSimpleSegmentControl::drawingRectForBounds(const QRectF& bounds) const
{
    switch (controlSize()) {
    case TLControlSize::Small:
        return {bounds.x(), (bounds.height() - 16) / 2 - 1, bounds.width(), 16};
    case TLControlSize::Mini:
        return {bounds.x(), (bounds.height() - 12) / 2 - 3, bounds.width(), 12};
    case TLControlSize::Regular:
        break;
    }
    return {bounds.x(), (bounds.height() - 18) / 2 - 2, bounds.width(), 18};
}

QRectF TLSimpleSegmentControl::segmentRectInFace(const QRectF& face, int segment) const
{
    // Needs at least one segment; paintEvent calls this only from its loop over the segments.
    const double width = face.width() / segmentCount();
    return {face.x() + segment * width, face.y(), width, face.height()};
}

void TLSimpleSegmentControl::drawHighlightForSegmentBoundsForSegment(QPainter& painter, const QRectF& bounds, int segment) const
{
    const QColor fill = QColor::fromRgbF(themedrawing::kHighlightWhite, themedrawing::kHighlightWhite, themedrawing::kHighlightWhite);
    QRectF square = bounds;
    // In an end segment the square fill covers just the inner half, so the rounded fill below
    // leaves its outer corners round. A middle segment is filled square all over.
    if (segment == 0) {
        square.setLeft(bounds.center().x());
    } else if (segment == segmentCount() - 1) {
        square.setRight(bounds.center().x());
    }
    painter.fillRect(square, fill);
    themedrawing::fillRoundedRect(painter, bounds, themedrawing::kFaceRadius, fill);
}

QRectF TLSimpleSegmentControl::titleRectForBoundsForSegment(const QRectF& bounds, int segment) const
{
    const double lift = controlSize() == TLControlSize::Regular ? 2 : 1;
    // Only the font matters for measuring, so the colour is left invalid.
    return themedrawing::centredTitleRect(bounds, labelForSegment(segment), attributedTitleWithColor({}).font, lift);
}

TLTextAttributes TLSimpleSegmentControl::attributedTitleWithColor(const QColor& color) const
{
    const double size = controlSize() == TLControlSize::Regular ? 13 : 11;
    return {TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue"), size), color, Qt::AlignHCenter, 0};
}

void TLSimpleSegmentControl::paintEvent(QPaintEvent* event)
{
    (void)event;
    const int count = segmentCount();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF face = themedrawing::integralRect(drawingRectForBounds(QRectF(rect())));
    themedrawing::fillRoundedRect(painter, face, themedrawing::kFaceRadius, themedrawing::themeColor(color::tavloraDarkGrayColor()));
    for (int i = 0; i < count; ++i) {
        const QRectF segment = segmentRectInFace(face, i);
        const double opacity = isEnabledForSegment(i) ? 1 : themedrawing::kDisabledOpacity;
        const bool selected = isSelectedForSegment(i);
        if (selected) drawHighlightForSegmentBoundsForSegment(painter, segment, i);
        const TavColor textColor = selected ? color::tavloraDarkerGrayColor() : color::tavloraLightGrayColor();
        // Painted after the highlight, which would otherwise hide it. The divider takes the last
        // point of its slice: with slices 50 wide from x = 0, the first one is at 49.
        if (i < count - 1)
            painter.fillRect(QRectF(segment.right() - 1, face.y(), 1, face.height()),
                             themedrawing::themeColor(color::tavloraDarkerGrayColor(), opacity));
        const QImage image = imageForSegment(i);
        // An image replaces the label; the continue below skips the title.
        if (!image.isNull()) {
            const QImage tinted = themedrawing::tintedImage(image, textColor);
            const QPointF origin(segment.center().x() - image.width() / 2.0, segment.center().y() - image.height() / 2.0);
            themedrawing::drawImageAt(painter, origin, tinted, selected ? opacity : 1);
            continue;
        }
        themedrawing::drawTitle(painter, titleRectForBoundsForSegment(segment, i), labelForSegment(i),
                                attributedTitleWithColor(themedrawing::themeColor(textColor, opacity)));
    }
}
