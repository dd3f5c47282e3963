/*
 * Paints a row of equally wide segments with their titles. paintEvent divides the width by the
 * segment count and, for each segment, picks the title colour from the enabled and selected state
 * kept by TLSegmentedControl, then draws the highlight, the lines and the title. The order
 * matters, because later drawing covers earlier. The title's font comes from
 * attributedTitleWithColor both when it is measured and when it is drawn, so the two agree.
 */
#include "ui/dock/TLPanelControl.h"

#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr double kSmallFontSize = 11;
constexpr double kRegularFontSize = 13;
const QColor kDisabledTitleColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
const QColor kDividerColor = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
const QColor kRuleColor = QColor::fromRgbF(0.17f, 0.17f, 0.17f);
constexpr double kHairline = 0.5;
}  // namespace

TLPanelControl::TLPanelControl(QWidget* parent) : TLSegmentedControl(parent) {}

void TLPanelControl::setAction(std::function<void(int segment)> action)
{
    // The base class's action takes no argument, so the wrapper reads the selected segment when it
    // runs, not when it is set. It captures this and must not outlive the control.
    TLSegmentedControl::setAction([this, action = std::move(action)] { action(selectedSegment()); });
}

TLPanelControl::TextAttributes TLPanelControl::attributedTitleWithColor(const QColor& color) const
{
    const double size = controlSize() == ControlSize::Small ? kSmallFontSize : kRegularFontSize;
    return {TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue"), size), color, Qt::AlignHCenter};
}

QRectF TLPanelControl::titleRectForBoundsForSegment(const QRectF& bounds, int segment) const
{
    // Only the font is used here, so the colour passed has no effect on the result.
    const TextAttributes attributes = attributedTitleWithColor(color::qColor(color::tavloraLightGrayColor()));
    const QFontMetricsF metrics(attributes.font);
    // One line, cut at the segment's width.
    const QString label = metrics.elidedText(labelForSegment(segment), Qt::ElideRight, bounds.width());
    // Capped at the segment's height, so that in a low control the centring below does not start
    // from a negative margin.
    const double titleHeight = std::min(metrics.boundingRect(bounds, Qt::TextSingleLine, label).height(), bounds.height());
    const double lift = controlSize() == ControlSize::Small ? 1 : 2;
    QRectF title = bounds;
    // Centres the title, then lifts it a little. In a small control with bounds from 0 to 24 and a
    // title 14 high, the top is (24 - 14) / 2 + 0 - 1 = 4. setY moves the top edge and leaves the
    // bottom where it is, so the height has to be set afterwards.
    title.setY((bounds.height() - titleHeight) / 2 + bounds.y() - lift);
    title.setHeight(titleHeight);
    return title;
}

// Keeps the highlight off the dividers. With three segments of 100 the dividers cover 100 to 101
// and 200 to 201; the first highlight fills 0 to 99, the second 101 to 199, and the last starts at
// 201.
void TLPanelControl::drawHighlightForSegmentBoundsForSegment(QPainter& painter, const QRectF& bounds, int segment) const
{
    QRectF highlight = bounds.toAlignedRect();
    highlight.setHeight(highlight.height() - 1);
    if (segment == 0) {
        highlight.setWidth(highlight.width() - 1);
    } else {
        // The last segment keeps its width: its highlight runs to the control's edge.
        highlight.translate(1, 0);
        if (segment != segmentCount() - 1) highlight.setWidth(highlight.width() - 2);
    }
    painter.fillRect(highlight, color::qColor(color::tavloraLightGrayColor()));
}

void TLPanelControl::paintEvent(QPaintEvent*)
{
    const int count = segmentCount();
    // Also keeps the division by the count below from dividing by zero.
    if (count == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF full = drawingRectForBounds(QRectF(rect())).toAlignedRect();
    const double segmentWidth = full.width() / count;
    for (int i = 0; i < count; ++i) {
        const QRectF segment(full.x() + i * segmentWidth, full.y(), segmentWidth, full.height());
        QColor titleColor = color::qColor(color::tavloraLightGrayColor());
        // Disabled is tested before selected, so a selected segment that is disabled gets a grey
        // title and no highlight.
        if (!isEnabledForSegment(i)) {
            titleColor = kDisabledTitleColor;
        } else if (i == selectedSegment()) {
            drawHighlightForSegmentBoundsForSegment(painter, segment, i);
            titleColor = color::qColor(color::tavloraDarkerGrayColor());
        }
        // Rounding out to whole units turns the hairline at 100 to 100.5 into a line from 100 to
        // 101. The last segment has no divider after it.
        if (i < count - 1) painter.fillRect(QRectF(segment.x() + segmentWidth, segment.y(), kHairline, segment.height()).toAlignedRect(), kDividerColor);
        painter.fillRect(QRectF(full.x(), full.height() - 1, full.width(), kHairline).toAlignedRect(), kRuleColor);
        // Tested only after the highlight and the lines, so a segment without a label still shows
        // them.
        if (labelForSegment(i).isEmpty()) continue;
        const TextAttributes attributes = attributedTitleWithColor(titleColor);
        painter.setFont(attributes.font);
        painter.setPen(attributes.color);
        const QRectF title = titleRectForBoundsForSegment(segment, i);
        // No vertical alignment is given, so the text starts at the top of the rectangle, which
        // already holds the vertical position. The rectangle keeps the segment's full width, so
        // the label is cut where it was when measured.
        painter.drawText(title, int(attributes.alignment) | Qt::TextSingleLine,
                         QFontMetricsF(attributes.font).elidedText(labelForSegment(i), Qt::ElideRight, title.width()));
    }
}
