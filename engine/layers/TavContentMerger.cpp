/*
 * Links a layer's pixels to the merge graph through a chain of mipmap nodes that share one buffer.
 * A subclass supplies the content node; the geometry, trimming and copying here work on that
 * node's buffer. The init variants build the chain, connectNodes wires it and cleanup drops it.
 * When the content rectangle changes, the content buffer is set first, and the mipmap buffer and
 * effects then follow from it. Content bounds are cached, and an infinite rectangle means they
 * have to be computed again.
 */
#include "engine/layers/TavContentMerger.h"

#include "engine/gpu/TavMipmapOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavEffects.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavException.h"
#include "platform/TavUndoManager.h"

#include <cmath>

namespace {
constexpr int kMono8Format = 1;
constexpr int kRGBA8Format = 5;
}  // namespace

void TavContentMerger::initWithImage(const ImagePtr& image)
{
    // The base class goes first because makeMipmapNodes reads the image and the name. It also
    // calls contentNode(), so a subclass must be able to answer by now, with null if it has no
    // node yet. The same holds for the two variants below.
    TavMerger::initWithImage(image);
    makeMipmapNodes();
}

void TavContentMerger::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavMerger::initWithDictionaryImage(dictionary, image);
    makeMipmapNodes();
}

void TavContentMerger::initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image)
{
    TavMerger::initWithPSDDictionarySrcFormatImage(dictionary, srcFormat, image);
    makeMipmapNodes();
}

void TavContentMerger::buildProperties()
{
    TavMerger::buildProperties();
    addParameter(kLockPosition, "Lock Position", 0, 1, 0, 1);
}

void TavContentMerger::makeMipmapNodes()
{
    // A content buffer made before this part decides the format; without one the kind does.
    const auto content = contentBuffer();
    const bool mono = content ? TavPixelTools::componentsPerPixel(int(content->format())) == 1 : isSelectableType();
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setFormat(mono ? kMono8Format : kRGBA8Format);
    if (isDrawableContentType()) buffer->setCreateEmptyStorages(true);
    buffer->prepareMipmapsFromLevelToLevel(2, kMipmapLevels);
    // This is the rectangle mipmapRect gives. It is only a starting value, and
    // updateMipmapBufferRect has to renew it whenever the content's rectangle changes.
    buffer->setRectInDocumentSpace(content ? rectInDocumentSpace().unionWith(canvasRect()) : canvasRect());
    for (int level = 1; level <= kMipmapLevels; ++level) {
        auto node = TavNode3::createNode();
        node->setGraphMipmapLevel(level);
        // Every level's node gets the same buffer, so a rectangle, name or lock set on it once
        // holds for the whole chain.
        node->setMipmapBuffer(buffer);
        auto operation = TavOperation2::createOperation<TavMipmapOperation>();
        operation->setProcessinglevel(level);
        node->setOperation(operation);
        m_mipmapNodes[size_t(level - 1)] = node;
    }
    nameMipmapNodes(name());
    invalidateContentBounds();
}

void TavContentMerger::setNameQuiet(const QString& name)
{
    TavMerger::setNameQuiet(name);
    // A null name leaves the nodes named as they are, while an empty one that is not null is still
    // applied.
    if (!name.isNull()) nameMipmapNodes(name);
}

void TavContentMerger::nameMipmapNodes(const QString& name)
{
    for (int level = 1; level <= kMipmapLevels; ++level) {
        // The slots are empty before makeMipmapNodes and after cleanup, and a rename at such a
        // time passes over them.
        if (const auto& node = m_mipmapNodes[size_t(level - 1)]) node->setName(QStringLiteral("%1 Mipmap %2").arg(name).arg(level));
    }
    // A node names its buffer after its own name, which already says "Mipmap"; the shared buffer
    // is the layer's and takes the layer's name.
    if (const auto& buffer = mipmapBuffer()) buffer->setName(QStringLiteral("%1 Mipmap Buffer").arg(name));
}

