#pragma once
// The one look of every outline laid over the canvas, so that it reads on light and dark pictures
// alike: the path is stroked 2 points wide in black at 30 % opacity, then 1 point wide in light
// grey over it (1.5 and 0.5 points for thin outlines), with the pen's default joins and caps.
// Paths are built in view space from document geometry converted through the canvas.

#include "platform/TavGeometry.h"

#include <QList>
#include <QPainterPath>

#include <memory>

class QPainter;
class TavCanvas;

void TavStrokeOutline(QPainter& painter, const QPainterPath& path, bool thin = false);
// The polyline through the points, closed back to the first when asked; empty without points.
QPainterPath TavOutlinePath(const QList<TavPoint>& points, bool closed);
// Document points in view space; without a canvas every point lands on the origin.
QList<TavPoint> TavOutlineViewPoints(const std::shared_ptr<TavCanvas>& canvas, const QList<TavPoint>& documentPoints);
