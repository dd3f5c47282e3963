/*
 * Passes mouse presses, drags and releases on a label to a delegate and converts between drag
 * positions and values through a piecewise linear table. The label works out no value during a
 * drag; the conversion methods are there for the delegate to call. New area bounds reach the table
 * only at the next mouse press, so a conversion made before then still uses the old ones.
 */
#include "ui/controls/TLSimpleDragLabel.h"

#include <QMouseEvent>

namespace {

bool rangeContains(const TLSimpleDragLabel::Range& range, double x) { return x >= range[0] && x <= range[1]; }

// x in `from` mapped linearly onto `to`; an empty `from` gives `to`'s start.
double mapBetweenRanges(double x, const TLSimpleDragLabel::Range& from, const TLSimpleDragLabel::Range& to)
{
    const double span = from[1] - from[0];
    if (span == 0) return to[0];
    // With the default table, position 0.6 falls in the second segment: (0.6 - 0.5) / 0.25 = 0.4,
    // so the value is 0.96 + 0.4 * 2.88 = 2.112.
    return to[0] + (x - from[0]) / span * (to[1] - to[0]);
}

}  // namespace

TLSimpleDragLabel::TLSimpleDragLabel(QWidget* parent, TLControlSize size) : TLLabel(parent, size)
{
    setMouseTracking(true);
    rebuildDragTable();
}

void TLSimpleDragLabel::rebuildDragTable()
{
    m_dragTable = {Segment{{0, m_endingFirstArea}, {0, m_maxValueFirstArea}},
                   Segment{{m_endingFirstArea, m_endingSecondArea}, {m_maxValueFirstArea, m_maxValueSecondArea}},
                   Segment{{m_endingSecondArea, m_endingThirdArea}, {m_maxValueSecondArea, m_maxValueThirdArea}}};
}

double TLSimpleDragLabel::getValueWithCurvatureRangeWithValue(const Segment& segment, double position)
{
    return mapBetweenRanges(position, segment.positions, segment.values);
}

double TLSimpleDragLabel::getValueWithRangeWithCurvatureValue(const Segment& segment, double value)
{
    return mapBetweenRanges(value, segment.values, segment.positions);
}

double TLSimpleDragLabel::getCurvatureValueForValue(double position) const
{
    // Neighbouring segments share a bound, so 0.5 lies in two of them; both map it to 0.96 and the
    // curve has no jump.
    for (const Segment& segment : m_dragTable)
        if (rangeContains(segment.positions, position)) return getValueWithCurvatureRangeWithValue(segment, position);
    return position;
}

double TLSimpleDragLabel::getValueForCurvatureValue(double value) const
{
    for (const Segment& segment : m_dragTable)
        if (rangeContains(segment.values, value)) return getValueWithRangeWithCurvatureValue(segment, value);
    return value;
}

void TLSimpleDragLabel::enterEvent(QEnterEvent* event)
{
    (void)event;
    setCursor(Qt::SizeHorCursor);
}

void TLSimpleDragLabel::leaveEvent(QEvent* event)
{
    (void)event;
    setCursor(Qt::ArrowCursor);
}

void TLSimpleDragLabel::mousePressEvent(QMouseEvent* event)
{
    // Comes before the delegate call, so conversions made there use the current bounds.
    rebuildDragTable();
    if (m_labelDelegate) m_labelDelegate->mouseDidDownLabelWithEvent(event);
}

void TLSimpleDragLabel::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking also delivers moves with no button held; those are not drags.
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (cursor().shape() != Qt::SizeHorCursor) setCursor(Qt::SizeHorCursor);
    if (m_labelDelegate) m_labelDelegate->mouseDidDraggedLabel(event);
}

void TLSimpleDragLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The pressed label keeps receiving the mouse, so a drag can end outside it.
    if (!rect().contains(event->position().toPoint())) setCursor(Qt::ArrowCursor);
    if (m_labelDelegate) m_labelDelegate->mouseDidUpLabelWithEvent(event);
}