const std::shared_ptr<TavMipmapBuffer>& TavContentMerger::mipmapBuffer() const
{
    // A lasting empty pointer lets the method return a reference even when there are no nodes. The
    // first node can speak for all of them because they share the buffer.
    static const std::shared_ptr<TavMipmapBuffer> none;
    return m_mipmapNodes[0] ? m_mipmapNodes[0]->mipmapBuffer() : none;
}

std::shared_ptr<TavNode3> TavContentMerger::contentNode() const
{
    // A subclass that forgets to override this fails at once. One that has no content returns null
    // instead, which the callers here accept.
    throw TavUnimplemented("contentNode: in " + className());
}

std::shared_ptr<TavMipmapBuffer> TavContentMerger::contentBuffer() const
{
    const auto node = contentNode();
    return node ? node->mipmapBuffer() : nullptr;
}

std::shared_ptr<TavTiledBuffer> TavContentMerger::levelOneTiles() const
{
    const auto buffer = contentBuffer();
    return buffer ? buffer->bufferInLevel(1) : nullptr;
}

TavRect TavContentMerger::canvasRect() const
{
    const auto owner = image();
    const TavSize size = owner ? owner->size() : TavSize();
    return TavRect(0, 0, size.width, size.height);
}

// ---- Geometry ---------------------------------------------------------------------------------

TavRect TavContentMerger::rectInDocumentSpace() const
{
    const auto buffer = contentBuffer();
    return buffer ? buffer->rectInDocumentSpace() : TavRect();
}

void TavContentMerger::setRectInDocumentSpace(const TavRect& rect)
{
    const auto buffer = contentBuffer();
    // The old rectangle is read before the buffer changes, since the redraw below needs both.
    const TavRect old = rectInDocumentSpace();
    if (rect == old) return;
    changed();
    if (buffer) buffer->setRectInDocumentSpace(rect);
    // This reads the content's rectangle again, so it must come after the buffer has been set. It
    // also drops any bounds that were cached since changed().
    updateMipmapBufferRect();
    // The area left behind needs redrawing as well as the new one: a layer 100 wide moved from x 0
    // to x 50 dirties x 0 to 150.
    dirtyAllMipmapNodesInRect(old.unionWith(rect));
}

TavPoint TavContentMerger::offsetToDocumentTopLeftCornerInDocumentSpace() const
{
    const auto buffer = contentBuffer();
    return buffer ? buffer->offsetToDocumentTopLeftCornerInDocumentSpace() : TavPoint();
}

void TavContentMerger::setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint offset)
{
    const auto buffer = contentBuffer();
    if (buffer && buffer->offsetToDocumentTopLeftCornerInDocumentSpace() != offset)
        buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(offset);
}

void TavContentMerger::setOrigin(TavPoint point)
{
    const TavRect rect = rectInDocumentSpace();
    // The move is rounded to whole pixels, not the target: from origin (10, 10) to (12.4, 7.6) the
    // delta is (2, -2) and the new origin (12, 8).
    const TavPoint delta(std::round(point.x - rect.origin.x), std::round(point.y - rect.origin.y));
    const TavPoint offset = offsetToDocumentTopLeftCornerInDocumentSpace();
    // The offset moves by the same delta as the rectangle, so the pixels travel with it. It is set
    // first because setRectInDocumentSpace updates the effects and dirties the nodes, which should
    // find both values in place.
    setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint(offset.x + delta.x, offset.y + delta.y));
    setRectInDocumentSpace(TavRect(rect.origin.x + delta.x, rect.origin.y + delta.y, rect.size.width, rect.size.height));
}

TavRect TavContentMerger::mipmapRect() const
{
    // Content from x -50 to 50 on a canvas 200 wide gives x -50 to 200, so the chain covers the
    // canvas as well as what lies outside it.
    return contentBuffer() ? rectInDocumentSpace().unionWith(canvasRect()) : canvasRect();
}

void TavContentMerger::updateMipmapBufferRect()
{
    if (const auto& buffer = mipmapBuffer()) buffer->setRectInDocumentSpace(mipmapRect());
    invalidateContentBounds();
    // The effects come last, when the mipmap buffer already has its new rectangle.
    if (const auto& stack = effects()) stack->updateBuffers();
}

