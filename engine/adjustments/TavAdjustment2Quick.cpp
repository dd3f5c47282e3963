// The quick half of an adjustment: attached to one raster layer, it shows the layer's pixels
// adjusted (inside the selection, weighted by it, when there is one) and writes them into the
// layer once: tile by tile through its own nodes, or, for the kinds that must see the whole layer
// at once, as one main-memory region run through the operation's CPU kernel.

#include "engine/adjustments/TavAdjustment2.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavMaskMonoInvertedOperation.h"
#include "engine/gpu/TavMaskMonoOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

namespace {

// Transparent (a zero mask) outside the buffer.
constexpr int64_t kEdgeModeClear = 1;

void connectInto(const std::shared_ptr<TavNode3>& input, const std::shared_ptr<TavNode3>& consumer)
{
    if (input && consumer) input->connectToParentNode(consumer);
}

std::shared_ptr<TavNode3> namedNode(const QString& name, TavMerger::OperationFactory operation)
{
    auto node = TavNode3::createNode();
    node->setOperation(operation());
    node->setName(name);
    return node;
}

void cleanupStorage(const std::shared_ptr<TavStorage2>& storage)
{
    if (storage) storage->cleanup();
}

// The region's pixels fetched into main memory held in large pages where the system gives them:
// a buffer the size of a layer then costs a few dozen page faults instead of thousands, runs its
// kernel with fewer address-translation misses, and is given back at a fraction of the cost.
std::shared_ptr<TavStorage2> fetchRegionInLargePages(TavTiledBuffer& source, const TavRect& region)
{
    if (region.isEmpty()) return nullptr;
    const auto pixels = TavStorage2::createWithSizeColorFormat(region.size, TavColor::clear(), source.format());
    pixels->setName(QStringLiteral("RAM Storage"));
    pixels->allocRAM();
    if (!pixels->data8()) {
        pixels->cleanup();
        return nullptr;
    }
    TavPixelMemory::prepareForFirstWrite(pixels->data8(), size_t(pixels->sizeInBytes()));
    return source.getRAMStorageWithRectDestStorage(region, pixels);
}

}  // namespace

// ---- Wiring ---------------------------------------------------------------------------------------

std::shared_ptr<TavSelectable> TavAdjustment2::maskingSelection() const
{
    const auto layer = merger();
    if (!layer || layer->isSelectableType()) return nullptr;
    const auto owner = image();
    auto selection = owner ? owner->selectable() : nullptr;
    return selection && selection->isAnythingSelected() ? selection : nullptr;
}

void TavAdjustment2::createSelectionNodesIfNecessary()
{
    if (m_quickAdjustmentSelectedNode) return;
    m_quickAdjustmentSelectedNode = namedNode(QStringLiteral("Adjustment Selection Node"), &TavOperation2::createAsBase<TavMaskMonoOperation>);
    if (!m_layerWithoutSelectionNode)
        m_layerWithoutSelectionNode =
            namedNode(QStringLiteral("Adjustment Invert Selection Node"), &TavOperation2::createAsBase<TavMaskMonoInvertedOperation>);
}

void TavAdjustment2::connectNodesForQuickAdjustment()
{
    if (nodesConnected()) return;
    const auto layer = merger();
    // The kinds that see the whole layer at once run on storages at apply time: nothing to wire.
    if (layer && !singleStorageProcessing()) {
        const NodePtr layerPixels = layer->firstMipmapNode();
        if (const auto selection = maskingSelection()) {
            createSelectionNodesIfNecessary();
            selection->connectNodes();
            const NodePtr mask = selection->firstMipmapNode();
            connectInto(layerPixels, m_adjustmentNode);
            connectInto(m_adjustmentNode, m_quickAdjustmentSelectedNode);
            connectInto(mask, m_quickAdjustmentSelectedNode);
            connectInto(layerPixels, m_layerWithoutSelectionNode);
            connectInto(mask, m_layerWithoutSelectionNode);
        } else {
            connectInto(layerPixels, m_adjustmentNode);
        }
    }
    TavProcessorMerger::connectNodes();
}

void TavAdjustment2::disconnectNodesForQuickAdjustment()
{
    for (const NodePtr* node : {&m_adjustmentNode, &m_quickAdjustmentSelectedNode, &m_layerWithoutSelectionNode})
        if (*node) (*node)->disconnect();
    TavProcessorMerger::disconnectNodes();
}

TavAdjustment2::NodePtr TavAdjustment2::quickMergeInputNode1()
{
    if (!maskingSelection()) return m_adjustmentNode;
    createSelectionNodesIfNecessary();
    return m_layerWithoutSelectionNode;
}

TavAdjustment2::NodePtr TavAdjustment2::quickMergeInputNode2()
{
    if (!maskingSelection()) return nullptr;
    createSelectionNodesIfNecessary();
    return m_quickAdjustmentSelectedNode;
}

// ---- Apply ----------------------------------------------------------------------------------------

void TavAdjustment2::applyQuickAdjustment()
{
    const auto layer = merger();
    const auto content = layer ? layer->contentBuffer() : nullptr;
    if (!content) return;
    // The tiles render through the nodes as the graph wires them now.
    if (const auto owner = std::dynamic_pointer_cast<TavProcessingImage>(image())) owner->updateGraphIfNecessary();
    const TavPoint contentOffset = content->offsetToDocumentTopLeftCornerInDocumentSpace();
    const TavPoint resultOffset = singleStorageProcessing() ? contentOffset : TavPoint();
    addQuickApplyUndo(*layer, resultOffset);
    // The selection layer is not normally part of the graph: it is wired for the apply only, and
    // left as it was found, so a graph that showed it still does.
    const bool connectedForApply = layer->isSelectableType() && !layer->nodesConnected();
    if (connectedForApply) {
        layer->connectNodes();
        connectNodes();
    }
    const auto result = layer->createContentMipmapBufferWithRectOffsetFormat(content->rectInDocumentSpace(), resultOffset, int(content->format()));
    if (singleStorageProcessing()) applyToSingleStorage(*layer, result);
    else applyThroughGraph(*layer, result);
    if (connectedForApply) {
        disconnectNodes();
        layer->disconnectNodes();
    }
    m_contentHeldByUndo.reset();
}

