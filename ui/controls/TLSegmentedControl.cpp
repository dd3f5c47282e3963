/*
 * Keeps the state of a row of segments and turns mouse presses into selection changes and an
 * action call. A press is mapped to a segment by its x position, checked against the enabled flag,
 * applied as the tracking mode says and then reported. Selection lives in a flag on each segment,
 * so several can be set at once. Accessors accept an index out of range: setters ignore it and
 * getters return a neutral value.
 */
#include "ui/controls/TLSegmentedControl.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

TLSegmentedControl::TLSegmentedControl(QWidget* parent, TLControlSize size) : QWidget(parent), m_controlSize(size)
{
    setFocusPolicy(Qt::NoFocus);
}

void TLSegmentedControl::setSegmentCount(int count)
{
    // Growing appends default segments; shrinking drops the last ones with their labels, tags and
    // selection. A negative count empties the control.
    m_segments.resize(size_t(std::max(count, 0)));
    update();
}

void TLSegmentedControl::setLabelForSegment(const QString& label, int segment)
{
    if (!isValidSegment(segment)) return;
    m_segments[size_t(segment)].label = label;
    update();
}

QString TLSegmentedControl::labelForSegment(int segment) const { return isValidSegment(segment) ? m_segments[size_t(segment)].label : QString(); }

void TLSegmentedControl::setImageForSegment(const QImage& image, int segment)
{
    if (!isValidSegment(segment)) return;
    m_segments[size_t(segment)].image = image;
    update();
}

QImage TLSegmentedControl::imageForSegment(int segment) const { return isValidSegment(segment) ? m_segments[size_t(segment)].image : QImage(); }

void TLSegmentedControl::setTagForSegment(int tag, int segment)
{
    if (isValidSegment(segment)) m_segments[size_t(segment)].tag = tag;
}

// The 0 for an invalid index is also the tag of a segment that was never given one.
int TLSegmentedControl::tagForSegment(int segment) const { return isValidSegment(segment) ? m_segments[size_t(segment)].tag : 0; }

void TLSegmentedControl::setEnabledForSegment(bool enabled, int segment)
{
    if (!isValidSegment(segment)) return;
    m_segments[size_t(segment)].enabled = enabled;
    update();
}

// False for an invalid index, which is how mousePressEvent rejects the -1 of a point outside.
bool TLSegmentedControl::isEnabledForSegment(int segment) const { return isValidSegment(segment) && m_segments[size_t(segment)].enabled; }

void TLSegmentedControl::setWidthForSegment(double width, int segment)
{
    // Only stored here: segmentAtPoint divides the control equally whatever the widths are.
    if (isValidSegment(segment)) m_segments[size_t(segment)].width = width;
}

double TLSegmentedControl::widthForSegment(int segment) const { return isValidSegment(segment) ? m_segments[size_t(segment)].width : 0; }

void TLSegmentedControl::setToolTipForSegment(const QString& toolTip, int segment)
{
    if (isValidSegment(segment)) m_segments[size_t(segment)].toolTip = toolTip;
}

QString TLSegmentedControl::toolTipForSegment(int segment) const { return isValidSegment(segment) ? m_segments[size_t(segment)].toolTip : QString(); }

bool TLSegmentedControl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString own = toolTipForSegment(segmentAtPoint(help->pos()));
        if (!own.isEmpty()) {
            QToolTip::showText(help->globalPos(), own, this);
            return true;
        }
    }
    // A segment without its own text falls through to the widget's ordinary tool tip.
    return QWidget::event(event);
}

void TLSegmentedControl::setSelectedForSegment(bool selected, int segment)
{
    if (!isValidSegment(segment)) return;
    // Leaves the other segments as they are, unlike setSelectedSegment.
    m_segments[size_t(segment)].selected = selected;
    update();
}

bool TLSegmentedControl::isSelectedForSegment(int segment) const { return isValidSegment(segment) && m_segments[size_t(segment)].selected; }

int TLSegmentedControl::selectedSegment() const
{
    // With segments 1 and 3 selected this gives 1, so toggled segments have to be queried one by
    // one.
    const auto selected = std::find_if(m_segments.begin(), m_segments.end(), [](const Segment& s) { return s.selected; });
    return selected == m_segments.end() ? -1 : int(selected - m_segments.begin());
}

void TLSegmentedControl::setSelectedSegment(int segment)
{
    // An index that matches no segment clears them all.
    for (size_t i = 0; i < m_segments.size(); ++i) m_segments[i].selected = int(i) == segment;
    update();
}

bool TLSegmentedControl::selectSegmentWithTag(int tag)
{
    // The first match wins when tags repeat, and untagged segments match 0.
    const auto tagged = std::find_if(m_segments.begin(), m_segments.end(), [tag](const Segment& s) { return s.tag == tag; });
    if (tagged == m_segments.end()) return false;
    setSelectedSegment(int(tagged - m_segments.begin()));
    return true;
}

void TLSegmentedControl::setControlSize(TLControlSize size)
{
    m_controlSize = size;
    update();
}

int TLSegmentedControl::segmentAtPoint(const QPointF& point) const
{
    const int count = segmentCount();
    if (count == 0 || width() <= 0 || point.x() < 0 || point.x() >= width()) return -1;
    // In a width of 90 with 3 segments, x 65 gives 65 * 3 / 90 = 2.17, so segment 2. The clamp
    // keeps the result a valid index.
    return std::clamp(int(point.x() * count / width()), 0, count - 1);
}

void TLSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    const int segment = segmentAtPoint(event->position());
    if (event->button() != Qt::LeftButton || !isEnabledForSegment(segment)) return;
    // Stored before the action runs, so the action can tell which segment was toggled even when
    // selectedSegment returns a lower one.
    m_lastClickedSegment = segment;
    if (m_trackingMode == TrackingMode::SelectAny)
        setSelectedForSegment(!isSelectedForSegment(segment), segment);
    else
        setSelectedSegment(segment);
    if (m_action) m_action();
    // Must follow the action, which would otherwise find nothing selected. The mode is read after
    // the callback, so the action must not destroy the control.
    if (m_trackingMode == TrackingMode::Momentary) setSelectedSegment(-1);
}
