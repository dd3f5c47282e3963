#pragma once
// A caption bound to nothing that can be dragged sideways: it shows the resize-left-right cursor,
// reports the mouse to its delegate, which computes and applies the value, and offers a drag
// table of three segments mapping a position between 0 and 1 onto a value: a fine span for small
// values and a coarse one for large ones.

#include "ui/controls/TLLabel.h"

#include <array>

class QMouseEvent;

class SimpleDragLabelDelegate {
public:
    virtual ~SimpleDragLabelDelegate() = default;
    virtual void mouseDidDownLabelWithEvent(QMouseEvent* event) = 0;
    virtual void mouseDidDraggedLabel(QMouseEvent* event) = 0;
    virtual void mouseDidUpLabelWithEvent(QMouseEvent* event) = 0;
};

class TLSimpleDragLabel : public TLLabel {
public:
    // A pair of bounds, low then high.
    using Range = std::array<double, 2>;
    // One segment of the drag table: positions in `positions` map linearly onto `values`.
    struct Segment {
        Range positions;
        Range values;
    };

    explicit TLSimpleDragLabel(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    // Not owned; the delegate outlives the label or is cleared first.
    void setLabelDelegate(SimpleDragLabelDelegate* delegate) { m_labelDelegate = delegate; }
    SimpleDragLabelDelegate* labelDelegate() const { return m_labelDelegate; }

    float widthDragArea() const { return m_widthDragArea; }
    void setWidthDragArea(float width) { m_widthDragArea = width; }
    float endingFirstArea() const { return m_endingFirstArea; }
    void setEndingFirstArea(float position) { m_endingFirstArea = position; }
    float endingSecondArea() const { return m_endingSecondArea; }
    void setEndingSecondArea(float position) { m_endingSecondArea = position; }
    float endingThirdArea() const { return m_endingThirdArea; }
    void setEndingThirdArea(float position) { m_endingThirdArea = position; }
    float maxValueFirstArea() const { return m_maxValueFirstArea; }
    void setMaxValueFirstArea(float value) { m_maxValueFirstArea = value; }
    float maxValueSecondArea() const { return m_maxValueSecondArea; }
    void setMaxValueSecondArea(float value) { m_maxValueSecondArea = value; }
    float maxValueThirdArea() const { return m_maxValueThirdArea; }
    void setMaxValueThirdArea(float value) { m_maxValueThirdArea = value; }
    // Kept for the delegate: the pointer's x and the drag position at the start of a drag.
    float beginLocation() const { return m_beginLocation; }
    void setBeginLocation(float x) { m_beginLocation = x; }
    float beginValue() const { return m_beginValue; }
    void setBeginValue(float value) { m_beginValue = value; }

    // Position -> value through the first segment (in table order, bounds included) holding the
    // position; a position outside every segment is its own value.
    double getCurvatureValueForValue(double position) const;
    // Value -> position through the first segment holding the value; else the value itself.
    double getValueForCurvatureValue(double value) const;
    // The two linear maps of one segment: position -> value and value -> position.
    static double getValueWithCurvatureRangeWithValue(const Segment& segment, double position);
    static double getValueWithRangeWithCurvatureValue(const Segment& segment, double value);
    static float getMinFromRange(const Range& range) { return float(range[0]); }
    static float getMaxFromRange(const Range& range) { return float(range[1]); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Rebuilt from the six area fields at creation and at every mouse-down.
    void rebuildDragTable();

    SimpleDragLabelDelegate* m_labelDelegate = nullptr;
    float m_widthDragArea = 1000;
    float m_endingFirstArea = 0.5f;
    float m_endingSecondArea = 0.75f;
    float m_endingThirdArea = 1.0f;
    float m_maxValueFirstArea = 0.96f;
    float m_maxValueSecondArea = 3.84f;
    float m_maxValueThirdArea = 192;
    float m_beginLocation = 0;
    float m_beginValue = 0;
    std::array<Segment, 3> m_dragTable{};
};
