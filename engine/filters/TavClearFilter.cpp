/*
 * Erases pixels by running a clear kernel as a filter node. The cut and inverted filters inherit
 * the node setup and the finishing step from TavClearFilter. After an apply with nothing selected,
 * finishApply goes on to mark the layer's tiles as plain.
 */
#include "engine/filters/TavClearFilter.h"

#include "engine/gpu/TavClearOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavLocalization.h"

namespace {

// The && stops at the first registration that returns false, and the ones after it are then not
// tried.
const bool tavClearFilterRegistered = TavFilterable::registerFilterClass<TavClearFilter>(TavClearFilter::kClassName)
                                      && TavFilterable::registerFilterClass<TavCutFilter>(TavCutFilter::kClassName)
                                      && TavFilterable::registerFilterClass<TavClearInvertedFilter>(TavClearInvertedFilter::kClassName);

}  // namespace

TavMerger::Ptr TavClearFilter::newEmpty() { return Ptr(new TavClearFilter); }
TavMerger::Ptr TavCutFilter::newEmpty() { return Ptr(new TavCutFilter); }
TavMerger::Ptr TavClearInvertedFilter::newEmpty() { return Ptr(new TavClearInvertedFilter); }

QString TavClearFilter::description() const { return TavLocalization::tr("Menu", "Clear"); }

void TavClearFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    m_filterNode = createNodeWithNameOperation(QStringLiteral("Clear Node"), &TavOperation2::createAsBase<TavClearOperation>);
    addFilterNode(m_filterNode);
}

void TavClearFilter::finishApply()
{
    TavFilterable::finishApply();
    const auto owner = image();
    const auto selection = owner ? owner->selectable() : nullptr;
    // With a selection some pixels can survive the clear, so the tiles must keep their contents. A
    // missing image or selection object counts as nothing selected.
    if (selection && selection->isAnythingSelected()) return;
    const auto layer = merger();
    const auto node = layer ? layer->contentNode() : nullptr;
    // The layer, its content node, the mipmap buffer or the level may each be absent; in that case
    // there are no tiles to mark.
    const auto tiles = node && node->mipmapBuffer() ? node->mipmapBuffer()->bufferInLevel(1) : nullptr;
    if (!tiles) return;
    for (const auto& tile : tiles->allStorages()) tile->markPlain();
}
