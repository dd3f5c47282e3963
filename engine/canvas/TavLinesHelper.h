#pragma once
// Loose line segments over the canvas (the crop rectangle's edges, the warp grid of the free
// transform), kept in document space and drawn in the outline style.

#include "engine/canvas/TavCGViewHelper.h"

#include <QList>
#include <QPainterPath>

#include <utility>

class TavLinesHelper : public TavCGViewHelper {
public:
    using Segment = std::pair<TavPoint, TavPoint>;

    static std::shared_ptr<TavLinesHelper> create() { return initialized(std::shared_ptr<TavLinesHelper>(new TavLinesHelper())); }

    void addLinePointsP1AndP2(const TavPoint& p1, const TavPoint& p2);
    void addLinePointsP1AndP2AtIndex(const TavPoint& p1, const TavPoint& p2, qsizetype index);
    void moveLinePointsAtIndexToP1AndP2(qsizetype index, const TavPoint& p1, const TavPoint& p2);
    int numberOfPoints() const { return static_cast<int>(m_linePoints.size()); }
    const QList<Segment>& linePoints() const { return m_linePoints; }
    // Does not redraw.
    void setLinePoints(const QList<Segment>& linePoints) { m_linePoints = linePoints; }
    bool closeLine() const { return false; }

    // The segments in view space; empty without segments.
    QPainterPath outlinePath() const;
    void drawHelperWithRect(const TavRect& rect, QPainter& painter) override;

private:
    TavLinesHelper() = default;

    QList<Segment> m_linePoints;
};