void TavAdjustment2::addQuickApplyUndo(TavLoadContentMerger& layer, TavPoint resultOffset)
{
    const auto content = layer.contentBuffer();
    const auto selection = maskingSelection();
    const TavRect bounds = selection ? selection->contentBoundsInDocumentSpace() : TavRect::zero();
    // Only a result that keeps the content's place and changes nothing outside the selection's
    // bounds is given back by the tiles of those bounds. A selection without bounds has the
    // single-storage path process the whole content, which only the whole buffer gives back.
    const bool boundsSuffice = selection && content && resultOffset == content->offsetToDocumentTopLeftCornerInDocumentSpace() &&
                               (!singleStorageProcessing() || (bounds.size.width > 0 && bounds.size.height > 0));
    if (boundsSuffice) layer.addUndoInRectWithTitle(bounds, adjustmentName());
    // The apply installs a new buffer and leaves this one's pixels alone: the step keeps it as
    // it is instead of a copy.
    else m_contentHeldByUndo = layer.addFullBufferUndoHoldingBufferWithTitleSelData(adjustmentName(), QVariant());
}

void TavAdjustment2::applyThroughGraph(TavLoadContentMerger&, const std::shared_ptr<TavMipmapBuffer>& result)
{
    const auto tiles = result->bufferInLevel(1);
    tiles->createMissingTiles();
    // Evaluating a node that owns a buffer writes that buffer's tile.
    const auto merge = mergeNode();
    if (const auto& previous = merge->mipmapBuffer()) previous->cleanup();
    merge->setMipmapBuffer(result);
    merge->dirtyAll();
    updateParametersIfNecessary();
    m_adjustmentNode->operation()->setForceProcessingGPUDiffRect(true);
    for (const auto& tile : tiles->allStorages()) applyQuickAdjToStorage(tile);
    finishApplyQuickAdj();
}

void TavAdjustment2::applyQuickAdjToStorage(const std::shared_ptr<TavStorage2>& tile)
{
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    if (!processor) return;
    const auto rendered = processor->getCleanStorageWithNodeAtLocationInLevel(mergeNode(), tile->location(), 1);
    processor->auxUnlockOperationStorage(rendered);
}

void TavAdjustment2::finishApplyQuickAdj()
{
    const auto layer = merger();
    const auto merge = mergeNode();
    const auto result = merge->mipmapBuffer();
    merge->setMipmapBuffer(nullptr);
    if (layer && result) installContent(*layer, result);
    else if (result) result->cleanup();
}

void TavAdjustment2::installContent(TavLoadContentMerger& layer, const std::shared_ptr<TavMipmapBuffer>& result)
{
    if (const auto old = layer.contentBuffer(); old && old != m_contentHeldByUndo.lock()) old->cleanup();
    layer.contentNode()->setMipmapBuffer(result);
    layer.updateMipmapBufferRect();
    layer.dirtyAllMipmapNodesInRect(TavRect::infinite());
    layer.contentNode()->dirtyAll();
    layer.changed();
    if (const auto owner = image()) owner->dirtyDisplayAll();
}

void TavAdjustment2::applyToSingleStorage(TavLoadContentMerger& layer, const std::shared_ptr<TavMipmapBuffer>& result)
{
    const auto source = layer.levelOneTiles();
    const auto destination = result->bufferInLevel(1);
    const auto& operation = m_adjustmentNode->operation();
    if (!source || !destination) {
        result->cleanup();
        return;
    }
    destination->createMissingTiles();
    updateParametersIfNecessary();

    // The region the operation sees: the whole content, or the selection's bounds within it.
    TavRect region = result->rectInDocumentSpace();
    std::shared_ptr<TavStorage2> mask;
    if (const auto selection = maskingSelection()) {
        const TavRect bounds = selection->contentBoundsInDocumentSpace();
        if (bounds.size.width > 0 && bounds.size.height > 0) region = region.intersection(bounds);
        // Outside the region the pixels stay as they were.
        destination->copyTilesFromTiledBuffer(*source);
        // The kernel reads the mask at the input's coordinates: it covers exactly the input's
        // region, reading 0 wherever the selection buffer does not reach.
        if (const auto maskTiles = selection->levelOneTiles(); maskTiles && !region.isEmpty())
            mask = maskTiles->getRAMStorageWithRectEdgeMode(region, kEdgeModeClear);
    }
    // The automatic kinds measure the region first and then write every pixel from the one
    // under it: they write into their own copy of the content, which spares the memory, the
    // page faults and the fetch of a second region as large.
    const auto pixels = fetchRegionInLargePages(*source, region);
    if (pixels) {
        operation->setInputStorage1(pixels);
        operation->setInputStorage2(mask);
        operation->setOutputStorage(pixels);
        operation->setInputRect(TavRect(TavPoint(), pixels->size()));
        operation->setOutputRect(TavRect(TavPoint(), pixels->size()));
        operation->process();
        destination->applyRAMStorageWithRect(*pixels, region);
    }
    operation->setInputStorage1(nullptr);
    operation->setInputStorage2(nullptr);
    operation->setOutputStorage(nullptr);
    for (const auto& storage : {pixels, mask}) cleanupStorage(storage);
    installContent(layer, result);
}
