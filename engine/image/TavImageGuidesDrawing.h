#pragma once
// What the canvas draws of an image's guides: the geometry the guides model has already placed
// on the screen (quads in view points, origin bottom-left, y up; perspective lines also in backing
// pixels), for the display view to rasterise. Guides that draw implement it next to
// TavImageGuides; the display view finds it on the image's guides.

#include "platform/TavGeometry.h"

#include <QList>

#include <array>
#include <optional>
#include <utility>

class TavImageGuidesDrawing {
public:
    // One guide or grid line as the quad that shows it.
    struct Guideline {
        std::array<TavPoint, 4> screenPoints;
        bool visible = true;
        bool selected = false;
        // A grid line between two main lines.
        bool subdivision = false;
    };
    // One line of the perspective grid: the quad to fill (view points, y up), two points of the
    // line one document unit apart (backing pixels, y down), its thickness in pixels, whether it
    // is one of the lighter lines, and its colour (1, 2 or 3: "persColor1" to "persColor3").
    struct PerspectiveLine {
        std::array<TavPoint, 4> quad;
        TavPoint p1;
        TavPoint p2;
        float thickness = 1;
        bool lighter = false;
        int vanishingPoint = 1;
    };

    virtual ~TavImageGuidesDrawing() = default;

    // Brings the visibility of the grid lines up to date for the current view.
    virtual void updateGridVisibility() = 0;
    virtual bool shouldDisplayPixelGrid() const = 0;
    virtual QList<std::array<TavPoint, 4>> pixelGridArrayOfPoints() const = 0;
    virtual QList<Guideline> gridGuidelineQuads() const = 0;
    virtual QList<Guideline> staticGuidelineQuads() const = 0;
    virtual QList<Guideline> dynamicGuidelineQuads() const = 0;

    // The perspective grid is drawn into a texture only when the guides ask for it.
    virtual bool perspectiveRenderingNeeded() const = 0;
    virtual void markPerspectiveRendered() = 0;
    virtual QList<PerspectiveLine> perspectiveGridArrayOfPoints() const = 0;
    // The horizon through two points (backing pixels, y down), the distance over which the grid
    // fades in from a tenth at the horizon, and the horizon's added opacity.
    virtual TavPoint perspectiveHorizonP1InPixels() const = 0;
    virtual TavPoint perspectiveHorizonP2InPixels() const = 0;
    virtual float perspectiveHorizonMaxDistInPixels() const = 0;
    virtual float perspectiveHorizonOpacity() const = 0;
    // The ends of the visible horizon segment in view points; none when it is not shown.
    virtual std::optional<std::pair<TavPoint, TavPoint>> perspectiveHorizonPointsInPixels() const = 0;
};