void TavContentMerger::updateTilesData()
{
    if (const auto& buffer = mipmapBuffer()) buffer->updateBuffersTileData();
}

void TavContentMerger::lockSize()
{
    // The flag is simply on or off and no calls are counted here, so one unlockSize ends several
    // lockSize calls.
    if (const auto& buffer = mipmapBuffer()) buffer->setBlockAutocreateStorages(true);
}

void TavContentMerger::unlockSize()
{
    if (const auto& buffer = mipmapBuffer()) buffer->setBlockAutocreateStorages(false);
}

void TavContentMerger::dirtyAllMipmapNodesInRect(const TavRect& rect)
{
    for (const auto& node : m_mipmapNodes) {
        if (node) node->dirtyRect(rect);
    }
}

std::shared_ptr<TavNode3> TavContentMerger::mipmapNodeForLevel(int level) const
{
    // Levels count from 1 and the array from 0. A level outside the range gives null, as does any
    // level after cleanup.
    if (level < 1 || level > kMipmapLevels) return nullptr;
    return m_mipmapNodes[size_t(level - 1)];
}

// ---- Content bounds and trimming --------------------------------------------------------------

void TavContentMerger::updateContentBounds() const
{
    const auto buffer = contentBuffer();
    // Without a content buffer the whole canvas counts as content.
    m_cachedContentBounds = buffer ? buffer->contentBoundsInDocumentSpace() : canvasRect();
}

TavRect TavContentMerger::contentBoundsInDocumentSpace() const
{
    if (m_cachedContentBounds.isInfinite()) updateContentBounds();
    return m_cachedContentBounds;
}

bool TavContentMerger::canBeTrimmed() const
{
    // trim() asks this first, so a subclass must override it before it can be resized,
    // transformed, offset or cropped through the methods below.
    throw TavUnimplemented("canBeTrimmed: in " + className());
}

void TavContentMerger::trim(bool includeCanvas)
{
    // The cached bounds may be older than the pixels, so they are dropped to make the trim use a
    // fresh result.
    invalidateContentBounds();
    if (!canBeTrimmed()) return;
    TavRect bounds = contentBoundsInDocumentSpace();
    if (!bounds.isNull()) bounds = bounds.intersection(rectInDocumentSpace());
    // Take content at x 10 to 60 in a rectangle from 0 to 100, on a canvas 80 wide: the target is
    // 10 to 60 without the canvas and 0 to 80 with it.
    const TavRect target = includeCanvas ? bounds.unionWith(canvasRect()) : bounds;
    // The buffer is set directly, not through setRectInDocumentSpace, so a trim neither reports a
    // change nor dirties the mipmap nodes.
    if (const auto buffer = contentBuffer()) buffer->setRectInDocumentSpace(target);
    updateMipmapBufferRect();
    updateTilesData();
}

void TavContentMerger::changed()
{
    // The bounds are dropped before the base class runs, so anything it sets off computes them
    // anew.
    invalidateContentBounds();
    TavMerger::changed();
}

void TavContentMerger::resizeToInterpolationResolution(TavSize size, int interpolation, int resolution)
{
    // Trimming first keeps the base class from working on empty margins beyond the content and the
    // canvas. The four methods below do the same, and for a layer that cannot be trimmed the call
    // leaves the rectangle alone.
    trim(true);
    TavMerger::resizeToInterpolationResolution(size, interpolation, resolution);
}

void TavContentMerger::resizeWithScaleInterpolation(TavPoint scale, int interpolation)
{
    trim(true);
    TavMerger::resizeWithScaleInterpolation(scale, interpolation);
}

void TavContentMerger::transformInterpolation(const TavPerspectiveTransform& transform, int interpolation)
{
    trim(true);
    TavMerger::transformInterpolation(transform, interpolation);
}

void TavContentMerger::offsetBy(TavPoint offset)
{
    trim(true);
    TavMerger::offsetBy(offset);
}

