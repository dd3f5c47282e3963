#pragma once
// A caption bound to a numeric property that changes the value when dragged sideways: one point
// of pointer movement moves the property's position by the range over the drag span (200 points,
// 500 with a curvature, half of each a side of zero when the minimum is negative). A looping
// property wraps from one end of its range to the other and the drag goes on from there. Every
// write continues the control gesture; the release ends it without writing.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLLabel.h"

#include <QCursor>
#include <QPointF>

class QMouseEvent;
class TavNotification;
class TLDragLabel;

// Every message is optional.
class TLDragLabelDelegate {
public:
    virtual ~TLDragLabelDelegate() = default;
    virtual void dragLabelDidStartDragging(TLDragLabel* label) { (void)label; }
    virtual void dragLabelValueChanged(TLDragLabel* label) { (void)label; }
    virtual void dragLabelDidEndDragging(TLDragLabel* label) { (void)label; }
};

class TLDragLabel : public TLLabel, public TLControlProtocol {
public:
    explicit TLDragLabel(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);
    ~TLDragLabel() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }
    // Not owned; the delegate outlives the label or is cleared first.
    void setDragDelegate(TLDragLabelDelegate* delegate) { m_dragDelegate = delegate; }

    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    double floatValue() const { return m_floatValue; }
    float minDragArea() const { return m_minDragArea; }
    float maxDragArea() const { return m_maxDragArea; }
    bool expandedDragArea() const { return m_expandedDragArea; }
    QPointF beginLocation() const { return m_beginLocation; }
    float beginValue() const { return m_beginValue; }
    // The horizontal arrows of "DragLabelCursor", hot spot (8, 2).
    const QCursor& dragCursor() const { return m_dragCursor; }

    // Observers.
    void propertyValueChanged(const TavNotification& notification);
    void propertyMaximumValueChanged(const TavNotification& notification);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The drag position (in points along the span) where a value lies.
    float dragPositionOfValue(double value) const;
    // Writes (when bound) the value under the pointer at this window location, inside the
    // control gesture, and tells the delegate.
    void updateForLocation(const QPointF& location);
    void writeValueForLocation(const QPointF& location);
    bool showsDragCursor() const;

    std::shared_ptr<TavProperty> m_property;
    QString m_propertyName;
    double m_minValue = 0;
    double m_maxValue = 0;
    double m_floatValue = 0;
    float m_minDragArea = 0;
    float m_maxDragArea = 0;
    bool m_expandedDragArea = false;
    QPointF m_beginLocation;
    float m_beginValue = 0;
    QCursor m_dragCursor;
    TLDragLabelDelegate* m_dragDelegate = nullptr;
    bool m_dragging = false;
};
