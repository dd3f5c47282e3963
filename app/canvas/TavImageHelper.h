#pragma once
// A draggable handle over the canvas: a document location kept in three forms (snapped document,
// unsnapped document, view), snapped to the active document's guides and to whole pixels while it
// moves, and a touch test at a view point. The tool runs the drag; the handle only stores and
// converts positions. This is the handle's geometry; its on-screen image comes with the overlay
// views.

#include "engine/image/TavImageGuides.h"
#include "platform/TavGeometry.h"

#include <memory>

class TavCanvas;
class TavImageHelperDelegate;

class TavImageHelper : public std::enable_shared_from_this<TavImageHelper> {
public:
    static constexpr TavPoint kNoSnappingDistance = TavImageGuides::kNoSnappingDistance;
    static constexpr float kDefaultTouchRadius = 6;

    virtual ~TavImageHelper() = default;

    // Snaps (guides, then whole pixels when asked), stores and converts to view space.
    void setLocationInDocumentSpace(const TavPoint& location);
    // The same from a view point (a drag moves the handle by the pointer's travel).
    void setLocationInViewSpace(const TavPoint& location);
    // The location moved by the active image's guides when snapping to them (along the snapping
    // line when asked), else itself.
    TavPoint snappedLocation(const TavPoint& location) const;
    // Per axis the distance of that snap; the largest double when not snapping.
    TavPoint snappingDistance(const TavPoint& location) const;
    // Converts the document location again after the canvas transform changed.
    void updateLocations();
    virtual bool isTouchedAtScreenLocation(const TavPoint& location) const = 0;

    const TavPoint& locationInDocumentSpace() const { return m_locationInDocumentSpace; }
    const TavPoint& unsnappedLocationInDocumentSpace() const { return m_unsnappedLocationInDocumentSpace; }
    void setUnsnappedLocationInDocumentSpace(const TavPoint& p) { m_unsnappedLocationInDocumentSpace = p; }
    const TavPoint& locationInViewSpace() const { return m_locationInViewSpace; }
    const TavPoint& initialLocationInDocumentSpace() const { return m_initialLocationInDocumentSpace; }
    void setInitialLocationInDocumentSpace(const TavPoint& p) { m_initialLocationInDocumentSpace = p; }
    const TavPoint& snappingDistance() const { return m_snappingDistance; }
    void setSnappingDistance(const TavPoint& d) { m_snappingDistance = d; }
    void setSnappingLineWithP1AndP2(const TavPoint& p1, const TavPoint& p2);
    bool snapToPixels() const { return m_snapToPixels; }
    void setSnapToPixels(bool snap) { m_snapToPixels = snap; }
    bool snapToGuidelines() const { return m_snapToGuidelines; }
    void setSnapToGuidelines(bool snap) { m_snapToGuidelines = snap; }
    bool useSnappingLine() const { return m_useSnappingLine; }
    void setUseSnappingLine(bool use) { m_useSnappingLine = use; }
    virtual bool movable() const { return m_movable; }
    void setMovable(bool movable) { m_movable = movable; }
    // A movable handle nearest to a press is dragged even from outside its touch radius.
    bool receiveAllEvents() const { return m_receiveAllEvents; }
    void setReceiveAllEvents(bool receive) { m_receiveAllEvents = receive; }
    float touchRadius() const { return m_touchRadius; }
    void setTouchRadius(float radius) { m_touchRadius = radius; }
    std::shared_ptr<TavImageHelperDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<TavImageHelperDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<TavCanvas> canvas() const { return m_canvas.lock(); }
    void setCanvas(const std::weak_ptr<TavCanvas>& canvas) { m_canvas = canvas; }
    bool isShown() const { return m_shown; }
    void show() { m_shown = true; }
    void hide() { m_shown = false; }

protected:
    TavImageHelper() = default;
    // Touched when the single-precision distance to the view location is below the radius.
    bool isWithinTouchRadius(const TavPoint& location) const;

private:
    // The active image's guides while the handle snaps to them; else null.
    std::shared_ptr<TavImageGuides> guidesToSnapTo() const;
    // Snapping, pixel rounding and conversion to view space of a document location.
    void placeAtUnsnappedLocation(const TavPoint& location);

    TavPoint m_snappingLineP1;
    TavPoint m_snappingLineP2;
    bool m_snapToPixels = false;
    bool m_snapToGuidelines = false;
    bool m_useSnappingLine = false;
    bool m_movable = false;
    bool m_receiveAllEvents = false;
    bool m_shown = false;
    float m_touchRadius = kDefaultTouchRadius;
    std::weak_ptr<TavImageHelperDelegate> m_delegate;
    std::weak_ptr<TavCanvas> m_canvas;
    TavPoint m_locationInDocumentSpace;
    TavPoint m_unsnappedLocationInDocumentSpace;
    TavPoint m_locationInViewSpace;
    TavPoint m_initialLocationInDocumentSpace;
    TavPoint m_snappingDistance = kNoSnappingDistance;
};
