/*
 * Registers the eraser's drawable and tells its merge operation whether to paint black, as the
 * layer decides.
 */
#include "engine/drawables/TavEraserDrawable.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavLoadContentMerger.h"

namespace {
const bool tavEraserDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavEraserDrawable"), &TavEraserDrawable::newEraserDrawable);
}  // namespace

std::shared_ptr<TavDrawable3> TavEraserDrawable::newEraserDrawable()
{
    return std::shared_ptr<TavEraserDrawable>(new TavEraserDrawable());
}

void TavEraserDrawable::updateOperationsParameters()
{
    TavPaintDrawable::updateOperationsParameters();
    const auto layer = merger();
    // Without a layer this is false. The value is sent on each update, so an earlier true does not
    // linger.
    const bool black = layer && layer->clearLaysBlack();
    if (const auto& merge = mergeNode()->operation()) merge->setParameterForName(black, QStringLiteral("paintBlack"));
}
