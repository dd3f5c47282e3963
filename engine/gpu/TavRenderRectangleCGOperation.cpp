/*
 * Registers the operation under its name and draws a plain or a rounded rect, depending on the
 * radius parameter.
 */
#include "engine/gpu/TavRenderRectangleCGOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "util/TavValueAdditions.h"

#include <QPainterPath>

namespace {

const bool tavRenderRectangleCGOperationRegistered = TavOperationRegistry::registerOperation<TavRenderRectangleCGOperation>(
    QStringLiteral("TavRenderRectangleCGOperation"));

}  // namespace

void TavRenderRectangleCGOperation::drawWithContext(QPainter& context)
{
    prepareShapeFill(context);
    const QRectF rect = tavbezier::CGRectValue(parameters().value(QStringLiteral("rect"))).toQRectF();
    const int radius = parameters().value(QStringLiteral("cornerRadius")).toInt();
    // A missing radius reads as 0, so it takes this plain path too.
    if (radius <= 0) {
        context.drawRect(rect);
        return;
    }
    QPainterPath path;
    // AbsoluteSize keeps the radius in pixels; the relative mode would read it as a percentage.
    path.addRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
    context.drawPath(path);
}
