// Pixel commits and pixel undo of a load content layer: tile undo and whole-buffer undo.

#include "engine/layers/TavLoadContentMerger.h"

#include "engine/gpu/TavCopyPackOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/storage/TavIdentifier.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <vector>

namespace {

constexpr int kNearestFiltering = 0x2600;

// An undo copy of a tile: same pixels and location, swappable at any time. A tile about to be
// replaced whole hands its texture over instead of having it copied.
std::shared_ptr<TavIdentifier> undoCopyOfTile(TavStorage2& tile, const QString& name, bool replacedNext = false)
{
    // With replacedNext the tile gives up its own pixels, so the caller has to rewrite all of it
    // straight afterwards. Without it the tile stays usable and the pixels are duplicated.
    const auto copy = replacedNext ? TavStorage2::createTakingTextureOf(tile) : TavStorage2::createWithStorage(tile);
    copy->setForUndo(true);
    copy->setName(name);
    // Undo handlers hold this identifier object rather than the storage. blitStoragesRefresh later
    // turns its number back into a storage through the storage manager.
    return TavIdentifier::createWithIdentifierUndo(copy->identifier(), true);
}

// A copy of whole tiles, pixel for pixel.
template<class Operation>
std::shared_ptr<TavOperation2> blitOperation(const QString& name)
{
    std::shared_ptr<TavOperation2> operation = TavOperation2::createOperation<Operation>();
    operation->setName(name);
    // Full alpha and unfiltered sampling keep the written values equal to the source instead of
    // faded or mixed with neighbouring pixels.
    operation->setParameterForName(1.0, QStringLiteral("inputAlpha"));
    operation->setFiltering(kNearestFiltering);
    return operation;
}

// Whether a blit of the storage onto the tile replaces every pixel of the tile: one of a whole
// tile's size onto a fully visible tile does; any other keeps parts the blit leaves alone.
bool blitReplacesTile(const TavStorage2& storage, const TavStorage2& tile)
{
    // A storage blitted onto itself does not count as a replacement, since taking the tile's
    // texture would then empty the source of the blit. A 256 x 256 storage on a visible 256 x 256
    // tile passes, a 256 x 200 one does not.
    return &storage != &tile && storage.size() == tile.size() && tile.isFullyVisible();
}

}  // namespace

// Commits pixels, undoes them and redoes them with the same steps. Each run first copies the tiles
// it will overwrite and registers a handler that blits those copies back, so an undo leaves behind
// its own redo.
void TavLoadContentMerger::blitStoragesRefresh(const TileSet& identifiers, bool refresh)
{
    std::vector<int64_t> numbers;
    numbers.reserve(size_t(identifiers.size()));
    for (const auto& identifier : identifiers) numbers.push_back(identifier->identifier());
    const Storages storages = TavStorageManager::sharedInstance().storagesByIdentifiers(numbers);
    // This has to come before the blit, because it saves or takes the pixels that the blit
    // overwrites.
    const TileSet copies = copyStoragesAndGetIdentifiersWithStorages(storages);
    const auto owner = image();
    // Without an image or an undo manager the copies are dropped on return, but the pixels are
    // still written.
    if (const auto undoManager = owner ? owner->undoManager() : nullptr) {
        TavUndoStepGuard step(owner);
        undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                                   [copies](const std::shared_ptr<TavLoadContentMerger>& layer) {
                                                       // A replay passes true for refresh, even when the
                                                       // first commit ran without one, so undo and redo
                                                       // show on the canvas at once.
                                                       layer->blitStoragesRefresh(copies, true);
                                                   });
        // A replay keeps the title the step already has.
        const bool replaying = undoManager->isUndoing() || undoManager->isRedoing();
        step.finalizeWithTitleAuxData(replaying ? QString() : m_blitReason);
    }
    doBlitStoragesRefresh(storages, refresh);
    // The reason belongs to this commit alone. Left in place, it would become the title of a later
    // commit that sets none.
    m_blitReason.clear();
}

// Walks the storages about to be written and not all tiles of the layer, so an undo step holds
// just the touched locations.
TavLoadContentMerger::TileSet TavLoadContentMerger::copyStoragesAndGetIdentifiersWithStorages(const Storages& storages)
{
    TileSet copies;
    const auto buffer = contentBuffer();
    const auto tiles = contentTiles();
    if (!tiles) return copies;
    // A location without a tile gets an empty copy, so undo clears what the commit creates.
    const bool blocked = buffer->blockAutocreateStorages();
    buffer->setBlockAutocreateStorages(false);
    for (const auto& storage : storages) {
        // doBlitStoragesRefresh asks blitReplacesTile again, and both answers must agree. A tile
        // that lost its texture here but was only partly written there would lose pixels.
        if (const auto tile = tiles->storageAtLocationCreate(storage->location(), true))
            copies.append(undoCopyOfTile(*tile, QStringLiteral("Undo %1").arg(tile->name()), blitReplacesTile(*storage, *tile)));
    }
    // Puts back the earlier state rather than a fixed value, as the buffer may have been open to
    // autocreation before the call.
    buffer->setBlockAutocreateStorages(blocked);
    return copies;
}