void TavContentMerger::cropToRect(const TavRect& rect)
{
    trim(true);
    TavMerger::cropToRect(rect);
}

// ---- Graph ------------------------------------------------------------------------------------

void TavContentMerger::connectNodes()
{
    if (nodesConnected()) return;
    // Each node feeds the next: content to level 1, level 1 to level 2 and so on. With no content
    // node the chain simply starts at level 1 without an input.
    auto input = contentNode();
    for (const auto& node : m_mipmapNodes) {
        if (input && node) input->connectToParentNode(node);
        input = node;
    }
    TavMerger::connectNodes();
}

void TavContentMerger::disconnectNodes()
{
    if (const auto content = contentNode()) content->disconnect();
    for (const auto& node : m_mipmapNodes) {
        if (node) node->disconnect();
    }
    TavMerger::disconnectNodes();
}

std::shared_ptr<TavNode3> TavContentMerger::mergeInputNode2()
{
    // Without effects the first mipmap node feeds the merge directly; with them the base class
    // chooses the input.
    return hasEffects() ? TavMerger::mergeInputNode2() : firstMipmapNode();
}

// ---- Content copy -----------------------------------------------------------------------------

std::shared_ptr<TavContentMerger> TavContentMerger::mergerToCopyContent()
{
    // By default a layer receives the copy itself; an override can send it to another layer.
    return std::static_pointer_cast<TavContentMerger>(self());
}

void TavContentMerger::copyContentFromMerger(const std::shared_ptr<TavContentMerger>& source)
{
    if (!contentBuffer()) return;
    const bool pack = packContentCopy();
    // Clearing comes before the copy, so that old tiles are gone where the new content has none.
    // It happens even if no source or destination is found afterwards.
    if (const auto cleared = mergerToClear()) {
        const auto buffer = cleared->contentBuffer();
        if (const auto level1 = buffer ? buffer->bufferInLevel(1) : nullptr) level1->clear();
    }
    const auto target = mergerToCopyContent();
    const auto targetBuffer = target ? target->contentBuffer() : nullptr;
    const auto destination = targetBuffer ? targetBuffer->bufferInLevel(1) : nullptr;
    const auto sourceBuffer = source ? source->contentBuffer() : nullptr;
    const auto sourceTiles = sourceBuffer ? sourceBuffer->bufferInLevel(1) : nullptr;
    if (destination) {
        const auto copySourceTiles = [&] {
            if (sourceTiles) destination->copyTilesFromTiledBufferPack(*sourceTiles, pack);
        };
        // Sample source 1 copies the given layer's own tiles. Any other value loads a render from
        // the image, and is skipped when the target's rectangle is null.
        if (copyContentSampleSource() == 1) {
            copySourceTiles();
        } else if (!targetBuffer->rectInDocumentSpace().isNull()) {
            // False asks for the plain copy as a fallback, which only sample source 3 can do.
            if (!loadRenderedContent(*destination, pack)) copySourceTiles();
        }
    }
    invalidateContentBounds();
}

bool TavContentMerger::loadRenderedContent(TavTiledBuffer& target, bool pack)
{
    const auto owner = image();
    // True means that no fallback is wanted, not that something was loaded: without an image the
    // target stays as it is.
    if (!owner) return true;
    const auto load = [&](const std::shared_ptr<TavTiledBuffer>& rendered) {
        if (rendered) target.loadTilesFromTiledBufferPack(*rendered, pack);
        return rendered != nullptr;
    };
    switch (copyContentSampleSource()) {
    case 3: {
        // Without a render of the reference layers the layer's own content is copied instead.
        const auto references = owner->referencedLayers();
        // The render reports whether it switched masking off, and the finalize call puts it back.
        bool maskingDisabled = false;
        const bool loaded = load(owner->referenceTileBufferStartWithMergersDisableMasking(references, maskingDisabled));
        // The finalize call has to run whether or not a render came back, so the result is held in
        // a local until masking is restored.
        owner->referenceTileBufferFinalizeWithMergersRestoreMasking(references, maskingDisabled);
        return loaded;
    }
    // The result of the load is ignored, so a missing render leaves the target without new tiles
    // and does not fall back.
    case 2: load(owner->mergedTileBuffer()); return true;
    default:
        // The tiles are taken over between the start and the finalize call, while the render is
        // still held open.
        load(owner->currentAndBelowTileBufferStart(false));
        owner->currentAndBelowTileBufferFinalize();
        return true;
    }
}

