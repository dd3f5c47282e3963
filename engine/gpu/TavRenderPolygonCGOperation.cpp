/*
 * Registers the operation under its name and draws the listed polygons in order, with a single
 * fill setup for the whole list. A missing or empty list draws nothing.
 */
#include "engine/gpu/TavRenderPolygonCGOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "util/TavValueAdditions.h"

#include <QPolygonF>

namespace {

const bool tavRenderPolygonCGOperationRegistered = TavOperationRegistry::registerOperation<TavRenderPolygonCGOperation>(
    QStringLiteral("TavRenderPolygonCGOperation"));

}  // namespace

void TavRenderPolygonCGOperation::drawWithContext(QPainter& context)
{
    prepareShapeFill(context);
    const QVariantList polygons = parameters().value(QStringLiteral("polygons")).toList();
    for (const QVariant& polygon : polygons) {
        QPolygonF points;
        for (const QVariant& point : polygon.toList()) points << tavbezier::CGPointValue(point).toQPointF();
        // A polygon without points, or an entry that is no list, is skipped here.
        if (!points.isEmpty()) context.drawPolygon(points, Qt::WindingFill);
    }
}
