// Applying a filter: tile by tile through the filter's own graph (synchronously, or one tile per
// turn of the event loop with progress reports), as one RAM buffer for a filter with a plain
// rectangle and no editing preview, or straight over a tiled buffer without graph or undo.

#include "engine/filters/TavFilterable.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavRequests.h"

#include <QCoreApplication>

namespace {

const QString kEdgeMode = QStringLiteral("edgeMode");
constexpr int64_t kEdgeModeClamp = 2;

// The image's selection when anything is selected.
std::shared_ptr<TavSelectable> activeSelection(const TavMerger::ImagePtr& image)
{
    auto selection = image ? image->selectable() : nullptr;
    return selection && selection->isAnythingSelected() ? selection : nullptr;
}

}  // namespace

// ---- Entry points ---------------------------------------------------------------------------

void TavFilterable::prepareToApply()
{
    // A preview hidden at this moment has parked the filter's operations: the apply runs them.
    showFilterPreview();
    m_applying = true;
    updateOperationsParameters();
}

void TavFilterable::applyFilter() { applyWithCompletionHandler(nullptr); }

void TavFilterable::applyFilterWithCompletionHandler(std::function<void()> handler) { applyWithCompletionHandler(std::move(handler)); }

void TavFilterable::applyWithCompletionHandler(std::function<void()> handler)
{
    m_completionHandlerAfterApply = std::move(handler);
    if (refusesToApply()) {
        // Nothing was applied, so there is nothing to finish; the caller still ends its session.
        if (const auto done = std::exchange(m_completionHandlerAfterApply, nullptr)) done();
        return;
    }
    prepareToApply();
    if (plainBufferRect().isNull() || hasEditingPreview()) applyFilterForFilterWithPreview();
    else applyPlainBufferFilter();
}

void TavFilterable::endApply()
{
    finishApply();
    if (const auto handler = std::exchange(m_completionHandlerAfterApply, nullptr)) handler();
}

// ---- Tile by tile ---------------------------------------------------------------------------

void TavFilterable::registerApplyUndo(TavLoadContentMerger& layer, TavPoint resultOffset)
{
    const auto content = layer.contentBuffer();
    const TavPoint contentOffset = content ? content->offsetToDocumentTopLeftCornerInDocumentSpace() : TavPoint();
    const auto owner = image();
    if (!owner || !owner->undoManager()) return;
    // One step of its own, closed here even while undo groups by event.
    TavUndoStepGuard step(owner, "-[TavFilterable applyFilter]");
    const auto selection = activeSelection(owner);
    // Only a filter acting inside the selection stays within the selection's bounds: one acting
    // outside it changes every other tile, which the tiles of the bounds would not give back.
    const bool tilesSuffice = selection && resultOffset == contentOffset && !invertSelection();
    if (tilesSuffice)
        layer.addUndoInRectWithTitle(selection->contentBoundsInDocumentSpace(), description());
    else
        layer.addFullBufferUndoWithTitleSelData(description(), QVariant());
    step.finalizeWithTitleAuxData(description());
}

void TavFilterable::applyFilterForFilterWithPreview()
{
    const auto layer = merger();
    const auto content = layer ? layer->contentBuffer() : nullptr;
    if (!content) {
        endApply();
        return;
    }
    const TavPoint resultOffset = singleStorageProcessing() ? content->offsetToDocumentTopLeftCornerInDocumentSpace() : TavPoint();
    if (layer->isSelectableType()) {
        layer->connectNodes();
        connectNodes();
    }
    const auto result = layer->createContentMipmapBufferWithRectOffsetFormat(content->rectInDocumentSpace(), resultOffset, int(content->format()));
    const auto resultTiles = result->bufferInLevel(1);
    resultTiles->createMissingTiles();
    const auto merge = mergeNode();
    if (const auto& previous = merge->mipmapBuffer()) previous->cleanup();
    merge->setMipmapBuffer(result);
    m_mergeNodeHoldsResult = true;
    merge->dirtyAll();

    updateParametersIfNecessary();
    for (const auto& node : m_filterNodes) node->operation()->setForceProcessingGPUDiffRect(true);

    const auto tiles = resultTiles->allStorages();
    m_storagesToApplyFilter.assign(tiles.begin(), tiles.end());
    m_storagesToApplyFilterCount = int64_t(tiles.size());
    if (m_completionHandlerAfterApply) {
        applyFilterToNextStorage();
        return;
    }
    for (const auto& tile : m_storagesToApplyFilter) applyFilterToStorage(tile);
    m_storagesToApplyFilter.clear();
    finishApplyFilter();
}

void TavFilterable::applyFilterToStorage(const std::shared_ptr<TavStorage2>& tile)
{
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    if (!processor) return;
    // The merge node owns the result buffer: rendering it fills that tile.
    const auto rendered = processor->getCleanStorageWithNodeAtLocationInLevel(mergeNode(), tile->location(), 1);
    processor->auxUnlockOperationStorage(rendered);
}

