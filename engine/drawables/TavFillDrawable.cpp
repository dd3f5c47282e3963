/*
 * Fills the working layer's tiles with one colour and picks the merge operation that shows it.
 * paintBlack() steers the rest: while it holds, the fill colour is black and clearBehind() answers
 * 0. updateOperationsParameters() sets up the merge and then refills the tiles, so a changed mode
 * also changes the colour.
 */
#include "engine/drawables/TavFillDrawable.h"

#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/values/TavColorPresetItem.h"

namespace {
const bool tavFillDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavFillDrawable"), &TavFillDrawable::newFillDrawable);
}  // namespace

std::shared_ptr<TavDrawable3> TavFillDrawable::newFillDrawable()
{
    return std::shared_ptr<TavFillDrawable>(new TavFillDrawable());
}

bool TavFillDrawable::paintBlack() const
{
    const auto layer = merger();
    return m_fillBlendMode == kBlendClear && layer && layer->clearLaysBlack();
}

int TavFillDrawable::clearBehind() const
{
    if (m_fillBlendMode == kBlendBehind) return 1;
    // Clear on a layer that lays black falls through to 0: it is then an ordinary black fill,
    // which the transparency lock may restrict.
    if (m_fillBlendMode == kBlendClear && !paintBlack()) return 2;
    return 0;
}

std::shared_ptr<TavColorPresetItem> TavFillDrawable::fillColor() const
{
    return paintBlack() ? TavColorPresetItem::blackColor() : m_fillColor;
}

void TavFillDrawable::setFillColor(const std::shared_ptr<TavColorPresetItem>& color)
{
    // An equal colour is not copied again and null keeps the old one, but the content is refilled
    // in each case.
    if (color && !(m_fillColor && m_fillColor->isEqual(*color))) m_fillColor = std::static_pointer_cast<TavColorPresetItem>(color->copy());
    updateContent();
}

TavMerger::OperationFactory TavFillDrawable::mergeNodeOperation()
{
    return TavBlendOperationClassForMode(uint64_t(m_fillBlendMode));
}

void TavFillDrawable::updateOperationsParameters()
{
    TavDrawable3::updateOperationsParameters();
    updateLockAlpha();
    if (const auto merge = mergeNode()->operation()) {
        const int behind = clearBehind();
        if (m_lockTransparency && behind == 0)
            merge->setParameterForName(true, QStringLiteral("lockAlpha"));
        else
            merge->setParameterForName(behind, QStringLiteral("clearBehind"));
    }
    updateContent();
}

void TavFillDrawable::updateContent()
{
    const auto tiles = levelOneTiles();
    const auto color = fillColor();
    // Without tiles there is nothing to fill, and no colour exists until one is set, unless
    // painting black.
    if (!tiles || !color) return;
    tiles->fillWithColor(color->color());
    dirtyAllMipmapNodesInRect(TavRect::infinite());
    contentNode()->dirtyAll();
}

void TavFillDrawable::refresh()
{
    if (const auto node = processedMipmapNode()) node->dirtyAll();
    if (const auto layer = merger()) layer->invalidateParameters();
    invalidateParameters();
    // The canvas is asked last, once the layer and this drawable are marked stale.
    TavCanvasRequests::refresh();
    TavCanvasRequests::updateCanvasContent();
}
