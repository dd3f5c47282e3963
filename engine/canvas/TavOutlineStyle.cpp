/*
 * Converts document points to view space, joins them into a path and strokes it twice, dark below
 * light.
 */
#include "engine/canvas/TavOutlineStyle.h"

#include "engine/canvas/TavCanvas.h"

#include <QPainter>
#include <QPen>

void TavStrokeOutline(QPainter& painter, const QPainterPath& path, bool thin)
{
    // A path holding just a starting point counts as empty too, so an outline of one point draws
    // nothing.
    if (path.isEmpty()) return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.3f), thin ? 1.5 : 2));
    painter.drawPath(path);
    // The narrower stroke leaves half a point of the dark one on either side, in both widths: (2 -
    // 1) / 2 and (1.5 - 0.5) / 2.
    painter.setPen(QPen(QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1), thin ? 0.5 : 1));
    painter.drawPath(path);
    painter.restore();
}

QPainterPath TavOutlinePath(const QList<TavPoint>& points, bool closed)
{
    QPainterPath path;
    if (points.isEmpty()) return path;
    path.moveTo(points.front().toQPointF());
    for (qsizetype i = 1; i < points.size(); ++i) path.lineTo(points[i].toQPointF());
    if (closed) path.closeSubpath();
    return path;
}

QList<TavPoint> TavOutlineViewPoints(const std::shared_ptr<TavCanvas>& canvas, const QList<TavPoint>& documentPoints)
{
    if (!canvas) return QList<TavPoint>(documentPoints.size(), TavPoint::zero());
    return canvas->convertRectPointsFromDocumentSpace(documentPoints);
}