// Writes the pixels and marks what depends on them, but registers no undo. Callers that need an
// undo step must have copied the tiles beforehand.
void TavLoadContentMerger::doBlitStoragesRefresh(const Storages& storages, bool refresh)
{
    const auto tiles = contentTiles();
    // With no content tiles nothing changes, so the notifications at the end are skipped too.
    if (!tiles) return;
    // One copy operation of each kind serves every tile of the blit.
    const auto blit = blitOperation<TavPassthroughOperation>(QStringLiteral("Blit Operation"));
    const auto blitAndPack = blitOperation<TavCopyPackOperation>(QStringLiteral("Blit And Pack Operation"));
    const auto content = contentNode();
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    const bool replaying = undoManager && (undoManager->isUndoing() || undoManager->isRedoing());
    for (const auto& storage : storages) {
        const auto tile = tiles->storageAtLocationCreate(storage->location(), true);
        if (!tile) continue;
        // When the tile already is the storage, its pixels are in place. Clearing it or drawing
        // into it would destroy them, so just the marking below remains.
        if (tile != storage) {
            // The parts of a tile a blit leaves alone must not show old pixels.
            const bool blitCoversTile = blitReplacesTile(*storage, *tile);
            if (!blitCoversTile) tile->clear();
            // A whole tile of the same format is copied as bytes, a 16-bit one narrowed on the
            // CPU: both without a draw.
            const bool copied = blitCoversTile && (storage->copyTextureTo(*tile) || storage->copyTextureNarrowedTo(*tile));
            if (!copied) {
                blit->setInputStorage1(storage);
                blit->setOutputStorage(tile);
                // Both rects start at zero because they are in the storages' own pixels; the
                // position in the document is already settled by the tile's location.
                blit->setInputRect(TavRect(TavPoint(), storage->size()));
                blit->setOutputRect(TavRect(TavPoint(), tile->size()));
                blit->process();
            }
        }
        // A fresh commit leaves the drawable alone here. Undo and redo change the layer beneath
        // it, so its tile at the same location has to follow.
        if (replaying) followBlitInDrawable(*storage, *blit, *blitAndPack);
        const TavRect rect = tile->rectInDocumentSpace();
        // Without refresh the nodes are marked through dirtyUpToMipmapNodeRect and the redraw
        // block after the loop is skipped, which leaves the redraw to the caller.
        if (refresh) {
            content->dirtyRect(rect);
            forEachDrawablePart([&rect](TavLoadContentMerger& part) { part.contentNode()->dirtyRect(rect); });
        } else {
            forEachDrawablePart([&rect](TavLoadContentMerger& part) { part.contentNode()->dirtyUpToMipmapNodeRect(rect); });
            content->dirtyUpToMipmapNodeRect(rect);
        }
    }
    if (refresh && owner) {
        if (isSelectableType()) {
            owner->invalidateGraph();
            updateMarchingAnts();
        }
        if (m_drawable) m_drawable->invalidateParameters();
        // Comes after the graph and the drawable's parameters are invalidated, so that the
        // preparation sees the new state.
        owner->prepareToProcess();
        TavCanvasRequests::updateCanvasContent();
    }
    // Runs with and without refresh, since the layer's stored pixels, bounds and thumbnails are
    // out of date either way.
    changed();
    updateContentBounds();
    TavCanvasRequests::updateLayerThumbnails();
}

// Brings one drawable tile in line with a replayed storage. It returns without effect when there
// is no drawable, no level 1 buffer or no tile at that location.
void TavLoadContentMerger::followBlitInDrawable(TavStorage2& storage, TavOperation2& blit, TavOperation2& blitAndPack)
{
    const auto drawableBuffer = m_drawable ? m_drawable->contentBuffer() : nullptr;
    const auto drawableTiles = drawableBuffer ? drawableBuffer->bufferInLevel(1) : nullptr;
    const auto target = drawableTiles ? drawableTiles->storageAtLocationCreate(storage.location(), true) : nullptr;
    if (!target) return;
    // A drawable that must not carry the layer's pixels gets an empty tile, so nothing from before
    // the replay stays visible in it.
    if (!drawableNeedsLayerCopy() || !m_drawable->copyContentAfterBlit()) {
        target->clear();
        return;
    }
    // The operation is shared with the loop in doBlitStoragesRefresh. That works because both
    // places set the inputs, outputs and rects again before each process().
    TavOperation2& copy = target->halfPacked() ? blitAndPack : blit;
    copy.setInputStorage1(storage.shared_from_this());
    copy.setOutputStorage(target);
    copy.setInputRect(TavRect(TavPoint(), storage.size()));
    copy.setOutputRect(TavRect(TavPoint(), target->size()));
    copy.process();
}

