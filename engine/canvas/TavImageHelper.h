#pragma once
// A draggable handle over the canvas: a document location kept in three forms (snapped document,
// unsnapped document, view), snapped to the active document's guides and to whole pixels while it
// moves, and a touch test at a view point. The tool runs the drag; the handle only stores and
// converts positions. Its widget is a 32-point square centred on whole view points at the
// location, showing the kind's image in its middle.

#include "engine/canvas/TavViewHelper.h"
#include "engine/image/TavImageGuides.h"
#include "platform/TavGeometry.h"

#include <QImage>
#include <QString>

#include <memory>

class TavImageHelperDelegate;

class TavImageHelper : public TavViewHelper {
public:
    static constexpr TavPoint kNoSnappingDistance = TavImageGuides::kNoSnappingDistance;
    static constexpr float kDefaultTouchRadius = 6;
    static constexpr double kViewSize = 32;

    // The handle image of that name among the application's resources; a null image for an
    // empty or unknown name.
    static QImage helperImageNamed(const QString& name);

    // Snaps (guides, then whole pixels when asked), stores and converts to view space.
    void setLocationInDocumentSpace(const TavPoint& location);
    // The same from a view point (a drag moves the handle by the pointer's travel).
    void setLocationInViewSpace(const TavPoint& location);
    // The location moved by the active image's guides when snapping to them (along the snapping
    // line when asked), else itself.
    TavPoint snappedLocation(const TavPoint& location) const;
    // Per axis the distance of that snap; the largest double when not snapping.
    TavPoint snappingDistance(const TavPoint& location) const;
    // Converts the document location again after the canvas transform changed, at once (and
    // snaps it again on the way back).
    void updateLocations() override;
    // Centres the widget on the view location rounded to whole points.
    void draw() override;
    void drawInView(QPainter& painter) const override;
    virtual bool isTouchedAtScreenLocation(const TavPoint& location) const = 0;
    // "ImageHelper <class> x,y" with the document location.
    QString description() const override;
    // The image's frame inside the widget, in the widget's view-space coordinates.
    const TavRect& imageFrame() const { return m_imageFrame; }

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
    // Places the helper at delta from where its drag started.
    void moveFromInitialLocationBy(TavPoint delta);
    // Places the helper at delta from where its drag started with guide snapping on, whatever its
    // own switch says, which measures its snapping distance there.
    void measureSnappingAtDeltaFromInitialLocation(TavPoint delta);
    bool useSnappingLine() const { return m_useSnappingLine; }
    void setUseSnappingLine(bool use) { m_useSnappingLine = use; }
    virtual bool movable() const { return m_movable; }
    void setMovable(bool movable) { m_movable = movable; }
    float touchRadius() const { return m_touchRadius; }
    void setTouchRadius(float radius) { m_touchRadius = radius; }
    std::shared_ptr<TavImageHelperDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<TavImageHelperDelegate>& delegate) { m_delegate = delegate; }

protected:
    // A handle showing the image (a null image shows nothing).
    explicit TavImageHelper(QImage image);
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
    float m_touchRadius = kDefaultTouchRadius;
    std::weak_ptr<TavImageHelperDelegate> m_delegate;
    TavPoint m_locationInDocumentSpace;
    TavPoint m_unsnappedLocationInDocumentSpace;
    TavPoint m_locationInViewSpace;
    TavPoint m_initialLocationInDocumentSpace;
    TavPoint m_snappingDistance = kNoSnappingDistance;
    QImage m_image;
    TavRect m_imageFrame;
};
