#pragma once
// An ellipse outlined over the canvas (elliptical marquee), from its bounding box in document
// space, as a closed polygon of 361 points mapped through the canvas.

#include "engine/canvas/TavCGViewHelper.h"

#include <QList>
#include <QPainterPath>

class TavEllipseHelper : public TavCGViewHelper {
public:
    static std::shared_ptr<TavEllipseHelper> create() { return initialized(std::shared_ptr<TavEllipseHelper>(new TavEllipseHelper())); }

    // The points of the ellipse in the rectangle for the angles 0, 1°, 2° … while below a full
    // turn (the angle summed in double precision, which gives 361 points, the last a hair before
    // the first): (midX + cos t · w/2, midY − sin t · h/2).
    static QList<TavPoint> ellipsePointsInRect(const TavRect& rect);

    void setEllipseBounds(const TavRect& bounds);
    const TavRect& ellipseBounds() const { return m_ellipseBounds; }
    bool closeLine() const { return false; }

    // Empty for bounds without width or height.
    QPainterPath outlinePath() const;
    void drawHelperWithRect(const TavRect& rect, QPainter& painter) override;

private:
    TavEllipseHelper() = default;

    TavRect m_ellipseBounds;
};
