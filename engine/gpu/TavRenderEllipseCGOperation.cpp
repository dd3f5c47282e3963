/*
 * Registers the operation under its name and draws one ellipse per pass, with the painter's fill
 * set up before the rect is read from the parameters.
 */
#include "engine/gpu/TavRenderEllipseCGOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "util/TavValueAdditions.h"

namespace {

const bool tavRenderEllipseCGOperationRegistered = TavOperationRegistry::registerOperation<TavRenderEllipseCGOperation>(
    QStringLiteral("TavRenderEllipseCGOperation"));

}  // namespace

void TavRenderEllipseCGOperation::drawWithContext(QPainter& context)
{
    prepareShapeFill(context);
    context.drawEllipse(tavbezier::CGRectValue(parameters().value(QStringLiteral("rect"))).toQRectF());
}
