#pragma once
// The guides of an image as the document needs them: their dictionary form for "data.json",
// replacing and removing the guide lines, and the refreshes after the grid or the perspective
// settings changed. The guides belong to a higher floor, which installs the way to make them
// when it is loaded; until then an image has no guides.

#include "platform/TavGeometry.h"
#include "platform/TavHook.h"

#include <QList>
#include <QTransform>
#include <QVariantMap>

#include <limits>
#include <memory>
#include <optional>

class TavImage3;
class TavMerger;

// The view the guides are placed in: the active canvas, seen from the image floor. Guides are
// thin lines and snap radii measured on the screen, so they convert between document space
// (picture pixels, y down) and view space (view points, y up) through it.
class TavImageGuidesScreen {
public:
    virtual ~TavImageGuidesScreen() = default;
    virtual TavPoint convertPointFromDocumentSpace(const TavPoint& point) const = 0;
    virtual TavPoint convertPointToDocumentSpace(const TavPoint& point) const = 0;
    virtual TavSize convertSizeToDocumentSpace(const TavSize& size) const = 0;
    virtual QList<TavPoint> convertRectPointsFromDocumentSpace(const QList<TavPoint>& points) const = 0;
    // Into the OpenGL view's coordinates (view points, y down), for lines drawn off screen.
    virtual TavPoint convertPointFromDocumentSpaceToOpenGL(const TavPoint& point) const = 0;
    // Document to view: its entries give the zoom, and caches of screen geometry are keyed by it.
    virtual const QTransform& canvasTransform() const = 0;
    // Backing pixels per view point.
    virtual double scaleFactor() const = 0;
    // The visible area grown by its own size on every side.
    virtual TavRect biggerCanvasRectInDocumentSpace() const = 0;
    virtual TavPoint screenCenterInDocumentSpace() const = 0;

    // The active document's view; null while there is none (or no floor installed the query).
    static std::shared_ptr<const TavImageGuidesScreen> active() { return s_active(); }
    static void setActiveQuery(std::shared_ptr<const TavImageGuidesScreen> (*query)()) { s_active.install(query); }

private:
    static constinit inline TavHook<std::shared_ptr<const TavImageGuidesScreen>> s_active;
};

class TavImageGuides {
public:
    virtual ~TavImageGuides() = default;

    virtual QVariantMap dictionaryValue() const = 0;
    // Replaces the guide lines, as one undo step when asked.
    virtual void updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo) = 0;
    virtual void deleteAllGuidelines() = 0;
    virtual void configureGrid() = 0;
    virtual void reconfigureGrid() = 0;
    virtual void invalidatePerspectivePoints() = 0;
    // Canvas resizes: horizontal guides move by the vertical offset, vertical ones by the
    // horizontal; the full undo restores every guide as an action of the step the caller has open.
    virtual void offsetBy(TavPoint) {}
    virtual void addFullUndo() {}

    // Snapping of a document point to the guides within reach: the point with the coordinates of
    // the guides near it, and per axis the distance of that snap. With no guide near, the point
    // stays where it is and neither axis has a distance (the largest double); guides that keep no
    // lines of their own answer that for every point. The snapping-line forms snap a point that
    // moves along the line through p1 and p2 where the line crosses a guide.
    static constexpr TavPoint kNoSnappingDistance{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    virtual TavPoint snappedLocation(const TavPoint& location) const { return location; }
    virtual TavPoint snappingDistance(const TavPoint&) const { return kNoSnappingDistance; }
    virtual TavPoint snappedLocationUsingSnappingLineP1AndSnappingLineP2(const TavPoint& location, const TavPoint&, const TavPoint&) const
    {
        return location;
    }
    virtual TavPoint snappingDistanceUsingSnappingLineP1AndSnappingLineP2(const TavPoint&, const TavPoint&, const TavPoint&) const
    {
        return kNoSnappingDistance;
    }
    // The target a freehand stroke from p1 (its start) through p2 (the pen) is kept heading for,
    // in document space: a vanishing point or a point along or across the horizon. Guides
    // without a perspective grid propose none, and the stroke stays free.
    virtual std::optional<TavPoint> perspectivePointValueForP1AndP2(const TavPoint&, const TavPoint&) const { return std::nullopt; }
    // Dynamic guides while something is dragged: built from the edges and centres of the other
    // layers and the canvas before the drag (no moving layers for a handle), met by the dragged
    // rectangle during it, dropped at its end. Guides without dynamic guides have nothing to do.
    virtual void configureDynamicBeforeMovingMergersOtherMergers(const QList<std::shared_ptr<TavMerger>>&,
                                                                 const QList<std::shared_ptr<TavMerger>>&)
    {
    }
    virtual void updateDynamicWithRect(const TavRect&) {}
    // A second rectangle of the same drag: the guides it meets show as well, the others stay.
    virtual void addDynamicWithRect(const TavRect&) {}
    virtual void resetDynamic() {}
    // Whether dynamic guides (edges and centres met while something is dragged) are drawn.
    bool dynamicGuidesShown() const { return m_dynamicGuidesShown; }
    void setDynamicGuidesShown(bool shown) { m_dynamicGuidesShown = shown; }

    // The guides of the image, from their dictionary when the document had one; null while no
    // floor provides guides.
    using Factory = std::shared_ptr<TavImageGuides> (*)(const std::optional<QVariantMap>& dictionary, const std::shared_ptr<TavImage3>& image);
    static std::shared_ptr<TavImageGuides> createWithDictionaryImage(const std::optional<QVariantMap>& dictionary,
                                                                     const std::shared_ptr<TavImage3>& image)
    {
        return s_factory(dictionary, image);
    }
    static void setFactory(Factory factory) { s_factory.install(factory); }

private:
    bool m_dynamicGuidesShown = false;
    static constinit inline TavHook<std::shared_ptr<TavImageGuides>, const std::optional<QVariantMap>&, const std::shared_ptr<TavImage3>&>
        s_factory;
};
