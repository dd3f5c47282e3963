#pragma once
// The one input sample that tools see: the pointer or pen position in document, view and
// (through the canvas) OpenGL space, the previous position, time, pressure, pen tilt direction
// and altitude, click count and phase. Built from every pointer and pen event that reaches the
// canvas view; a class-wide slot keeps a copy of the last sample for code without an event at
// hand (timers, cursors, the processing manager). Proximity of a pen's tip or eraser end switches
// between the paint and eraser tools. Main thread only.

#include "platform/TavGeometry.h"
#include "platform/TavInputEvent.h"

#include <QColor>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class TavEventToolsContainer;

class TavEvent {
public:
    // A sample from a platform event received by the canvas view. Also stores a copy in the
    // current-event slot.
    static std::shared_ptr<TavEvent> eventForMouseEventInView(const TavInputEvent& event, QWidget* view);
    // Switches tools when a pen's other end enters proximity.
    static void proximityEventForMouseEvent(const TavInputEvent& event);
    // The event's pen pressure p mapped to p^1.6.
    static float pressureForEvent(const TavInputEvent& event);
    // The altitude of the event's pen over pi/2: 1 upright (and for a mouse), 0 lying flat.
    static float tiltForEvent(const TavInputEvent& event);
    // 0 when the bounds are equal; else the value clamped to them, mapped linearly onto [0, pi/2].
    static float fixedAzimuthFromAzimuthMinAzimuthMaxAzimuth(float azimuth, float minAzimuth, float maxAzimuth);
    // Normalised speed 0..1 between two positions (points) at two times (seconds), scaled by the
    // "TLSettingMaxVelocityKey" setting.
    static double velocityForLocPrevTimePrevTime(const TavPoint& loc, const TavPoint& prev, double time, double prevTime);
    static std::shared_ptr<TavEvent> currentEvent();
    // Replaces the slot with a copy of the sample, unless the slot already holds a sample of the
    // same time. A pen whose direction became unavailable keeps its last direction in the slot.
    static void setCurrentEvent(const std::shared_ptr<TavEvent>& event);
    // The tools library that proximity switching asks; null: no switching.
    static void setToolsContainer(std::shared_ptr<TavEventToolsContainer> container);

    static std::shared_ptr<TavEvent> create() { return std::shared_ptr<TavEvent>(new TavEvent()); }

    // Normalised speed between prevScreenLocation and screenLocation, single precision.
    double screenVelocity() const;
    // snappedLocation from location through the guides, and snappedScreenLocation from it.
    void updateSnappedLocation();
    // offsetLocation = the document position of screenLocation moved by the offset (view points).
    void updateOffset(const TavPoint& offset);
    // There is no reference view on this platform.
    bool isOverReferenceView() const { return false; }
    QColor sampleColorFromReferenceView() const { return Qt::black; }
    QString description() const;

    double time() const { return m_time; }
    void setTime(double time) { m_time = time; }
    double prevTime() const { return m_prevTime; }
    void setPrevTime(double time) { m_prevTime = time; }
    const TavPoint& location() const { return m_location; }
    void setLocation(const TavPoint& p) { m_location = p; }
    const TavPoint& snappedLocation() const { return m_snappedLocation; }
    void setSnappedLocation(const TavPoint& p) { m_snappedLocation = p; }
    const TavPoint& offsetLocation() const { return m_offsetLocation; }
    void setOffsetLocation(const TavPoint& p) { m_offsetLocation = p; }
    const TavPoint& prevSnappedLocation() const { return m_prevSnappedLocation; }
    void setPrevSnappedLocation(const TavPoint& p) { m_prevSnappedLocation = p; }
    const TavPoint& screenLocation() const { return m_screenLocation; }
    void setScreenLocation(const TavPoint& p) { m_screenLocation = p; }
    const TavPoint& snappedScreenLocation() const { return m_snappedScreenLocation; }
    void setSnappedScreenLocation(const TavPoint& p) { m_snappedScreenLocation = p; }
    const TavPoint& prevScreenLocation() const { return m_prevScreenLocation; }
    // Also stamps prevTime with the current time; set prevTime after it to use another time.
    void setPrevScreenLocation(const TavPoint& p);
    unsigned count() const { return m_count; }
    void setCount(unsigned count) { m_count = count; }
    unsigned phase() const { return m_phase; }
    void setPhase(unsigned phase) { m_phase = phase; }
    double prevPressure() const { return m_prevPressure; }
    void setPrevPressure(double pressure) { m_prevPressure = pressure; }
    double pressure() const { return m_pressure; }
    void setPressure(double pressure) { m_pressure = pressure; }
    bool touch3d() const { return m_touch3d; }
    void setTouch3d(bool touch3d) { m_touch3d = touch3d; }
    // Unit direction of the pen's lean in view space; (0, 0) upright.
    const TavPoint& azimuthVector() const { return m_azimuthVector; }
    void setAzimuthVector(const TavPoint& v) { m_azimuthVector = v; }
    // Direction of the lean relative to the canvas rotation, radians in [-pi, pi).
    double azimuthRotation() const { return m_azimuthRotation; }
    void setAzimuthRotation(double rotation) { m_azimuthRotation = rotation; }
    bool azimuthRotationValid() const { return m_azimuthRotationValid; }
    void setAzimuthRotationValid(bool valid) { m_azimuthRotationValid = valid; }
    // The pen's altitude after the altitude curve: pi/2 upright (and for a mouse), 0 flat.
    double azimuth() const { return m_azimuth; }
    void setAzimuth(double azimuth) { m_azimuth = azimuth; }
    bool lastInGroup() const { return m_lastInGroup; }
    void setLastInGroup(bool last) { m_lastInGroup = last; }
    bool predictedComing() const { return m_predictedComing; }
    void setPredictedComing(bool coming) { m_predictedComing = coming; }
    bool endingMovedEvent() const { return m_endingMovedEvent; }
    void setEndingMovedEvent(bool ending) { m_endingMovedEvent = ending; }
    bool stylus() const { return m_stylus; }
    void setStylus(bool stylus) { m_stylus = stylus; }
    // The platform event the sample was built from; none for synthetic samples.
    const std::optional<TavInputEvent>& osEvent() const { return m_osEvent; }
    void setOsEvent(const std::optional<TavInputEvent>& event) { m_osEvent = event; }
    QWidget* canvasView() const { return m_canvasView; }
    void setCanvasView(QWidget* view) { m_canvasView = view; }

private:
    TavEvent() = default;
    // Pressure, tilt direction, rotation and altitude of a pen point.
    void fillPenValues(const TavInputEvent& event);

    double m_time = 0;
    double m_prevTime = 0;
    TavPoint m_location;
    TavPoint m_snappedLocation;
    TavPoint m_offsetLocation;
    TavPoint m_prevSnappedLocation;
    TavPoint m_screenLocation;
    TavPoint m_snappedScreenLocation;
    TavPoint m_prevScreenLocation;
    unsigned m_count = 0;
    unsigned m_phase = 0;
    double m_prevPressure = 0;
    double m_pressure = 0;
    bool m_touch3d = false;
    TavPoint m_azimuthVector;
    double m_azimuthRotation = 0;
    bool m_azimuthRotationValid = false;
    double m_azimuth = 0;
    bool m_lastInGroup = false;
    bool m_predictedComing = false;
    bool m_endingMovedEvent = false;
    bool m_stylus = false;
    std::optional<TavInputEvent> m_osEvent;
    QPointer<QWidget> m_canvasView;
};

Q_DECLARE_METATYPE(std::shared_ptr<TavEvent>)
