#pragma once
// A polyline over the canvas: the outline of a lasso while it is drawn, the preview of the
// painting tools' line, rectangle, ellipse and polygon modes, the gradient tool's line and the
// symmetry axes; as TavClosedLineHelper, the closed outline of a free transform or a lasso. Its
// points are kept in document space and may be smoothed. A lasso grows by one point per pointer
// event, so the smoothed points are extended incrementally (only the window the new point
// reaches is recomputed) and only the segments that changed, grown by 5 points, are redrawn.
// It also makes the smoothed, flattened closed outline that the lasso tools rasterise.

#include "engine/canvas/TavCGViewHelper.h"

#include <QList>
#include <QPainterPath>

class TavSmooth;

class TavLineHelper : public TavCGViewHelper {
public:
    static constexpr int kSmootherMaxRadius = 60;
    static constexpr double kDirtyMargin = 5;

    static std::shared_ptr<TavLineHelper> create() { return initialized(std::shared_ptr<TavLineHelper>(new TavLineHelper())); }
    ~TavLineHelper() override;

    // NO: the polyline is open. A closed helper joins the last point back to the first.
    virtual bool closeLine() const { return false; }

    // --- Points (document space) ---------------------------------------------------------------
    // Appends, extends the smoothed points and narrows the redraw to the segments that changed.
    void addPoint(const TavPoint& point);
    void addPointAtIndex(const TavPoint& point, qsizetype index);
    // Leaves the smoothed points as they are: callers end the helper or add a point next.
    void removeLastPoint();
    void moveLastPointTo(const TavPoint& point);
    void movePointAtIndexTo(qsizetype index, const TavPoint& point);
    void setPointsFromArray(const QList<TavPoint>& points);
    int numberOfPoints() const { return static_cast<int>(m_points.size()); }
    TavPoint pointAtIndex(qsizetype index) const { return m_points.at(index); }
    // (0, 0) when there is no such point.
    TavPoint firstPoint() const;
    TavPoint lastPoint() const;
    TavPoint penultimatePoint() const;
    // The segment lengths in single precision, with the closing segment for a closed helper of
    // more than two points.
    float lineLength() const;
    // The null rectangle for no points.
    TavRect pointsBounds() const;
    static TavRect pointsBoundsWithPoints(const QList<TavPoint>& points);
    void updateInitialPoints() { m_initialPoints = m_points; }
    const QList<TavPoint>& initialPoints() const { return m_initialPoints; }
    void setInitialPoints(const QList<TavPoint>& points) { m_initialPoints = points; }
    const QList<TavPoint>& points() const { return m_points; }
    void setPoints(const QList<TavPoint>& points) { m_points = points; }
    bool thin() const { return m_thin; }
    void setThin(bool thin) { m_thin = thin; }
    // The smoothing radius in samples of the outline, which are the points no farther apart than a
    // few pixels (a longer segment is sampled along its length); 0 draws the points as given. Set before
    // adding points, or follow with setPointsFromArray.
    int smoothing() const { return m_smoothing; }
    void setSmoothing(int smoothing) { m_smoothing = smoothing; }

    // --- Smoothing and outlines ----------------------------------------------------------------
    // The smoothed points that are drawn (a closed helper's end with the first once more).
    const QList<TavPoint>& smoothPoints() const { return m_cachedSmoothPoints; }
    // Drops the smoother and the smoothed points; the next addPoint or drawing pass rebuilds them.
    void resetSmoother();
    // A fresh smoothing of all points, closed when the helper is or when forced.
    QList<TavPoint> smoothPointsWithForceClose(bool forceClose) const;
    // The closed curve that cuts every corner of the points through the midpoints of its sides,
    // flattened; the points end with a repetition of the first.
    static QList<TavPoint> pathPointsFromSmoothPoints(const QList<TavPoint>& smoothPoints);
    // The closed, smoothed, flattened outline a lasso selects or fills.
    QList<TavPoint> smoothPointsToRender() const { return pathPointsFromSmoothPoints(smoothPointsWithForceClose(true)); }

    // --- Drawing -------------------------------------------------------------------------------
    // What the next redraw must refresh, in view space; none for the whole view.
    std::optional<TavRect> dirtyRect() const override;
    // The smoothed polyline in view space (rebuilding the smoothed points when dropped).
    QPainterPath outlinePath();
    void drawHelperWithRect(const TavRect& rect, QPainter& painter) override;

protected:
    TavLineHelper();

private:
    void updateSmootherWithPoint(const TavPoint& point);
    void updateSmootherIfNecessary();
    void updateCachedSmoothPoints();
    void updateDirtyRectWithPointsBeforePointsAfter(const QList<TavPoint>& before, const QList<TavPoint>& after);
    TavPoint smoothedPointAtIndex(int index) const;

    TavRect m_dirtyRect;
    std::shared_ptr<TavSmooth> m_smoother;
    QList<TavPoint> m_cachedSmoothPoints;
    bool m_thin = false;
    int m_smoothing = 0;
    QList<TavPoint> m_initialPoints;
    QList<TavPoint> m_points;
};
