#pragma once
// The interactive plot of a tone or response curve: a grid, the curve (or every curve of a
// multi-curve object, the active one on top), its control points and a live stylus indicator.
// Clicking on the curve adds a point, dragging moves the active point, dragging an inner point far
// out of the plot or pressing Delete removes it. Where points may go is the curve's business; the
// editor only maps view positions into the curve's unit square, decides what was hit and calls
// the curve's editing operations in order.
//
// The editor edits either the multi-curve object a property set holds under its name (bound by
// the set's object walk) or, unbound, a curve of its own. Its geometry is measured from the lower
// left corner (y upwards), as the curves' unit square is; Qt's positions are flipped once, on the
// way in and out (flippedPoint). Main thread only.

#include "engine/properties/TLControlProtocol.h"
#include "engine/values/TavCurvePresetItem.h"
#include "platform/TavGeometry.h"

#include <QWidget>

class TavCurveMultiPresetItem;
class TavInputEvent;
class TavNotification;
class QPainter;

class TLCurveEditorView : public QWidget, public TLControlProtocol {
public:
    // What the indicator line follows.
    enum CurveIndicatorMode : qint64 { kNoIndicator = 0, kPressureIndicator = 1, kTiltIndicator = 2 };
    // Hit radii in points (measured in the unit square as a fraction of the plot width).
    static constexpr float kPointHitRadius = 8;
    static constexpr float kCurveHitRadius = 16;
    // How far one drag event moves the indicator towards the event's value.
    static constexpr float kIndicatorSmoothing = 0.3f;

    explicit TLCurveEditorView(QWidget* parent = nullptr);
    ~TLCurveEditorView() override;

    // ---- Binding ----
    // An object-slot binding; a property is not the editor's kind and is ignored.
    void configureFromProperty(const TLControlConfiguration& configuration) override;
    // Lets go of the set and its object; the editor edits a curve of its own again.
    void unconfigure() override;
    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    // The bound multi-curve object's name (QObject already has a member named objectName).
    const QString& slotObjectName() const { return m_objectName; }
    // Observer.
    void presetItemChanged(const TavNotification& notification);

    // ---- What is edited ----
    const TavCurvePresetItem::Point& draggedCurvePoint() const { return m_draggedCurvePoint; }
    const std::shared_ptr<TavCurvePresetItem>& curvePresetItem() const { return m_curvePresetItem; }
    // Hides the indicator, keeps the curve, paints it in the editor's line colour and redraws.
    void setCurvePresetItem(const std::shared_ptr<TavCurvePresetItem>& curve);
    // Hides the indicator, activates the bound object's curve of the index and redraws.
    void setActiveCurveIndex(qint32 index);
    // The bound object's active curve (null when the set lacks it); unbound, the editor's own
    // curve, a new default curve on the first request when it has none.
    std::shared_ptr<TavCurvePresetItem> activeCurve();
    bool hasActiveCurve() { return activeCurve() != nullptr; }

    // ---- Appearance; the owner redraws ----
    bool singleCurveMode() const { return m_singleCurveMode; }
    void setSingleCurveMode(bool flag) { m_singleCurveMode = flag; }
    double margin() const { return m_margin; }
    void setMargin(double margin) { m_margin = margin; }
    qint64 curveIndicatorMode() const { return m_curveIndicatorMode; }
    void setCurveIndicatorMode(qint64 mode) { m_curveIndicatorMode = mode; }
    // In the unit range; -1 hides the indicator.
    float indicatorValue() const { return m_indicatorValue; }

    // The bounds inset by the margin, measured from the lower left corner.
    TavRect plotRect() const;
    // A location measured from the lower left corner, in the curve's unit square.
    TavPoint unitLocationForLocation(TavPoint location) const;
    // A point of the unit square in the view, measured from the lower left corner.
    TavPoint locationForUnitLocation(TavPoint unitLocation) const;

    // ---- Input (positions of the events in Qt's coordinates, as the mapping gives them) ----
    // The stylus pressure or tilt of a pen event, as the indicator mode asks; -1 otherwise.
    float indicatorValueWithEvent(const TavInputEvent& event) const;
    TavCurvePresetItem::Point touchedCurvePointWithEvent(const TavInputEvent& event);
    bool isTouchingCurveWithEvent(const TavInputEvent& event);
    void mouseDown(const TavInputEvent& event);
    void mouseDragged(const TavInputEvent& event);
    void mouseUp(const TavInputEvent& event);

    // The view location of an event measured from the lower left corner; its own inverse.
    TavPoint flippedPoint(TavPoint point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<TavCurveMultiPresetItem> boundMultiCurve() const;
    TavPoint unitLocationOfEvent(const TavInputEvent& event) const;
    // A length in points as a distance in the unit square.
    float unitLength(float points) const;
    void drawIndicator(QPainter& painter) const;
    void drawGrid(QPainter& painter) const;
    void drawCurve(QPainter& painter, TavCurvePresetItem& curve, const TavColor& color, double lineWidth) const;
    void drawPoints(QPainter& painter, const TavCurvePresetItem& curve) const;

    std::shared_ptr<TavProperties> m_properties;
    QString m_objectName;
    QString m_propertyName;
    std::shared_ptr<TavCurvePresetItem> m_curvePresetItem;
    TavCurvePresetItem::Point m_draggedCurvePoint;
    bool m_singleCurveMode = false;
    double m_margin = 0;
    qint64 m_curveIndicatorMode = kNoIndicator;
    float m_indicatorValue = 0;
};
