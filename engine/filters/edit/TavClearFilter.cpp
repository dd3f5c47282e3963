/*
 * Registers the three clear filters and adds what clearing needs around the ordinary filter run:
 * the filter node is fetched once the base has set up, and after applying without a selection the
 * layer's tiles are marked plain.
 */
#include "engine/filters/edit/TavClearFilter.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

namespace {

const bool tavClearFilterRegistered =
    registerFilterKind<TavClearFilter>() && registerFilterKind<TavCutFilter>() && registerFilterKind<TavClearInvertedFilter>();

}  // namespace

void TavClearFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    m_filterNode = firstFilterNode();
}

void TavClearFilter::finishApply()
{
    TavFilterable::finishApply();
    const auto owner = image();
    const auto selection = owner ? owner->selectable() : nullptr;
    // With a selection part of the layer can keep its pixels, so no tile may be marked wholesale.
    if (selection && selection->isAnythingSelected()) return;
    const auto layer = merger();
    const auto node = layer ? layer->contentNode() : nullptr;
    const auto tiles = node && node->mipmapBuffer() ? node->mipmapBuffer()->bufferInLevel(1) : nullptr;
    if (!tiles) return;
    for (const auto& tile : tiles->allStorages()) tile->markPlain();
}