// Saves the tiles in the rect and the buffer's extent, and must therefore be called before the
// edit it is meant to undo.
void TavLoadContentMerger::addUndoInRectWithTitle(const TavRect& rect, const QString& title)
{
    const auto tiles = contentTiles();
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (!tiles || !undoManager) return;
    TileSet copies;
    // The layer goes on using these tiles after the call, so their textures are copied and not
    // taken.
    for (const auto& tile : tiles->storagesInRect(rect)) copies.append(undoCopyOfTile(*tile, QStringLiteral("%1_u").arg(tile->name())));
    const TavRect bufferRect = contentBuffer()->rectInDocumentSpace();
    TavUndoStepGuard step(owner);
    undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                               [copies](const std::shared_ptr<TavLoadContentMerger>& layer) {
                                                   layer->blitStoragesRefresh(copies, true);
                                               });
    // Registered last so it runs first: the copies only land where they were taken once the
    // buffer covers its old rect again.
    undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                               [bufferRect](const std::shared_ptr<TavLoadContentMerger>& layer) {
                                                   layer->swapContentBufferRectUndo(bufferRect);
                                               });
    step.finalizeWithTitleAuxData(title);
}

// Sets the buffer's extent and registers a swap back to the present one, so the same method serves
// undo and redo.
void TavLoadContentMerger::swapContentBufferRectUndo(const TavRect& rect)
{
    const auto buffer = contentBuffer();
    if (!buffer) return;
    // Read before the buffer changes, as both the redo handler and the repaint below need the old
    // extent.
    const TavRect current = buffer->rectInDocumentSpace();
    if (const auto owner = image(); owner && owner->undoManager()) {
        TavUndoStepGuard step(owner);
        owner->undoManager()->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                                            [current](const std::shared_ptr<TavLoadContentMerger>& layer) {
                                                                layer->swapContentBufferRectUndo(current);
                                                            });
        step.finalizeWithTitleAuxData(QString());
    }
    buffer->setRectInDocumentSpace(rect);
    updateMipmapBufferRect();
    updateTilesData();
    // The union covers areas gained as well as lost. Going from x 0..100 back to 0..60 marks
    // 0..100, so the strip 60..100 is repainted without the content it had.
    dirtyAllMipmapNodesInRect(rect.unionWith(current));
    contentNode()->dirtyRect(rect.unionWith(current));
}

// ---- Whole-buffer undo ------------------------------------------------------------------------

std::shared_ptr<TavMipmapBuffer> TavLoadContentMerger::replaceContentBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer)
{
    // Only exchanges the buffer and hands back the old one for undo. Marking nodes, sizes and
    // thumbnails is the caller's part.
    auto old = contentBuffer();
    contentNode()->setMipmapBuffer(buffer);
    return old;
}

void TavLoadContentMerger::didChangePixels()
{
    TavCanvasRequests::updateCanvasContent();
    // changed() marks the thumbnails as stale, so it goes before the request to update them.
    changed();
    TavCanvasRequests::updateLayerThumbnails();
}

// Undo gets a copy, so the layer can go on drawing into its present buffer.
void TavLoadContentMerger::addFullBufferUndoWithTitleSelData(const QString& title, const QVariant& selectionData)
{
    if (const auto buffer = contentBuffer(); buffer && hasUndoManager())
        registerFullBufferUndo(title, buffer->copyWithZone(), selectionData);
}

// Gives the live buffer itself to undo and saves a copy. The caller must put another buffer into
// the layer before drawing, or the edit would also change the undo state. A null result means that
// nothing was registered.
std::shared_ptr<TavMipmapBuffer> TavLoadContentMerger::addFullBufferUndoHoldingBufferWithTitleSelData(const QString& title,
                                                                                                     const QVariant& selectionData)
{
    const auto buffer = contentBuffer();
    if (!buffer || !hasUndoManager()) return nullptr;
    registerFullBufferUndo(title, buffer, selectionData);
    return buffer;
}

bool TavLoadContentMerger::hasUndoManager() const
{
    const auto owner = image();
    return owner && owner->undoManager();
}

