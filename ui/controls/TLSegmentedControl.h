#pragma once
// The platform's segmented control: segments side by side, each with a label or an image, a tag,
// an enabled flag, a selected flag and a width, and a tracking mode saying what a press does:
// select one segment, toggle any, or select one only while the action runs (momentary). A press
// on an enabled segment selects as the mode says and sends the action. The themed kinds paint
// their own faces; the segment under a point is found in equal slices of the width, as they
// are drawn.

#include "ui/controls/TLControlSize.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TLSegmentedControl : public QWidget {
public:
    enum class TrackingMode { SelectOne, SelectAny, Momentary };

    explicit TLSegmentedControl(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    void setSegmentCount(int count);
    int segmentCount() const { return int(m_segments.size()); }
    void setLabelForSegment(const QString& label, int segment);
    QString labelForSegment(int segment) const;
    void setImageForSegment(const QImage& image, int segment);
    QImage imageForSegment(int segment) const;
    void setTagForSegment(int tag, int segment);
    int tagForSegment(int segment) const;
    void setEnabledForSegment(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const;
    void setWidthForSegment(double width, int segment);
    double widthForSegment(int segment) const;
    // The segment's own tool tip, shown over it instead of the control's; none when empty.
    void setToolTipForSegment(const QString& toolTip, int segment);
    QString toolTipForSegment(int segment) const;
    void setSelectedForSegment(bool selected, int segment);
    bool isSelectedForSegment(int segment) const;

    // The lowest selected segment; -1 for none.
    int selectedSegment() const;
    // Selects only that segment; -1 deselects every segment.
    void setSelectedSegment(int segment);
    // False, deselecting nothing, when no segment has the tag.
    bool selectSegmentWithTag(int tag);

    TrackingMode trackingMode() const { return m_trackingMode; }
    void setTrackingMode(TrackingMode mode) { m_trackingMode = mode; }
    TLControlSize controlSize() const { return m_controlSize; }
    void setControlSize(TLControlSize size);
    // The segment the last press went to; -1 before the first.
    int lastClickedSegment() const { return m_lastClickedSegment; }
    // Sent after a press selected a segment.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // The segment under the point; -1 outside.
    int segmentAtPoint(const QPointF& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool isValidSegment(int segment) const { return segment >= 0 && segment < segmentCount(); }

private:
    struct Segment {
        QString label;
        QImage image;
        QString toolTip;
        int tag = 0;
        bool enabled = true;
        bool selected = false;
        double width = 0;
    };

    std::vector<Segment> m_segments;
    TrackingMode m_trackingMode = TrackingMode::SelectOne;
    TLControlSize m_controlSize;
    std::function<void()> m_action;
    int m_lastClickedSegment = -1;
};