void TavFilterable::continueWithStep(void (TavFilterable::*step)())
{
    const auto self = std::static_pointer_cast<TavFilterable>(this->self());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, step] {
            // Ending the filter meanwhile (the document closed) drops the rest of the apply.
            if (!self->m_cleanedUp) ((*self).*step)();
        },
        Qt::QueuedConnection);
}

void TavFilterable::applyFilterToNextStorage()
{
    // In the background the remaining tiles render here, one after another, without yielding.
    while (!m_storagesToApplyFilter.empty()) {
        const double done = double(m_storagesToApplyFilterCount - int64_t(m_storagesToApplyFilter.size())) / double(m_storagesToApplyFilterCount);
        TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TLProgressUpdate, QVariant(done)));
        const auto tile = m_storagesToApplyFilter.front();
        m_storagesToApplyFilter.pop_front();
        applyFilterToStorage(tile);
        if (!m_storagesToApplyFilter.empty() && TavProcessingManager::sharedInstance().canProcessOpenGL()) {
            continueWithStep(&TavFilterable::applyFilterToNextStorage);
            return;
        }
    }
    if (TavProcessingManager::sharedInstance().canProcessOpenGL()) continueWithStep(&TavFilterable::finishApplyFilter);
    else finishApplyFilter();
}

void TavFilterable::finishApplyFilter()
{
    const auto layer = merger();
    const auto merge = mergeNode();
    const auto result = merge->mipmapBuffer();
    if (layer && result) {
        // The undo step is taken from the content the result replaces, as it is now: whatever
        // happened to the layer between two steps of the apply is given back by it too.
        registerApplyUndo(*layer, result->offsetToDocumentTopLeftCornerInDocumentSpace());
        if (const auto old = layer->contentBuffer()) old->cleanup();
        merge->setMipmapBuffer(nullptr);
        m_mergeNodeHoldsResult = false;
        layer->contentNode()->setMipmapBuffer(result);
        layer->updateMipmapBufferRect();
        layer->dirtyAllMipmapNodesInRect(TavRect::infinite());
        layer->contentNode()->dirtyAll();
        if (layer->isSelectableType()) {
            disconnectNodes();
            layer->disconnectNodes();
        }
        layer->changed();
    }
    endApply();
}

// ---- One RAM buffer -------------------------------------------------------------------------

void TavFilterable::applyPlainBufferFilter()
{
    const auto layer = merger();
    const auto operation = filterOperation();
    const auto content = layer ? layer->levelOneTiles() : nullptr;
    if (!operation || !content) {
        endApply();
        return;
    }
    const auto selection = activeSelection(image());
    registerApplyUndo(*layer, layer->contentBuffer()->offsetToDocumentTopLeftCornerInDocumentSpace());

    const TavRect rect = plainBufferRect();
    updatePlainSourceStorage();
    operation->setInputStorage1(m_plainSourceStorage);
    const auto output = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), content->format());
    output->setName(QStringLiteral("Filter Ram Output"));
    output->setRectInPixels(rect);
    // Straight into RAM: a region wider than the largest texture has no texture to come from.
    output->allocRAM();
    operation->setOutputStorage(output);
    if (operation->needsMaskBuffer()) {
        const auto maskTiles = selection ? selection->levelOneTiles() : nullptr;
        const auto mask = maskTiles ? maskTiles->getRAMStorageWithRect(rect) : nullptr;
        operation->setMaskStorage(mask);
        operation->process();
        content->applyRAMStorageWithRect(*output, rect);
        if (mask) mask->cleanup();
        operation->setMaskStorage(nullptr);
    } else {
        operation->process();
        content->applyRAMStorageWithRect(*output, rect);
        if (selection) {
            if (const auto& mask = operation->maskStorage()) mask->cleanup();
            operation->setMaskStorage(nullptr);
        }
    }
    // The input is the plain source, freed with it.
    operation->setInputStorage1(nullptr);
    output->cleanup();
    operation->setOutputStorage(nullptr);
    cleanupPlainSourceStorage();
    layer->dirtyAllMipmapNodesInRect(rect);
    layer->contentNode()->dirtyRect(rect);
    layer->changed();
    endApply();
}

// ---- Straight over a tiled buffer -----------------------------------------------------------

void TavFilterable::applyFilterToTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer)
{
    if (!buffer) return;
    // Every tile reads its neighbourhood from the copy, never from tiles already written.
    const auto source = TavTiledBuffer::createWithTiledBuffer(*buffer);
    source->setMipmapBuffer(buffer->mipmapBuffer());
    applyFilterToTiledBufferDestBuffer(*source, *buffer);
    source->cleanup();
}

void TavFilterable::applyFilterToTiledBufferDestBuffer(TavTiledBuffer& source, TavTiledBuffer& destination)
{
    const auto operation = filterOperation();
    if (!operation) return;
    m_applying = true;
    updateOperationsParameters();
    const QVariant edgeModeValue = operation->parameters().value(kEdgeMode);
    const int64_t edgeMode = edgeModeValue.isValid() ? edgeModeValue.toLongLong() : kEdgeModeClamp;
    TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*operation, source, nullptr, destination, edgeMode);
}
