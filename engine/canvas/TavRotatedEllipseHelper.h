#pragma once
// An ellipse turned about its centre, outlined over the canvas (the lighting and depth-of-field
// filters): the 361 points of the upright ellipse of the size, rotated by the angle.

#include "engine/canvas/TavCGViewHelper.h"

#include <QList>
#include <QPainterPath>

class TavRotatedEllipseHelper : public TavCGViewHelper {
public:
    static std::shared_ptr<TavRotatedEllipseHelper> create()
    {
        return initialized(std::shared_ptr<TavRotatedEllipseHelper>(new TavRotatedEllipseHelper()));
    }

    void setCenterPoint(const TavPoint& center);
    void setSize(const TavSize& size);
    // Radians.
    void setAngle(double angle);
    const TavPoint& centerPoint() const { return m_centerPoint; }
    const TavSize& size() const { return m_size; }
    double angle() const { return m_angle; }
    bool closeLine() const { return false; }

    // The outline's document points; a zero size gives them all at the centre.
    QList<TavPoint> ellipsePoints() const;
    QPainterPath outlinePath() const;
    void drawHelperWithRect(const TavRect& rect, QPainter& painter) override;

private:
    TavRotatedEllipseHelper() = default;

    double m_angle = 0;
    TavPoint m_centerPoint;
    TavSize m_size;
};