// Callers check hasUndoManager() first, as the image and its manager are used here without a test.
void TavLoadContentMerger::registerFullBufferUndo(const QString& title, const std::shared_ptr<TavMipmapBuffer>& buffer,
                                                  const QVariant& selectionData)
{
    const auto owner = image();
    TavUndoStepGuard step(owner);
    owner->undoManager()->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                                        [title, buffer, selectionData](const std::shared_ptr<TavLoadContentMerger>& layer) {
                                                            // The captured shared pointer keeps the buffer alive
                                                            // for as long as the undo step exists.
                                                            layer->swapContentBufferUndoWithTitleBufferSelData(title, buffer, selectionData);
                                                        });
    step.finalizeWithTitleAuxData(title);
}

// Installs the given buffer and registers the replaced one with the same title, so undo and redo
// pass the two buffers back and forth along with their selection data.
void TavLoadContentMerger::swapContentBufferUndoWithTitleBufferSelData(const QString& title, const std::shared_ptr<TavMipmapBuffer>& buffer,
                                                                       const QVariant& selectionData)
{
    updateSizeIfNecessary();
    const auto old = replaceContentBuffer(buffer);
    updateSizeIfNecessary();
    updateMipmapBufferRect();
    // The two buffers may differ anywhere, so everything is marked and not just a rect.
    dirtyAllMipmapNodesInRect(TavRect::infinite());
    contentNode()->dirtyAll();
    // Must be read before updateFromUndoRedoWithSelData applies the incoming data, or the opposite
    // step would store the wrong selection.
    const QVariant current = undoRedoSelData();
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (undoManager && (undoManager->isUndoing() || undoManager->isRedoing())) {
        updateFromUndoRedoWithSelData(selectionData);
        copyContentToDrawableIfNecessary();
        forEachDrawablePart([](TavLoadContentMerger& part) { part.contentNode()->dirtyAll(); });
        updateSizeLocked();
    }
    if (undoManager) {
        TavUndoStepGuard step(owner);
        undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                                   [title, old, current](const std::shared_ptr<TavLoadContentMerger>& layer) {
                                                       layer->swapContentBufferUndoWithTitleBufferSelData(title, old, current);
                                                   });
        step.finalizeWithTitleAuxData(title);
    }
    if (isSelectableType() && owner) {
        if (const auto display = owner->displayNode()) display->dirtyAll();
        owner->invalidateGraph();
        updateMarchingAnts();
    }
    didChangePixels();
}

void TavLoadContentMerger::refitDrawableAfterBufferSwap()
{
    // drawableNeedsLayerCopy() is tested first and guards the uses of m_drawable after it. A
    // drawable of 800 x 600 over a layer that is now 1600 x 1200 does not fit and is made anew by
    // the image.
    const bool fits = drawableNeedsLayerCopy() && m_drawable->rectInDocumentSpace() == rectInDocumentSpace() &&
                      m_drawable->offsetToDocumentTopLeftCornerInDocumentSpace() == offsetToDocumentTopLeftCornerInDocumentSpace();
    if (fits) {
        copyContentToDrawableIfNecessary();
        m_drawable->contentNode()->dirtyAll();
        return;
    }
    if (const auto owner = image()) {
        owner->deleteDrawableIfExists();
        owner->addDrawableIfActiveToolNeedsIt();
    }
}

// Opens no undo step and sets no title, so both registrations join whatever step the caller has
// open. The buffer is copied now, before the coming change.
void TavLoadContentMerger::addFullUndo()
{
    const auto buffer = contentBuffer();
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (!buffer || !undoManager) return;
    const auto copy = buffer->copyWithZone();
    undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                               [copy](const std::shared_ptr<TavLoadContentMerger>& layer) { layer->addFullUndoWithBuffer(copy); });
    addEffectsValuesFullUndo();
}

void TavLoadContentMerger::addFullUndoWithBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer)
{
    const bool locked = sizeLocked();
    // The size lock is off while the buffer is exchanged and the drawable refitted; the earlier
    // value returns at the end.
    setSizeLocked(false);
    const auto old = replaceContentBuffer(buffer);
    updateMipmapBufferRect();
    dirtyAllMipmapNodesInRect(TavRect::infinite());
    contentNode()->dirtyAll();
    const auto owner = image();
    if (const auto undoManager = owner ? owner->undoManager() : nullptr) {
        undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                                   [old](const std::shared_ptr<TavLoadContentMerger>& layer) { layer->addFullUndoWithBuffer(old); });
    }
    if (owner && isSelectableType()) {
        owner->invalidateGraph();
        updateMarchingAnts();
    }
    // Has to follow the exchange, because it compares the drawable with the layer's extent as it
    // is now.
    refitDrawableAfterBufferSwap();
    didChangePixels();
    updateContentBounds();
    setSizeLocked(locked);
    updateSizeLocked();
}