// ---- Transform state --------------------------------------------------------------------------

void TavContentMerger::startTransformingWithClass(const AttachmentClass&)
{
    m_transforming = true;
}

void TavContentMerger::endTransforming()
{
    m_transforming = false;
}

void TavContentMerger::applyMatchColorProfileWithNameTransformLut(const QString&, TavStorage2&) {}

bool TavContentMerger::perspectiveTransformAllowed() const
{
    // This and the three transform setters below throw until a subclass overrides them, so they
    // must only be reached on layers that support transforms.
    throw TavUnimplemented("perspectiveTransformAllowed: in " + className());
}

void TavContentMerger::setPerspectiveTransform(const TavPerspectiveTransform&)
{
    throw TavUnimplemented("setPerspectiveTransform: in " + className());
}

void TavContentMerger::setBezierSurfaceFullContentBounds(const TavBezierSurface&, const TavRect&)
{
    throw TavUnimplemented("setBezierSurface: in " + className());
}

void TavContentMerger::resetTransform()
{
    throw TavUnimplemented("resetTransform: in " + className());
}

// ---- Undo -------------------------------------------------------------------------------------

void TavContentMerger::addFullUndo()
{
    // The empty rectangle and offset are placeholders, read only while an undo or redo is running.
    // Called during one, this would apply them to the layer.
    doFullUndoWithRectOffset(TavRect(), TavPoint());
    addEffectsValuesFullUndo();
}

void TavContentMerger::doFullUndoWithRectOffset(const TavRect& rect, TavPoint offset)
{
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (undoManager) {
        // The present state is captured before it is changed, so each run registers its own
        // reverse. If a layer goes from A to B, undoing calls this with A, registers B and then
        // sets A.
        const TavRect currentRect = rectInDocumentSpace();
        const TavPoint currentOffset = offsetToDocumentTopLeftCornerInDocumentSpace();
        undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavContentMerger>(self()),
                                                   [currentRect, currentOffset](const std::shared_ptr<TavContentMerger>& layer) {
                                                       layer->doFullUndoWithRectOffset(currentRect, currentOffset);
                                                   });
        undoManager->setActionName(QStringLiteral("Full undo text layer %1").arg(name()));
        if (undoManager->isUndoing() || undoManager->isRedoing()) {
            // The offset goes before the rectangle, in the order setOrigin uses.
            setOffsetToDocumentTopLeftCornerInDocumentSpace(offset);
            setRectInDocumentSpace(rect);
        }
    }
    invalidateContentBounds();
    // The bounds are computed right away here, not at the next request.
    updateContentBounds();
}

// ---- Moving -----------------------------------------------------------------------------------

void TavContentMerger::startMoving()
{
    m_initialOriginBeforeMoving = origin();
    m_moving = true;
}

void TavContentMerger::endMoving()
{
    // The flag is lowered before changed(), so code that reacts to the change no longer sees a
    // layer in motion.
    m_moving = false;
    changed();
    TavCanvasRequests::updateLayerThumbnails();
}

void TavContentMerger::cleanup()
{
    if (m_cleanedUp) return;
    // The flag is set before the work starts, so a second or nested call returns at once.
    m_cleanedUp = true;
    for (auto& node : m_mipmapNodes) {
        if (!node) continue;
        // The nodes share this buffer, so its cleanup runs once per node and must bear being
        // repeated.
        if (const auto& buffer = node->mipmapBuffer()) buffer->cleanup();
        node->cleanup();
        // Emptying the slot makes mipmapBuffer() return null, so later calls pass over the chain.
        node.reset();
    }
    TavMerger::cleanup();
}
