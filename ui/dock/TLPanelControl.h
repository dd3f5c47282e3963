#pragma once
// The segmented control of the panels' layouts, in the theme's colours: equal segments side by
// side, the selected one lit in light grey with dark text, thin dark dividers between segments and
// a faint rule along the bottom. Pressing an enabled segment selects it and calls the action.
// Main thread only.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;

class TLPanelControl : public QWidget {
public:
    enum class ControlSize { Regular, Small };

    // What a segment's label is drawn with.
    struct TextAttributes {
        QFont font;
        QColor color;
        Qt::Alignment alignment = Qt::AlignHCenter;
    };

    explicit TLPanelControl(QWidget* parent = nullptr);

    void setSegmentCount(int count);
    int segmentCount() const { return int(m_segments.size()); }
    void setLabelForSegment(const QString& label, int segment);
    QString labelForSegment(int segment) const;
    void setEnabledForSegment(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const;
    // -1: none.
    void setSelectedSegment(int segment);
    int selectedSegment() const { return m_selectedSegment; }
    void setControlSize(ControlSize size);
    ControlSize controlSize() const { return m_controlSize; }
    // Called after a press selected a segment.
    void setAction(std::function<void(int segment)> action) { m_action = std::move(action); }

    QRectF drawingRectForBounds(const QRectF& bounds) const { return bounds; }
    // The label's rectangle in a segment, centred on its measured height.
    QRectF titleRectForBoundsForSegment(const QRectF& bounds, int segment) const;
    void drawHighlightForSegmentBoundsForSegment(QPainter& painter, const QRectF& bounds, int segment) const;
    TextAttributes attributedTitleWithColor(const QColor& color) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Segment {
        QString label;
        bool enabled = true;
    };
    bool isValidSegment(int segment) const { return segment >= 0 && segment < segmentCount(); }

    std::vector<Segment> m_segments;
    int m_selectedSegment = -1;
    ControlSize m_controlSize = ControlSize::Regular;
    std::function<void(int)> m_action;
};
