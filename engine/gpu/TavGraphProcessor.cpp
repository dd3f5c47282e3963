/*
 * Produces tiles by walking a graph of operation nodes from the requested node towards its leaves.
 * Children are evaluated first and put their outputs into the input slots of their consumers; a
 * node then draws into a tile of its own buffer or, without one, into a pooled scratch storage. A
 * tile that is not dirty ends the walk at its node. Pooled storages are counted by locks, one for
 * each slot or local variable holding them, and whoever drops a storage has to unlock it. Passes
 * over dirty tiles and queued requests run on the same walk.
 */
#include "engine/gpu/TavGraphProcessor.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavRegionPixels.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavBreadcrumbs.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

using StorageRef = TavGraphProcessor::StorageRef;
using NodeRef = TavGraphProcessor::NodeRef;

// A mipmap location coordinate below this means "no tile".
constexpr double kNoLocationThreshold = -99998;

StorageRef inputSlot(const TavOperation2& operation, int slot)
{
    switch (slot) {
    case 1: return operation.inputStorage1();
    case 2: return operation.inputStorage2();
    case 3: return operation.inputStorage3();
    default: return operation.inputStorage4();
    }
}

void setInputSlot(TavOperation2& operation, int slot, const StorageRef& storage)
{
    switch (slot) {
    case 1: operation.setInputStorage1(storage); break;
    case 2: operation.setInputStorage2(storage); break;
    case 3: operation.setInputStorage3(storage); break;
    default: operation.setInputStorage4(storage); break;
    }
}

// Gives null for an empty reference and for a storage that is not pooled. The lock helpers can
// therefore be handed any storage; for an ordinary tile of a buffer they do nothing.
TavAuxStorage* asAux(const StorageRef& storage)
{
    return storage && storage->isAux() ? dynamic_cast<TavAuxStorage*>(storage.get()) : nullptr;
}

void auxLockIfAux(const StorageRef& storage)
{
    if (TavAuxStorage* aux = asAux(storage)) aux->auxLock();
}

// A pooled storage that one slot alone holds.
bool soleScratch(const StorageRef& storage)
{
    // A second lock means that another slot or a local variable still reads the storage, so its
    // texture must not be given away.
    const TavAuxStorage* aux = asAux(storage);
    return aux && aux->auxlockCount() == 1;
}

TavRect wholeRect(const TavStorage2& storage) { return TavRect(0, 0, storage.width(), storage.height()); }

// Sets the operations' processing clip for the time of one request.
class ProcessingClipScope {
public:
    // The initialiser saves the clip in force before the body replaces it, so scopes can nest:
    // leaving an inner one brings back the clip of the outer request.
    explicit ProcessingClipScope(const std::optional<TavRect>& area) : m_saved(TavOperation2::processingClip())
    {
        TavOperation2::setProcessingClip(area);
    }
    ~ProcessingClipScope() { TavOperation2::setProcessingClip(m_saved); }
    ProcessingClipScope(const ProcessingClipScope&) = delete;
    ProcessingClipScope& operator=(const ProcessingClipScope&) = delete;

private:
    std::optional<TavRect> m_saved;
};

TavRect pixelsRect(const TavRect& rect, int32_t level) { return TavMipmapBuffer::rectInPixelsForRectInLevel(rect, level); }

bool fitsTexture(const TavRect& pixels)
{
    const TavRect whole = pixels.integral();
    const double limit = TavGPUContext::maxTextureSize();
    return whole.width() <= limit && whole.height() <= limit;
}

// The part of region that holds content, as fractions of region.
TavRect validPart(const TavRect& region, const TavRect& content)
{
    const TavRect inside = region.intersection(content);
    // For a region from x = 0 to 200 and content from 50 to 150 this gives a left edge of 0.25 and
    // a width of 0.5. A region without width or height is turned away first, as it would divide by
    // zero.
    if (inside.isNull() || region.width() <= 0 || region.height() <= 0) return TavRect::zero();
    return TavRect((inside.minX() - region.minX()) / region.width(), (inside.minY() - region.minY()) / region.height(),
                   inside.width() / region.width(), inside.height() / region.height());
}

// Whether the tile the node writes at the location is the rect, whole.
bool outputTileIsExactly(const NodeRef& node, TavPoint location, int32_t level, const TavRect& rect)
{
    const NodeRef owner = node->hasMipmapBuffer() ? node : node->thisOrParentNodeWithMipmapBuffer();
    // The tile is measured untrimmed. A caller that passes the trimmed rectangle of a tile cut by
    // the picture's border therefore gets false.
    return owner && owner->mipmapBuffer()->untrimmedTileRectAtLocationInLevel(location, level) == rect;
}

// The format of the storages made for a node's output: the node's own buffer, else the nearest
// downstream one; RGBA 8-bit without either.
int64_t outputFormatOf(const NodeRef& node)
{
    const NodeRef owner = node->hasMipmapBuffer() ? node : node->thisOrParentNodeWithMipmapBuffer();
    return owner ? owner->mipmapBuffer()->format() : 5;
}

// Copies the part of a locked tile (pixel rect tilePixels) that lands inside the region after
// moving it by offset.
void copyTileIntoRegion(const TavStorage2& tile, const TavRect& tilePixels, TavStorage2& region,
                        const TavRect& regionPixels, TavPoint offset)
{
    // Example: a tile at x = 0 to 256 moved by 512 covers 512 to 768. In a region that starts at
    // 600 and is 300 wide the overlap is 600 to 768, so 168 columns are copied from column 88 of
    // the tile to column 0 of the region.
    const TavRect moved = tilePixels.offsetBy(offset.x, offset.y);
    const TavRect inside = moved.intersection(regionPixels);
    if (inside.isEmpty()) return;
    copyRAMPixels(tile, int(inside.minX() - moved.minX()), int(inside.minY() - moved.minY()), region,
             int(inside.minX() - regionPixels.minX()), int(inside.minY() - regionPixels.minY()), int(inside.width()),
             int(inside.height()));
}

// The offsets of every repetition of the content (period = its size, one copy on the content)
// that meets the region; just the content itself for the other edge modes.
std::vector<TavPoint> repetitionOffsets(const TavRect& regionPixels, const TavRect& contentPixels, bool repeat)
{
    // Content narrower or lower than one pixel would round down to a period of 0 and divide by
    // zero below, so it is placed once.
    if (!repeat || contentPixels.width() < 1 || contentPixels.height() < 1) return {TavPoint()};
    const double w = std::floor(contentPixels.width()), h = std::floor(contentPixels.height());
    // Returns the repetition numbers as a half-open range. For content from 0 to 100 and a region
    // from -50 to 250 it is floor(-0.5) = -1 up to, but not including, ceil(2.5) = 3, which gives
    // the offsets -100, 0, 100 and 200.
    const auto range = [](double regionMin, double regionMax, double contentMin, double period) {
        return std::pair<long, long>(long(std::floor((regionMin - contentMin) / period)),
                                     long(std::ceil((regionMax - contentMin) / period)));
    };
    const auto [x0, x1] = range(regionPixels.minX(), regionPixels.maxX(), contentPixels.minX(), w);
    const auto [y0, y1] = range(regionPixels.minY(), regionPixels.maxY(), contentPixels.minY(), h);
    std::vector<TavPoint> offsets;
    for (long ky = y0; ky < y1; ++ky)
        for (long kx = x0; kx < x1; ++kx) offsets.emplace_back(double(kx) * w, double(ky) * h);
    return offsets;
}

// Pads a RAM region outside its content: clamp repeats the border pixels, black fills the gaps;
// transparent gaps stay as cleared.
void padRAMRegion(TavStorage2& region, const TavRect& regionPixels, const TavRect& contentPixels, int64_t edge)
{
    const TavRect content = contentPixels.intersection(regionPixels);
    if (content.isEmpty()) return;
    TavRegionMargins margins;
    // The margins are the strips between the region's borders and the content in it. With a region
    // from -10 to 110 and content from 0 to 100, left is 10 and right is 120 - 110 = 10.
    margins.left = int(content.minX() - regionPixels.minX());
    margins.top = int(content.minY() - regionPixels.minY());
    margins.right = region.width() - int(content.maxX() - regionPixels.minX());
    margins.bottom = region.height() - int(content.maxY() - regionPixels.minY());
    if (edge == 4) fillRAMRegionMarginsWithColor(region, margins, TavColor::black());
    else if (edge == 2) clampRAMRegionMargins(region, margins);
}

}  // namespace

// ============================================================================================
// Creation

TavGraphProcessor::TavGraphProcessor() : m_queueContext(std::make_unique<QObject>())
{
    m_copyOperation = TavOperation2::createOperation<TavPassthroughOperation>();
    m_copyOperation->setName(QStringLiteral("Graph Processor Copy"));
    m_copyOperation->setParameterForName(1, QStringLiteral("inputAlpha"));
    // Its copies into the tiles of a request are part of the request.
    m_copyOperation->setKeepsToProcessingClip(true);
}

std::shared_ptr<TavGraphProcessor> TavGraphProcessor::create()
{
    return std::shared_ptr<TavGraphProcessor>(new TavGraphProcessor);
}

TavGraphProcessor::~TavGraphProcessor() = default;

// ============================================================================================
// Requests

StorageRef TavGraphProcessor::getCleanStorageWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location,
                                                                       int32_t level)
{
    if (!node) return nullptr;
    node->fixGraphMipmapForLevelForce(level, false);
    // The node is passed both as the one to evaluate and as the requested one, so its output comes
    // back to the caller with a lock taken. The caller has to give that lock back with
    // auxUnlockOperationStorage().
    return cleanStorageWithNodeAtLocationInLevelReqNode(node, location, level, node);
}

void TavGraphProcessor::auxUnlockOperationStorage(const StorageRef& storage)
{
    if (TavAuxStorage* aux = asAux(storage)) aux->auxUnlock();
}

// Evaluates one node of a request. For the requested node the output is returned, locked for the
// caller; for a node below it the output goes into the consumers' input slots and the return value
// is null, so a null result alone does not mean failure.
StorageRef TavGraphProcessor::cleanStorageWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                           int32_t level, const NodeRef& reqNode)
{
    const TavCPURows::EvaluationScope evaluation;
    const std::shared_ptr<TavOperation2> operation = node->operation();
    if (!operation) return nullptr;
    const std::shared_ptr<TavTiledBuffer> buffer = node->tiledBufferInLevel(level);
    if (buffer) {
        // A node with a buffer at this level writes straight into the buffer's tile. Without a
        // tile at the location the request ends here and the slots are emptied.
        const StorageRef tile = buffer->storageAtLocationCreate(location, true);
        if (!tile) {
            cleanOperationOutputInputWithNodeAndChildren(node);
            return nullptr;
        }
        // A tile that is up to date becomes the output as it is. The filled output slot makes the
        // next step skip processing, so the children are not visited at all.
        if (!tile->dirty()) operation->setOutputStorage(tile);
    }
    if (!operation->outputStorage()) {
        processNodeAtLocationInLevelReqNode(node, location, level, reqNode);
        // While a cancel is pending the pixels are produced but the tile stays due for a redo.
        if (buffer && !m_cancel && operation->outputStorage()) {
            // The dirty mark and the recorded area go together once the pixels are there; an area
            // left behind would limit a later redo to a part that is already drawn.
            operation->outputStorage()->setDirty(false);
            node->forgetPendingAreaOfTile(*operation->outputStorage());
        }
    }
    if (node == reqNode) {
        const StorageRef output = operation->outputStorage();
        // The extra lock has to come before the cleanup. Emptying the output slot gives up that
        // slot's lock, and a scratch output without another one could return to its pool and be
        // reused while the caller reads it.
        auxLockIfAux(output);
        cleanOperationOutputInputWithNodeAndChildren(node);
        cleanInputsInChildren(node);
        return output;
    }
    // The consumers take their own locks while the output slot still holds one. Cleaning first
    // would leave nothing to pass on.
    passOutputToParentsWithNodeReqNode(node, reqNode);
    cleanOperationOutputInputWithNodeAndChildren(node);
    return nullptr;
}

// Chooses the path that fills the operation's output slot: leaves go by their processing mode,
// mipmap operations by the level, and the rest by CPU or GPU. The slot may still be empty on
// return, for example when a load finds no tile; consumers then get an empty input.
void TavGraphProcessor::processNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                            const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    // Levels 0 and 1 are both full size.
    operation.setProcessinglevel(std::max(level, 1));
    int mode = operation.processingMode();
    // The flag may still be set from the tile processed before, so the choice between CPU and GPU
    // starts afresh here.
    operation.setForceCPUProcessing(false);
    // The CPU takes over when the input region would not fit into a texture. An operation without
    // a CPU path stays on the GPU route, which leaves such a tile clear.
    if (mode != TavOperation2::kModeCPU && operation.allowCPUProcessing() &&
        !allowGPUProcessingWithNodeAtLocationInLevelReqNode(node, location, level, reqNode)) {
        operation.setForceCPUProcessing(true);
        mode = TavOperation2::kModeCPU;
    }

    if (!node->hasChild()) {
        switch (mode) {
        case TavOperation2::kModeGPU: processPlainGPUWithNodeAtLocationInLevel(node, location, level); break;
        case TavOperation2::kModeCPU: processPlainCPUWithNodeAtLocationInLevel(node, location, level); break;
        case TavOperation2::kModeClear: processClearWithNodeAtLocationInLevel(node, location, level); break;
        case TavOperation2::kModeLoadFromBuffer: processLoadWithNodeAtLocationInLevel(node, location, level); break;
        default: break;  // nothing to pass on: consumers see an empty input
        }
        return;
    }

    // From level 2 on a tile is put together from up to four tiles of the level below. At levels 0
    // and 1 there is nothing to reduce: the node copies the input it passes on, or gathers the
    // child tiles that meet its own tile.
    if (node->hasMipmapOperation()) {
        const int mipmapMode = operation.processingMode();
        if (level >= 2) {
            processMipmapWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
        } else if (mipmapMode == TavOperation2::kModePassInput1 || mipmapMode == TavOperation2::kModePassInput2) {
            // The children place their outputs in this node's slots while they are evaluated. If
            // the wanted slot is still empty afterwards, the tile is cleared so that it does not
            // keep old pixels.
            for (const NodeRef& child : node->childNodes())
                cleanStorageWithNodeAtLocationInLevelReqNode(child, location, level, reqNode);
            const int slot = mipmapMode == TavOperation2::kModePassInput1 ? 1 : 2;
            if (inputSlot(operation, slot)) processCopyFromSlot(node, location, level, slot);
            else processClearWithNodeAtLocationInLevel(node, location, level);
        } else {
            processRetileWithNodeAtLocationReqNode(node, location, reqNode);
        }
        return;
    }

    if (mode == TavOperation2::kModeCPU) processCPUWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
    else processGPUWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
}

// Tests the input the tile needs, not the tile itself: a kernel that reads a wide margin can ask
// for a region beyond the texture limit although its output is an ordinary tile.
bool TavGraphProcessor::allowGPUProcessingWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                           int32_t level, const NodeRef& reqNode)
{
    const TavRect trimmed = trimmedOutputRectWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
    const TavRect source = node->operation() ? node->operation()->sourceRectFromRectInLevel(trimmed, level) : TavRect::zero();
    return fitsTexture(pixelsRect(source.integral(), level));
}

// The tile's rectangle comes from the grid of the nearest buffer, searched among the children or
// among the parents as the node asks, starting at the node itself. Without such a buffer the
// rectangle is zero.
TavRect TavGraphProcessor::trimmedRectWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level)
{
    const NodeRef owner =
        node->calculateTrimmedRectFromChild() ? node->thisOrChildNodeWithMipmapBuffer() : node->thisOrParentNodeWithMipmapBuffer();
    return owner ? owner->mipmapBuffer()->trimmedTileRectAtLocationInLevel(location, level) : TavRect::zero();
}

// When the requested node has a buffer, its grid gives the rectangle, because that is the tile the
// request is meant to fill. Otherwise the node at hand is measured.
TavRect TavGraphProcessor::trimmedOutputRectWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                             int32_t level, const NodeRef& reqNode)
{
    return trimmedRectWithNodeAtLocationInLevel(reqNode->hasMipmapBuffer() ? reqNode : node, location, level);
}

// Fills the output slot with the buffer's tile or with a locked scratch storage. It does not
// unlock what the slot held before: a caller that has put a temporary storage there keeps its own
// reference and releases it later.
void TavGraphProcessor::setOperationOutputWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location,
                                                                   int32_t level)
{
    TavOperation2& operation = *node->operation();
    if (const std::shared_ptr<TavTiledBuffer> buffer = node->tiledBufferInLevel(level)) {
        operation.setOutputStorage(buffer->storageAtLocationCreate(location, true));
        return;
    }
    const NodeRef owner = node->hasMipmapBuffer() ? node : node->thisOrParentNodeWithMipmapBuffer();
    const int64_t format = node->forceOutputFormat() ? node->forcedOutputFormat() : outputFormatOf(node);
    // The storage comes from the pool unlocked, so it is locked at once. This lock belongs to the
    // output slot and is given up when the slot is cleaned.
    const std::shared_ptr<TavAuxStorage> scratch = TavStorageManager::sharedInstance().getUnlockedAuxStorageWithFormat(format);
    scratch->auxLock();
    scratch->setLocation(location);
    scratch->setLevel(level);
    scratch->markPlain();
    operation.setOutputStorage(scratch);
    // A scratch storage has no buffer to describe it, so the nearest downstream buffer supplies
    // the tile data for the location and level set above.
    if (owner) owner->mipmapBuffer()->updateTileData(*scratch);
}

void TavGraphProcessor::processClearWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level)
{
    setOperationOutputWithNodeAtLocationInLevel(node, location, level);
    if (const StorageRef& output = node->operation()->outputStorage()) output->clear();
}

// Looks up an existing tile without creating one. With no tile, or no buffer at this level, the
// output stays null and the consumers see an empty input.
void TavGraphProcessor::processLoadWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level)
{
    const std::shared_ptr<TavTiledBuffer> buffer = node->tiledBufferInLevel(level);
    node->operation()->setOutputStorage(buffer ? buffer->storageAtLocation(location) : nullptr);
}

void TavGraphProcessor::processCopyWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level)
{
    processCopyFromSlot(node, location, level, 1);
}

void TavGraphProcessor::processCopy2WithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level)
{
    processCopyFromSlot(node, location, level, 2);
}

// Makes the input the node's output with as little work as possible: without a buffer by sharing
// the storage, otherwise by handing over its texture or by copying it into the tile.
void TavGraphProcessor::processCopyFromSlot(const NodeRef& node, TavPoint location, int32_t level, int slot)
{
    TavOperation2& operation = *node->operation();
    const StorageRef input = inputSlot(operation, slot);
    const std::shared_ptr<TavTiledBuffer> buffer = node->tiledBufferInLevel(level);
    if (!buffer) {
        // The input itself is the output, so it now sits in two slots.
        operation.setOutputStorage(input);
        // Cleaning unlocks the input slot and the output slot separately. Without this second lock
        // one storage would be unlocked twice for a single lock.
        auxLockIfAux(input);
        return;
    }
    const StorageRef tile = buffer->storageAtLocationCreate(location, true);
    operation.setOutputStorage(tile);
    if (!tile || !input) return;
    if (input == tile) auxLockIfAux(input);
    // Under a clip the input holds the clipped area only: a pass copies that much.
    else if (TavOperation2::processingClip() && !input->isEmpty()) copyStorage(input, tile, wholeRect(*input));
    // A scratch output that only this slot holds is read by nobody after: a tile without pixels
    // yet takes its texture instead of a copy.
    else if (!(soleScratch(input) && input->handTextureTo(*tile))) input->copyTo(*tile);
}

// Gives the output to the consumers that belong to this request. A child's position in the
// parent's list decides the slot: the first child fills slot 1, the fourth slot 4, and children
// beyond the fourth are not passed on.
void TavGraphProcessor::passOutputToParentsWithNodeReqNode(const NodeRef& node, const NodeRef& reqNode)
{
    const StorageRef output = node->operation()->outputStorage();
    const TavNode3::List parents = node->parentNodes();
    // A request for a reduced level walks the mipmap chain alone, so the chain's next node is the
    // consumer it waits for even where the tile also feeds the layer's merge.
    const bool skipMipmapParents = !reqNode->hasMipmapOperation() && parents.size() >= 2 &&
                                   std::any_of(parents.begin(), parents.end(), [](const NodeRef& p) { return p->hasMipmapOperation(); });
    // Consumers outside this request would keep the storage in a slot nobody empties.
    const TavNode3::List requested = reqNode->allChildrenIncludingSelf();
    for (const NodeRef& parent : parents) {
        if (skipMipmapParents && parent->hasMipmapOperation()) continue;
        if (!parent->operation() || std::find(requested.begin(), requested.end(), parent) == requested.end()) continue;
        const TavNode3::List& siblings = parent->childNodes();
        const ptrdiff_t index = std::find(siblings.begin(), siblings.end(), node) - siblings.begin();
        if (index >= 4 || index >= ptrdiff_t(siblings.size())) continue;
        const int slot = int(index) + 1;
        TavOperation2& consumer = *parent->operation();
        // The slot may still hold the storage of an earlier tile, whose lock has to go before the
        // reference is overwritten. A null output empties the slot, and locking it does nothing.
        auxUnlockOperationStorage(inputSlot(consumer, slot));
        setInputSlot(consumer, slot, output);
        auxLockIfAux(output);
    }
}

// Empties the four input slots and the output slot, giving back one lock for each filled slot. A
// storage that sits in two slots is unlocked twice, which matches the two locks taken when it was
// placed there.
void TavGraphProcessor::cleanOperationOutputInputWithNode(const NodeRef& node)
{
    const std::shared_ptr<TavOperation2> operation = node->operation();
    if (!operation) return;
    for (int slot = 1; slot <= 4; ++slot) {
        if (const StorageRef input = inputSlot(*operation, slot)) {
            auxUnlockOperationStorage(input);
            setInputSlot(*operation, slot, nullptr);
        }
    }
    if (const StorageRef output = operation->outputStorage()) {
        auxUnlockOperationStorage(output);
        operation->setOutputStorage(nullptr);
    }
}

// Reaches the direct children but not their own children; cleanInputsInChildren() covers the whole
// part of the graph below the node and runs once, at the end of a request.
void TavGraphProcessor::cleanOperationOutputInputWithNodeAndChildren(const NodeRef& node)
{
    cleanOperationOutputInputWithNode(node);
    for (const NodeRef& child : node->childNodes()) cleanOperationOutputInputWithNode(child);
}

void TavGraphProcessor::cleanInputsInChildren(const NodeRef& node)
{
    for (const NodeRef& each : node->allChildrenIncludingSelf()) cleanOperationOutputInputWithNode(each);
}

// ============================================================================================
// Processing paths

void TavGraphProcessor::processGPUWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                   int32_t level, const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    // A value of 0 or more means that the kernel also reads the whole picture, which has to be
    // ready before the tile is drawn; a negative value means it does not.
    if (operation.fullOverlappedInputForLevel(level) >= 0)
        prepareFullSizeStoragesWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
    // An input area equal to the tile means that output pixels depend on the same places of the
    // input, so the child's tile serves as it is. Otherwise a region with margins has to be
    // gathered first.
    const TavRect trimmed = trimmedRectWithNodeAtLocationInLevel(node, location, level);
    const TavRect source = operation.sourceRectFromRectInLevel(trimmed, level);
    // A kernel of several phases runs them all even when it reads no margin (a blur of radius 0
    // still inverts in one phase and hardens in the next); only one-phase kernels take the
    // single pass straight into the tile.
    if (source == trimmed && operation.processingPhases() == 1 && !operation.forceProcessingGPUDiffRect())
        processGPUEqualRectWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
    else
        processGPUDiffRectWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
}

// Leaves a usable storage in the slot, whatever the child yields. An input already there is kept
// if it belongs to this location, for instance when evaluating another child has placed it;
// otherwise the child is evaluated and fills the slot itself.
void TavGraphProcessor::fillEqualRectInput(const NodeRef& node, const NodeRef& child, int slot, TavPoint location,
                                           int32_t level, const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    const StorageRef present = inputSlot(operation, slot);
    if (!present || present->location() != location) {
        auxUnlockOperationStorage(present);
        setInputSlot(operation, slot, nullptr);
        cleanStorageWithNodeAtLocationInLevelReqNode(child, location, level, reqNode);
    }
    // An empty slot gets the shared transparent storage, so the code that follows may use the
    // input without a null check. Its location and level are set for this tile because the storage
    // is shared.
    if (!inputSlot(operation, slot)) {
        const StorageRef clear = TavStorageManager::sharedInstance().getClearReadOnlyStorage();
        clear->setLocation(location);
        clear->setLevel(level);
        clear->markPlain();
        setInputSlot(operation, slot, clear);
    }
}

// Handles a node whose output pixels need just the input tiles at the same location. Both inputs
// are made ready, the first is protected while the second is evaluated, and the processing mode
// then selects a draw, a copy or a clear.
void TavGraphProcessor::processGPUEqualRectWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                            int32_t level, const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    fillEqualRectInput(node, node->firstChild(), 1, location, level, reqNode);
    // Evaluating the second input must not send the first one back to its pool.
    const StorageRef first = operation.inputStorage1();
    // The second child's part of the graph can contain nodes that also feed slot 1, and replacing
    // the slot's content gives up its lock. This additional lock keeps the first input out of the
    // pool meanwhile.
    auxLockIfAux(first);
    if (node->hasTwoOrMoreChildren()) fillEqualRectInput(node, node->secondChild(), 2, location, level, reqNode);
    const StorageRef now = operation.inputStorage1();
    // If the slot was emptied or now holds another location, the first input goes back into it and
    // the additional lock becomes the slot's own. Otherwise the slot is right as it is and the
    // additional lock is released.
    if (now != first && (!now || now->location() != location)) {
        auxUnlockOperationStorage(now);
        operation.setInputStorage1(first);
    } else if (TavAuxStorage* aux = asAux(first); aux && aux->isAuxLocked()) {
        aux->auxUnlock();
    }

    switch (operation.processingMode()) {
    case TavOperation2::kModeGPU:
        // The pass straight into the tile, by the rows where they replace it.
        operation.setForceCPUProcessing(
            operation.drawsCPURowsForFormats(operation.inputStorage1()->format(), outputFormatOf(node)));
        processPlainGPUWithNodeAtLocationInLevel(node, location, level);
        break;
    case TavOperation2::kModePassInput1: processCopyWithNodeAtLocationInLevel(node, location, level); break;
    case TavOperation2::kModePassInput2: processCopy2WithNodeAtLocationInLevel(node, location, level); break;
    case TavOperation2::kModeClear: processClearWithNodeAtLocationInLevel(node, location, level); break;
    default: break;
    }
}

// Draws the operation into its output with both rectangles covering whole storages. Without a
// first input, as for a leaf that generates its pixels, the output's rectangle stands in as the
// input rectangle.
void TavGraphProcessor::processPlainGPUWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level)
{
    TavOperation2& operation = *node->operation();
    setOperationOutputWithNodeAtLocationInLevel(node, location, level);
    const StorageRef output = operation.outputStorage();
    if (!output) return;
    operation.setOutputRect(wholeRect(*output));
    const StorageRef input1 = operation.inputStorage1();
    operation.setInputRect(input1 ? wholeRect(*input1) : operation.outputRect());
    const StorageRef input2 = operation.inputStorage2();
    // Two leaves under one node can have tiles on different grids, and drawing both over the whole
    // output would then shift the second against the first. At level 0 such a second input is
    // first brought to the rectangle of the first.
    const bool alignSecond = level == 0 && node->hasTwoOrMoreChildren() && !node->firstChild()->hasChild() &&
                             !node->secondChild()->hasChild() && input1 && input2 &&
                             input1->rectInDocumentSpace() != input2->rectInDocumentSpace();
    if (alignSecond) processAlignedSecondInput(node, location);
    else operation.process();
}

// Draws with a temporary second input that matches the first one's tile. The original second input
// goes back into its slot afterwards, since the slot's lock belongs to it; the temporary storage
// is released here.
void TavGraphProcessor::processAlignedSecondInput(const NodeRef& node, TavPoint location)
{
    TavOperation2& operation = *node->operation();
    const StorageRef first = operation.inputStorage1();
    const StorageRef second = operation.inputStorage2();
    const NodeRef secondChild = node->secondChild();
    if (secondChild->hasMipmapBuffer()) {
        const StorageRef aligned = fetchBufferRegion(*secondChild->mipmapBuffer(), first->rectInDocumentSpace());
        operation.setInputStorage2(aligned);
        operation.process();
        operation.setInputStorage2(second);
        // This storage was made for the one draw and does not come from the pool, so it is cleaned
        // up and not unlocked.
        aligned->cleanup();
        return;
    }
    const std::shared_ptr<TavAuxStorage> aligned =
        TavStorageManager::sharedInstance().getUnlockedAuxStorageWithFormat(first->format());
    aligned->auxLock();
    aligned->setLocation(location);
    aligned->setLevel(0);
    aligned->markPlain();
    // The child has no buffer to cut from, so its operation is run once more, into a storage that
    // has the tile geometry of the first child.
    if (const NodeRef geometry = node->firstChild()->thisOrChildNodeWithMipmapBuffer())
        geometry->mipmapBuffer()->updateTileData(*aligned);
    if (const std::shared_ptr<TavOperation2> secondOperation = secondChild->operation()) {
        secondOperation->setOutputStorage(aligned);
        secondOperation->setOutputRect(wholeRect(*aligned));
        secondOperation->setInputRect(wholeRect(*aligned));
        secondOperation->process();
        // The second child's output slot was only borrowed. A reference left there would look like
        // a finished output and make the next evaluation of that child skip its processing.
        secondOperation->setOutputStorage(nullptr);
    }
    operation.setInputStorage2(aligned);
    operation.process();
    operation.setInputStorage2(second);
    aligned->auxUnlock();
}

void TavGraphProcessor::clearOutputAndLog(const NodeRef& node, TavPoint location, int32_t level, bool regionTooLarge)
{
    setOperationOutputWithNodeAtLocationInLevel(node, location, level);
    if (const StorageRef& output = node->operation()->outputStorage()) output->clear();
    // The set of node identifiers limits the message to one for each node; a picture can have many
    // tiles that fail for the same reason.
    if (regionTooLarge && m_nodesLoggedForClearedTiles.insert(node->identifier()).second)
        TavBreadcrumbs::leave(QStringLiteral("Graph processor: the input region of %1 is larger than a texture; "
                                             "its tiles are left clear")
                                  .arg(node->description()));
}

// Draws a kernel whose input area differs from the tile or that runs in phases. It gathers the
// input region, runs the phases between temporary storages and copies the result into the tile; a
// single phase of the tile's size can draw straight into it.
void TavGraphProcessor::processGPUDiffRectWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                           int32_t level, const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    const TavRect trimmed = trimmedOutputRectWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
    const TavRect source = operation.sourceRectFromRectInLevel(trimmed, level).integral();
    const TavRect processing = operation.processingRectFromRectInLevel(trimmed, level).integral();
    if (source.isEmpty()) {
        clearOutputAndLog(node, location, level, false);
        return;
    }
    // A child tile that matches the region exactly is used directly and saves gathering a copy.
    // Either way the region arrives with a lock that this method must give back on each path out.
    StorageRef region = childTileCoveringExactly(node, source, level);
    if (!region)
        region = getCleanVRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNodeDestNodeWithMipmapBufferEdge(
            node, source, source, level, location, reqNode, nullptr, nullptr, operation.edgeMode());
    if (!region) {
        // A missing region has two causes. One too large for a texture can still be processed in
        // main memory if the operation allows it; one without any content to gather leaves the
        // tile clear.
        const bool tooLarge = !fitsTexture(pixelsRect(source, level));
        if (tooLarge && operation.allowCPUProcessing()) {
            operation.setForceCPUProcessing(true);
            processCPUWithNodeAtLocationInLevelReqNode(node, location, level, reqNode);
        } else {
            clearOutputAndLog(node, location, level, tooLarge);
        }
        return;
    }

    // Rows drawing in place of the GL phases run all their passes at once, from the same region
    // into the same output the phases would have used.
    const int64_t outputFormat = outputFormatOf(node);
    const bool rows = operation.drawsCPURowsForFormats(region->format(), outputFormat);
    operation.setForceCPUProcessing(rows);
    const int phases = rows ? 1 : operation.processingPhases();
    // A forced pass straight into the output tile only where it lands on the tile one for one.
    const bool landsOnWholeTile = processing == trimmed && outputTileIsExactly(node, location, level, trimmed);
    // Equal sizes let the pass write into the tile without a temporary storage. Several phases
    // cannot do this, because a phase must not read the storage it is writing to.
    const bool direct = processing.width() == trimmed.width() && processing.height() == trimmed.height() &&
                        phases == 1 && (!operation.forceProcessingGPUDiffRect() || landsOnWholeTile);
    StorageRef output;
    if (direct) {
        setOperationOutputWithNodeAtLocationInLevel(node, location, level);
        output = operation.outputStorage();
    } else {
        output = getOutputVRAMStorageWithNodeRectInLevel(node, processing, level);
        operation.setOutputStorage(output);
    }
    if (!output) {
        auxUnlockOperationStorage(region);
        return;
    }
    // Each phase of several draws only what the next one reads, and the last one the tile.
    const auto runPhase = [&operation, rows, phases, &trimmed, level](int phase, const StorageRef& input,
                                                                const StorageRef& target) {
        // Rows stand in for every phase: the phase ends on the last one, as after the GL phases.
        operation.setParameterForName(rows ? operation.processingPhases() : phase, QStringLiteral("phase"));
        // The storages are put into the slots without locks of their own. The local variables hold
        // the locks for the whole method, which is why the input slot is later set to null without
        // unlocking.
        operation.setInputStorage1(input);
        operation.setOutputStorage(target);
        operation.setInputRect(wholeRect(*input));
        operation.setOutputRect(wholeRect(*target));
        if (rows) operation.processOnlyDocumentRect(trimmed);
        else if (phases == 1) operation.process();
        else operation.processOnlyDocumentRect(operation.phaseRectFromRectInLevel(trimmed, phase, level));
        operation.setInputStorage1(nullptr);
    };
    // The evaluation may have left a locked storage in slot 1. Its lock has to be released before
    // the phase overwrites the reference.
    auxUnlockOperationStorage(operation.inputStorage1());
    runPhase(1, region, output);

    const bool keepRegion = phases > 1 && operation.needsOriginalStorageInAllPhases();
    // After the first phase the region is needed again only by operations that read the original
    // in later phases; it then stays locked and is offered to them in slot 2.
    if (!keepRegion) auxUnlockOperationStorage(region);
    StorageRef result = output;
    if (phases >= 2) {
        if (keepRegion) {
            auxUnlockOperationStorage(operation.inputStorage2());
            operation.setInputStorage2(nullptr);
        }
        // Two storages take turns as input and output. With three phases, A is written first,
        // phase 2 reads A and writes B, and phase 3 reads B and writes A.
        StorageRef previous = output;
        StorageRef current = getOutputVRAMStorageWithNodeRectInLevel(node, processing, level);
        for (int phase = 2; phase <= phases; ++phase) {
            if (keepRegion) operation.setInputStorage2(region);
            runPhase(phase, previous, current);
            operation.setInputStorage2(nullptr);
            // No swap follows the last phase, so current still names the storage just written. It
            // becomes the result, and previous can be released.
            if (phase != phases) std::swap(previous, current);
        }
        auxUnlockOperationStorage(previous);
        result = current;
        if (keepRegion) auxUnlockOperationStorage(region);
    }
    if (!direct) {
        // The output slot still refers to a temporary storage. It is replaced by the real tile or
        // scratch output, the result is copied in, and only then is the temporary one unlocked.
        setOperationOutputWithNodeAtLocationInLevel(node, location, level);
        if (operation.outputStorage()) applyVRAMStorageWithNode(result, node);
        auxUnlockOperationStorage(result);
    }
}

// The main-memory counterpart of the region path: it gathers the input, lets the operation process
// it once and brings the pixels into the tile. The region and a temporary output each carry a lock
// that is given back here.
void TavGraphProcessor::processCPUWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                   int32_t level, const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    const TavRect trimmed = trimmedRectWithNodeAtLocationInLevel(node, location, level);
    const TavRect source = operation.sourceRectFromRectInLevel(trimmed, level).integral();
    const TavRect processing = operation.processingRectFromRectInLevel(trimmed, level).integral();
    const StorageRef region =
        source.isEmpty() ? nullptr
                         : getCleanRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNode(node, source, processing,
                                                                                              level, location, reqNode);
    if (!region) {
        clearOutputAndLog(node, location, level, false);
        return;
    }
    const bool direct = processing.width() == trimmed.width() && processing.height() == trimmed.height();
    StorageRef output;
    // The lock lives in this optional until the method returns, so the tile's pixels stay
    // accessible while process() writes them. Without pixels the output is dropped and the
    // operation does not run.
    std::optional<TavStorageLock> outputLock;
    if (direct) {
        setOperationOutputWithNodeAtLocationInLevel(node, location, level);
        output = operation.outputStorage();
        if (output && !outputLock.emplace(*output, TavStorageLock::Kind::Write).hasPixels()) output = nullptr;
    } else {
        output = getOutputRAMStorageWithNodeRectInLevel(node, processing, level);
        operation.setOutputStorage(output);
    }
    if (output) {
        // Slot 1 may hold a storage left by the evaluation, whose lock is released first. The
        // region then enters the slot without a second lock and is unlocked once, after
        // processing.
        auxUnlockOperationStorage(operation.inputStorage1());
        operation.setInputStorage1(region);
        operation.process();
        operation.setInputStorage1(nullptr);
    }
    auxUnlockOperationStorage(region);
    // When the operation wrote straight into the tile there is nothing left to copy, and the
    // output slot keeps the lock of a scratch output for the cleanup.
    if (!output || direct) return;
    setOperationOutputWithNodeAtLocationInLevel(node, location, level);
    if (operation.outputStorage()) applyRAMStorageWithNode(output, node);
    auxUnlockOperationStorage(output);
}

// For a leaf that makes its pixels in main memory. There is no input to gather; the result is
// written to a temporary storage and then copied into the node's output, even if both have the
// same size.
void TavGraphProcessor::processPlainCPUWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level)
{
    TavOperation2& operation = *node->operation();
    const TavRect trimmed = trimmedRectWithNodeAtLocationInLevel(node, location, level);
    const TavRect processing = operation.processingRectFromRectInLevel(trimmed, level);
    const StorageRef output = getOutputRAMStorageWithNodeRectInLevel(node, processing, level);
    if (!output) return;
    operation.setOutputStorage(output);
    operation.process();
    setOperationOutputWithNodeAtLocationInLevel(node, location, level);
    if (operation.outputStorage()) applyRAMStorageWithNode(output, node);
    auxUnlockOperationStorage(output);
}

// ============================================================================================
// Mipmap and retile steps

StorageRef TavGraphProcessor::evaluateIntoSlot1(const NodeRef& node, const NodeRef& child, TavPoint location,
                                                int32_t level, const NodeRef& reqNode)
{
    // A child that yields nothing must not leave the previous tile in the slot.
    TavOperation2& operation = *node->operation();
    // The child writes into this slot while it is evaluated. The returned reference has no lock
    // besides the slot's, so a caller that goes on to evaluate another tile has to take its own
    // first.
    auxUnlockOperationStorage(operation.inputStorage1());
    operation.setInputStorage1(nullptr);
    cleanStorageWithNodeAtLocationInLevelReqNode(child, location, level, reqNode);
    return operation.inputStorage1();
}

// Builds a tile from the four tiles one level below that cover it. They are kept in an array
// during evaluation, because each new one passes through slot 1, and are spread over the four
// slots just before drawing.
void TavGraphProcessor::processMipmapWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                      int32_t level, const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    setOperationOutputWithNodeAtLocationInLevel(node, location, level);
    const NodeRef child = node->firstChild();
    const std::array<TavPoint, 4> locations = {
        TavMipmapBuffer::topLeftMipmapLocationForLocationInLevel(location, level - 1),
        TavMipmapBuffer::topRightMipmapLocationForLocationInLevel(location, level - 1),
        TavMipmapBuffer::bottomLeftMipmapLocationForLocationInLevel(location, level - 1),
        TavMipmapBuffer::bottomRightMipmapLocationForLocationInLevel(location, level - 1)};
    std::array<StorageRef, 4> inputs;
    // Bottom-right first: the top-left input, evaluated last, stays in slot 1 without an extra lock.
    for (int quadrant = 3; quadrant >= 0; --quadrant) {
        const TavPoint at = locations[size_t(quadrant)];
        // Such a location marks a quadrant that has no tile. Its input stays null, and the
        // operation is given an empty slot for it.
        if (at.x < kNoLocationThreshold || at.y < kNoLocationThreshold) continue;
        inputs[size_t(quadrant)] = evaluateIntoSlot1(node, child, at, level - 1, reqNode);
        // The next evaluation unlocks what is in slot 1, so the first three tiles need a lock of
        // their own. The last one, quadrant 0, remains in slot 1 and keeps the slot's lock.
        if (quadrant > 0) auxLockIfAux(inputs[size_t(quadrant)]);
    }
    // If the top-left quadrant was skipped, slot 1 still holds the tile evaluated before it. That
    // slot's lock is released here, since the reference is about to be overwritten.
    if (operation.inputStorage1() != inputs[0]) auxUnlockOperationStorage(operation.inputStorage1());
    for (int slot = 1; slot <= 4; ++slot) setInputSlot(operation, slot, inputs[size_t(slot - 1)]);
    if (operation.outputStorage()) operation.process();
    // Slots 2 to 4 are emptied here, together with the locks taken above. Slot 1 is left to the
    // cleanup that follows each evaluated node.
    for (int slot = 2; slot <= 4; ++slot) {
        auxUnlockOperationStorage(inputs[size_t(slot - 1)]);
        setInputSlot(operation, slot, nullptr);
    }
}

// Fills a full-size tile from the child tiles that overlap it, as the two buffers may divide the
// picture differently. The operation has four input slots, so at most four child tiles are used.
void TavGraphProcessor::processRetileWithNodeAtLocationReqNode(const NodeRef& node, TavPoint location,
                                                               const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    setOperationOutputWithNodeAtLocationInLevel(node, location, 1);
    const NodeRef child = node->firstChild();
    const std::shared_ptr<TavTiledBuffer> childBuffer = child && child->hasMipmapBuffer() ? child->mipmapBuffer()->bufferInLevel(1) : nullptr;
    const TavRect tileRect =
        node->hasMipmapBuffer() ? node->mipmapBuffer()->untrimmedTileRectAtLocationInLevel(location, 1) : TavRect::zero();
    std::array<StorageRef, 4> inputs;
    size_t count = 0;
    if (childBuffer) {
        for (const StorageRef& tile : childBuffer->storagesInRect(tileRect)) {
            if (count == inputs.size()) break;
            // The tile from the child's buffer only tells the location; evaluating the child there
            // brings it up to date before it is read.
            inputs[count] = evaluateIntoSlot1(node, child, tile->location(), 1, reqNode);
            auxLockIfAux(inputs[count++]);
        }
    }
    // Every input now holds exactly the lock taken above; slot 1 gives up its own.
    auxUnlockOperationStorage(operation.inputStorage1());
    for (int slot = 1; slot <= 4; ++slot) setInputSlot(operation, slot, inputs[size_t(slot - 1)]);
    if (operation.outputStorage()) operation.process();
    for (int slot = 1; slot <= 4; ++slot) {
        auxUnlockOperationStorage(inputs[size_t(slot - 1)]);
        setInputSlot(operation, slot, nullptr);
    }
}

// ============================================================================================
// Passes

void TavGraphProcessor::processDirtyTilesInNodeInLevel(const NodeRef& node, int32_t level)
{
    const std::shared_ptr<TavTiledBuffer> buffer = node->tiledBufferInLevel(level);
    if (!buffer) return;
    // The results themselves are not needed, since the pixels now sit in the buffer. The lock
    // taken for the caller is given back right away so that pooled storages do not pile up.
    for (const StorageRef& tile : buffer->dirtyStorages()) auxUnlockOperationStorage(cleanDirtyTileOfPass(node, tile, level));
}

void TavGraphProcessor::processDirtyVisibleTilesInNodeInLevel(const NodeRef& node, int32_t level)
{
    const std::shared_ptr<TavTiledBuffer> buffer = node->tiledBufferInLevel(level);
    if (!buffer) return;
    for (const StorageRef& tile : buffer->dirtyVisibleStorages())
        auxUnlockOperationStorage(cleanDirtyTileOfPass(node, tile, level));
}

// Redoes one dirty tile, restricted to the changed area where that gives the same pixels. The clip
// is in force for this request and ends with it, so other requests are not cut.
StorageRef TavGraphProcessor::cleanDirtyTileOfPass(const NodeRef& node, const StorageRef& tile, int32_t level)
{
    node->fixGraphMipmapForLevelForce(level, false);
    const ProcessingClipScope clip(clipForDirtyTile(node, *tile, level));
    return cleanStorageWithNodeAtLocationInLevelReqNode(node, tile->location(), level, node);
}

// Tells whether the node merely copies its child's buffered tile at full size. Asking sets the
// operation's processing level, because the mode can depend on it.
bool TavGraphProcessor::copiesBufferedTileAtLevelOne(const NodeRef& node, int32_t level)
{
    if (level >= 2 || !node->hasMipmapOperation() || !node->firstChild() || !node->firstChild()->hasMipmapBuffer()) return false;
    TavOperation2& operation = *node->operation();
    // As the pass will see it: levels 0 and 1 are both full size.
    operation.setProcessinglevel(1);
    return operation.processingMode() == TavOperation2::kModePassInput1;
}

// Returns the area a redo may be limited to, or nothing if the whole tile has to be drawn. Each
// node that takes part in the request is examined, and one that cannot keep to the area is enough
// to give up the clip.
std::optional<TavRect> TavGraphProcessor::clipForDirtyTile(const NodeRef& node, const TavStorage2& tile, int32_t level) const
{
    const std::optional<TavRect> area = node->pendingAreaOfTile(tile);
    if (!area) return std::nullopt;
    const TavRect tileRect = tile.untrimmedRectInDocumentSpace();
    for (const NodeRef& each : node->allChildrenIncludingSelf()) {
        const std::shared_ptr<TavOperation2>& operation = each->operation();
        if (!operation) continue;
        // Pixels from around the area, cached inputs of the whole picture, reduced levels and
        // CPU kernels would see, keep or write more than the area.
        if (operation->fullOverlappedInputForLevel(level) >= 0 || operation->forceProcessingGPUDiffRect() ||
            operation->sourceRectFromRectInLevel(tileRect, level) != tileRect || (level >= 2 && each->hasMipmapOperation()))
            return std::nullopt;
        const bool leaf = !each->hasChild();
        // A node with children must draw on the GPU for certain. One that could fall back to the
        // CPU is ruled out, except for a plain copy of a buffered tile.
        if (!leaf && !copiesBufferedTileAtLevelOne(each, level) &&
            (!operation->isGPUProcessingAvailable() || !operation->allowGPUProcessing() || operation->allowCPUProcessing()))
            return std::nullopt;
        // The requested node's own tile is left out of this test: it is the one being redone, and
        // the area comes from it.
        const std::shared_ptr<TavTiledBuffer> buffer = each == node ? nullptr : each->tiledBufferInLevel(level);
        // Only a pass of its own changes a leaf's tiles; loaded and cleared ones are whole.
        if (!buffer || (leaf && operation->processingMode() != TavOperation2::kModeGPU)) continue;
        // A dirty input tile of the request is redone under the same clip: its change must lie inside.
        for (const StorageRef& input : buffer->storagesInRect(tileRect)) {
            if (!input->dirty()) continue;
            const std::optional<TavRect> inputArea = each->pendingAreaOfTile(*input);
            // With a changed area of 20 x 20 at (10, 10), an input change of 5 x 5 at (12, 12)
            // lies inside and allows the clip. One of 50 x 50 at (0, 0) does not, and an input
            // tile without a recorded area needs a full redo.
            if (!inputArea || !(inputArea->isNull() || area->containsRect(*inputArea))) return std::nullopt;
        }
    }
    return area;
}

void TavGraphProcessor::getCleanStorageWithNodeAtLocationInLevelWithCompletionHandler(const NodeRef& node,
                                                                                     TavPoint location, int32_t level,
                                                                                     StorageHandler handler)
{
    // The node is captured as a shared reference and outlives the caller's. The handler receives
    // the result with its lock and has to release it with auxUnlockOperationStorage(); after a
    // cancel it receives null.
    queueRequest(
        [this, node, location, level] {
            node->fixGraphMipmapForLevelForce(level, false);
            return cleanStorageWithNodeAtLocationInLevelReqNode(node, location, level, node);
        },
        std::move(handler));
}

// Runs the request in one turn of the event loop and its handler in a later one, so other events
// get their chance in between. Qt drops queued calls when their context object is destroyed, so
// they do not run after the processor is gone.
void TavGraphProcessor::queueRequest(std::function<StorageRef()> request, StorageHandler handler)
{
    QMetaObject::invokeMethod(
        m_queueContext.get(),
        [this, request = std::move(request), handler = std::move(handler)]() mutable {
            StorageRef result;
            // The flag is read when the request runs, not when it is queued. A cancel therefore
            // also stops requests already waiting, and their handlers are still called, with null.
            if (!m_cancel) result = request();
            QMetaObject::invokeMethod(
                m_queueContext.get(),
                [handler = std::move(handler), result] {
                    if (handler) handler(result);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// Takes a list of the tiles that are dirty and visible now and works through it in the event loop.
// Tiles that become dirty later are not added, and the cancel flag of an earlier pass is reset.
void TavGraphProcessor::processDirtyVisibleTilesInNodeInLevelWithCompletionHandler(const NodeRef& node, int32_t level,
                                                                                   CompletionHandler handler)
{
    m_onCompletion = std::move(handler);
    m_processedIndex = 0;
    const std::shared_ptr<TavTiledBuffer> buffer = node->tiledBufferInLevel(level);
    m_storagesToProcess = buffer ? buffer->dirtyVisibleStorages() : std::vector<StorageRef>();
    m_cancel = false;
    startProcessingWithNodeInLevel(node, level);
}

void TavGraphProcessor::startProcessingWithNodeInLevel(const NodeRef& node, int32_t level)
{
    processNextStorageWithNodeInLevel(node, level);
}

// Queues one tile and returns; the handler of that tile calls this method again. There is at most
// one request of the chain in the queue, so a cancel takes effect between two tiles.
void TavGraphProcessor::processNextStorageWithNodeInLevel(const NodeRef& node, int32_t level)
{
    const bool left = size_t(m_processedIndex) < m_storagesToProcess.size();
    if (left && !m_cancel) {
        m_processing = true;
        const StorageRef tile = m_storagesToProcess[size_t(m_processedIndex++)];
        queueRequest([this, node, tile, level] { return cleanDirtyTileOfPass(node, tile, level); },
                     [this, node, level](const StorageRef& result) {
                         auxUnlockOperationStorage(result);
                         processNextStorageWithNodeInLevel(node, level);
                     });
        return;
    }
    m_processing = false;
    m_storagesToProcess.clear();
    // The handler gets true only if tiles were left over. With five tiles, a cancel during the
    // third leaves the index at 3 and reports true; a cancel during the fifth leaves nothing to do
    // and reports false.
    if (m_onCompletion) m_onCompletion(left && m_cancel);
}

// ============================================================================================
// Regions

void TavGraphProcessor::copyStorage(const StorageRef& source, const StorageRef& destination, const TavRect& inputRect)
{
    // Draws the source into the destination, at the place that inputRect gives in the
    // destination's pixels. The one copy operation is shared, so its slots are emptied afterwards;
    // it takes no locks and relies on those of the caller.
    TavOperation2& copy = *m_copyOperation;
    copy.setInputStorage1(source);
    copy.setOutputStorage(destination);
    copy.setInputRect(inputRect);
    copy.setOutputRect(wholeRect(*destination));
    copy.process();
    copy.setInputStorage1(nullptr);
    copy.setOutputStorage(nullptr);
}

// Finds the case where gathering a region would just copy a single child tile. The tile must fill
// the rectangle with neither trimming nor margins, and repeated content is left out because its
// copies have to be drawn one by one. The result is locked for the caller.
StorageRef TavGraphProcessor::childTileCoveringExactly(const NodeRef& node, const TavRect& rect, int32_t level)
{
    const NodeRef child = node->firstChild();
    if (!child || !child->hasMipmapBuffer() || node->thisOrChildNodeWithMipmapBuffer() != child) return nullptr;
    if (node->operation()->edgeMode() == 3) return nullptr;
    const TavMipmapBuffer& buffer = *child->mipmapBuffer();
    const QList<TavPoint> locations = buffer.storageLocationsInRectLevel(rect, level);
    if (locations.size() != 1) return nullptr;
    const TavPoint at = locations.first();
    if (buffer.untrimmedTileRectAtLocationInLevel(at, level) != rect || buffer.trimmedTileRectAtLocationInLevel(at, level) != rect)
        return nullptr;
    const StorageRef tile = getCleanStorageWithNodeAtLocationInLevel(child, at, level);
    // The storage is checked as well as the grid, since its size in pixels may still differ. On a
    // mismatch the lock is returned and the caller gathers the region the usual way.
    if (tile && tile->untrimmedRectInDocumentSpace() == rect && tile->size() == pixelsRect(rect, level).size) return tile;
    auxUnlockOperationStorage(tile);
    return nullptr;
}

// Gathers the child's tiles into one texture and pads the part outside the content by the edge
// mode. It fills dest if one is given; otherwise it takes a pooled storage and returns it locked.
// Null means that the region is too large for a texture or that no tile of the content meets it.
StorageRef TavGraphProcessor::getCleanVRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNodeDestNodeWithMipmapBufferEdge(
    const NodeRef& node, const TavRect& inRect, const TavRect& procRect, int32_t level, TavPoint /*location*/,
    const NodeRef& /*reqNode*/, const StorageRef& dest, const NodeRef& nodeWithMipmapBuffer, int64_t edge)
{
    const NodeRef owner = nodeWithMipmapBuffer ? nodeWithMipmapBuffer : node->thisOrChildNodeWithMipmapBuffer();
    const std::shared_ptr<TavMipmapBuffer> buffer = owner ? owner->mipmapBuffer() : nullptr;
    const int64_t format = buffer ? buffer->format() : 5;
    const TavRect content = buffer ? buffer->rectInDocumentSpace() : TavRect::zero();
    const TavRect region = inRect.intersection(content).unionWith(procRect);
    const TavRect regionPixels = pixelsRect(region, level);
    if (!fitsTexture(regionPixels)) return nullptr;

    const QList<TavPoint> locations = buffer ? buffer->storageLocationsInRectLevel(region, level) : QList<TavPoint>();
    StorageRef gathered = dest;
    if (!locations.isEmpty()) {
        if (!gathered) {
            const std::shared_ptr<TavAuxStorage> fresh =
                TavStorageManager::sharedInstance().getUnlockedSizeStorageWithFormatSizeVram(format, regionPixels.size, true);
            fresh->auxLock();
            fresh->setName(QStringLiteral("GPU operation input"));
            fresh->setLevel(level);
            fresh->setRectInDocumentSpace(region);
            fresh->setUntrimmedRectInDocumentSpace(region);
            fresh->setUntrimmedRectInPixels(regionPixels);
            fresh->clear();
            gathered = fresh;
        }
        // Records which fraction of the region holds real content, so that later draws can tell it
        // from the margins.
        gathered->setTextureCoords(validPart(region, content));
    }
    const NodeRef child = node->firstChild();
    // Repeated content is skipped here: drawRepeatedContent() places the copies, the one at offset
    // 0 included.
    if (edge != 3 && child && gathered) {
        for (const TavPoint& at : locations) {
            // This is a request of its own with the child as its root. The tile comes back here
            // and does not go into the slots of the node being processed, and the cleanup at its
            // end stays below the child.
            const StorageRef tile = getCleanStorageWithNodeAtLocationInLevel(child, at, level);
            if (!tile) continue;
            if (!tile->isEmpty()) {
                const TavRect tilePixels = pixelsRect(tile->untrimmedRectInDocumentSpace(), level);
                // The tile's position is made relative to the region: with the region starting at
                // pixel (100, 200), a tile at (512, 512) lands at (412, 312).
                copyStorage(tile, gathered, tilePixels.offsetBy(-regionPixels.minX(), -regionPixels.minY()));
            }
            auxUnlockOperationStorage(tile);
        }
    }
    if (!gathered) return nullptr;
    if (buffer) padRegion(gathered, regionPixels, pixelsRect(content, level), *buffer, edge);
    if (edge == 3 && child && buffer) drawRepeatedContent(gathered, child, regionPixels, pixelsRect(content, level), *buffer, level);
    return gathered;
}

// Fills the strips outside the content: mode 1 with transparency, mode 4 with black, modes 2 and 5
// from the border pixels. Repeated content has no strips to fill, and other values leave the
// region alone.
void TavGraphProcessor::padRegion(const StorageRef& region, const TavRect& regionPixels, const TavRect& contentPixels,
                                  const TavMipmapBuffer& buffer, int64_t edge)
{
    if (edge == 3 || edge < 1 || edge > 5) return;
    const TavRegionMargins margins = TavRegionMargins::ofRegionOutsideContent(regionPixels, contentPixels);
    if (margins.isEmpty()) return;

    const int64_t format = buffer.format();
    const int stripHeight = int(regionPixels.height()), stripWidth = int(regionPixels.width());
    const TavVRAMPadding padding{
        [this](const StorageRef& input, const StorageRef& output, const TavRect& inputRect) { copyStorage(input, output, inputRect); },
        [&](int thickness) { return StorageRef(getEdgeVerticalStorageWithHeightAndWidthWithFormat(stripHeight, thickness, format)); },
        [&](int thickness) { return StorageRef(getEdgeHorizontalStorageWithWidthAndHeightWithFormat(stripWidth, thickness, format)); }};
    const TavRect savedCoords = region->textureCoords();
    // The margins lie outside the part recorded as content, so the whole region is opened for
    // drawing and the recorded part is put back at the end.
    region->setTextureCoords(TavRect(0, 0, 1, 1));
    if (edge == 1 || edge == 4)
        fillVRAMRegionMargins(region, regionPixels.size, margins,
                              getFillStorageWithColorWithFormat(edge == 1 ? TavColor::clear() : TavColor::black(), format), padding);
    else
        clampVRAMRegionMargins(region, regionPixels.size, margins, edge == 5, padding);
    region->setTextureCoords(savedCoords);
}

// Draws the content's tiles once for each repetition that meets the region. The destination's
// texture coordinates are narrowed for each copy, so a tile's empty part beyond the content does
// not cover the neighbouring repetition.
void TavGraphProcessor::drawRepeatedContent(const StorageRef& region, const NodeRef& child, const TavRect& regionPixels,
                                            const TavRect& contentPixels, const TavMipmapBuffer& buffer, int32_t level)
{
    region->setForceGPUOperationTextureTrim(true);
    const TavRect savedCoords = region->textureCoords();
    const double W = region->width(), H = region->height();
    const TavRect whole(0, 0, W, H);
    const double contentMinX = std::trunc(contentPixels.minX()), contentMinY = std::trunc(contentPixels.minY());
    const QList<TavPoint> locations = buffer.storageLocationsInRectLevel(TavRect::infinite(), level);
    for (const TavPoint& offset : repetitionOffsets(regionPixels, contentPixels, true)) {
        for (const TavPoint& at : locations) {
            const StorageRef tile = getCleanStorageWithNodeAtLocationInLevel(child, at, level);
            if (!tile) continue;
            // Content that starts at a fraction of a pixel is moved back to a whole one: with a
            // left edge at 10.4, truncation gives 10 and dx includes -0.4, so the first tile is
            // drawn at 10.
            const double dx = offset.x - regionPixels.minX() + contentMinX - contentPixels.minX();
            const double dy = offset.y - regionPixels.minY() + contentMinY - contentPixels.minY();
            const TavRect placed = pixelsRect(tile->untrimmedRectInDocumentSpace(), level).offsetBy(dx, dy);
            if (!tile->isEmpty() && placed.intersects(whole)) {
                const TavRect valid = pixelsRect(tile->rectInDocumentSpace(), level).offsetBy(dx, dy).intersection(whole);
                // The valid part is stored as fractions of the region: pixels 100 to 300 in a
                // region 400 wide become 0.25 with a width of 0.5.
                region->setTextureCoords(TavRect(valid.minX() / W, valid.minY() / H, valid.width() / W, valid.height() / H));
                copyStorage(tile, region, placed);
                region->setTextureCoords(TavRect(0, 0, 1, 1));
            }
            auxUnlockOperationStorage(tile);
        }
    }
    region->setTextureCoords(savedCoords);
}

// Cuts a rectangle out of a buffer at full size, where one document unit is one pixel and the
// rectangle's size can serve as the pixel size. The tiles are read as they are, without being
// evaluated. The new storage belongs to the caller, who has to clean it up.
StorageRef TavGraphProcessor::fetchBufferRegion(TavMipmapBuffer& buffer, const TavRect& rect)
{
    const StorageRef fetched = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), buffer.format());
    fetched->setName(QStringLiteral("VRAM buffer"));
    fetched->setLevel(1);
    fetched->setRectInDocumentSpace(rect);
    fetched->setUntrimmedRectInDocumentSpace(rect);
    fetched->allocVRAM();
    fetched->clear();
    if (const std::shared_ptr<TavTiledBuffer> tiles = buffer.bufferInLevel(1)) {
        for (const StorageRef& tile : tiles->storagesInRect(rect)) {
            if (tile->isEmpty()) continue;
            copyStorage(tile, fetched, tile->untrimmedRectInDocumentSpace().offsetBy(-rect.minX(), -rect.minY()));
        }
    }
    fetched->markNotPlain();
    return fetched;
}

// Gathers the input region for a CPU kernel. A region that fits a texture is put together on the
// GPU and then moved to main memory; a larger one is assembled here tile by tile. The result is
// locked for the caller, or null if there is no content or no memory.
StorageRef TavGraphProcessor::getCleanRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNode(
    const NodeRef& node, const TavRect& inRect, const TavRect& /*procRect*/, int32_t level, TavPoint location,
    const NodeRef& reqNode)
{
    const NodeRef owner = node->thisOrChildNodeWithMipmapBuffer();
    const std::shared_ptr<TavMipmapBuffer> buffer = owner ? owner->mipmapBuffer() : nullptr;
    const int64_t edge = node->operation() ? node->operation()->edgeMode() : 1;
    const TavRect regionPixels = pixelsRect(inRect, level);
    if (fitsTexture(regionPixels)) {
        const StorageRef gathered = getCleanVRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNodeDestNodeWithMipmapBufferEdge(
            node, inRect, inRect, level, location, reqNode, nullptr, nullptr, edge);
        if (gathered) gathered->moveToRAM();
        return gathered;
    }
    // Too large for a texture: assembled and padded in main memory.
    const NodeRef child = node->firstChild();
    if (!buffer || !child) return nullptr;
    const TavRect content = buffer->rectInDocumentSpace();
    const TavRect contentPixels = pixelsRect(content, level);
    const bool repeat = edge == 3;
    const std::vector<TavPoint> offsets = repetitionOffsets(regionPixels, contentPixels, repeat);
    // The content tiles that any repetition brings into the region.
    QList<TavPoint> locations;
    for (const TavPoint& offset : offsets) {
        // Moving the region back by the offset shows which part of the content this copy needs.
        // For content from 0 to 256 and a region from 600 to 900, offset 512 gives 88 to 388, of
        // which 88 to 256 exist.
        const TavRect needed = pixelsRect(inRect, level).offsetBy(-offset.x, -offset.y).intersection(contentPixels);
        if (needed.isEmpty()) continue;
        // Several repetitions can need the same tile. Keeping each location once means the tile is
        // evaluated a single time and then copied for the offsets that use it.
        for (const TavPoint& at : buffer->storageLocationsInRectLevel(TavMipmapBuffer::rectForRectInPixelsInLevel(needed, level), level))
            if (!locations.contains(at)) locations.append(at);
    }
    if (locations.isEmpty()) return nullptr;

    // A main-memory size storage holds its pixels for as long as it is resident; no lock is
    // added here, so nothing stays locked when it goes back to its pool.
    const std::shared_ptr<TavAuxStorage> region =
        TavStorageManager::sharedInstance().getUnlockedSizeStorageWithFormatSizeVram(buffer->format(), regionPixels.size, false);
    region->auxLock();
    // No pixel pointer means that the memory could not be had. The lock just taken is returned
    // before giving up.
    if (!region->data8()) {
        region->auxUnlock();
        return nullptr;
    }
    region->setName(QStringLiteral("CPU operation input"));
    region->setLevel(level);
    region->setRectInDocumentSpace(inRect);
    region->clear();
    region->markNotPlain();
    region->setTextureCoords(validPart(inRect, content));

    for (const TavPoint& at : locations) {
        const StorageRef tile = getCleanStorageWithNodeAtLocationInLevel(child, at, level);
        if (!tile) continue;
        if (!tile->isEmpty()) {
            // The lock ends with this block, before the tile itself is released below. A scratch
            // tile must not go back to its pool while its pixels are still being read.
            const TavStorageLock lock(*tile, TavStorageLock::Kind::Read);
            const TavRect tilePixels = pixelsRect(tile->untrimmedRectInDocumentSpace(), level);
            if (lock.hasPixels())
                for (const TavPoint& offset : offsets) copyTileIntoRegion(*tile, tilePixels, *region, regionPixels, offset);
        }
        auxUnlockOperationStorage(tile);
    }
    if (!repeat) padRAMRegion(*region, regionPixels, contentPixels, edge);
    return region;
}

// Provides a temporary texture for the given rectangle, locked for the caller, who has to unlock
// it. Its texture coordinates cover the whole storage, as a pooled one may carry those of an
// earlier use.
StorageRef TavGraphProcessor::getOutputVRAMStorageWithNodeRectInLevel(const NodeRef& node, const TavRect& rect,
                                                                      int32_t level)
{
    const TavRect pixels = pixelsRect(rect, level);
    const std::shared_ptr<TavAuxStorage> output =
        TavStorageManager::sharedInstance().getUnlockedSizeStorageWithFormatSizeVram(outputFormatOf(node), pixels.size, true);
    output->auxLock();
    output->setLevel(level);
    output->setRectInDocumentSpace(rect);
    output->setUntrimmedRectInDocumentSpace(rect);
    output->setTextureCoords(TavRect(0, 0, 1, 1));
    return output;
}

// Provides temporary main memory for a kernel's output, locked for the caller. It returns null for
// an empty rectangle or when there are no pixels to write to.
StorageRef TavGraphProcessor::getOutputRAMStorageWithNodeRectInLevel(const NodeRef& node, const TavRect& rect,
                                                                     int32_t level)
{
    const TavRect pixels = pixelsRect(rect, level);
    if (pixels.isEmpty()) return nullptr;
    const std::shared_ptr<TavAuxStorage> output =
        TavStorageManager::sharedInstance().getUnlockedSizeStorageWithFormatSizeVram(outputFormatOf(node), pixels.size, false);
    output->auxLock();
    if (!output->data8()) {
        output->auxUnlock();
        return nullptr;
    }
    output->setLevel(level);
    output->setRectInDocumentSpace(rect);
    // A pooled storage can hold pixels of an earlier use. Zeroing them leaves transparency
    // wherever the kernel writes nothing.
    std::memset(output->data8(), 0, output->sizeInBytes());
    return output;
}

// Draws a finished region into the output tile at its position relative to the tile's corner. With
// the tile starting at x = 512 and the region at 508 it is placed at -4, so its first four columns
// fall outside. The output slot must be filled beforehand.
void TavGraphProcessor::applyVRAMStorageWithNode(const StorageRef& storage, const NodeRef& node)
{
    const StorageRef output = node->operation()->outputStorage();
    const TavRect origin = output->untrimmedRectInPixels();
    copyStorage(storage, output, storage->rectInPixels().offsetBy(-origin.minX(), -origin.minY()));
}

// Copies the overlap of a main-memory result and the trimmed tile. The offsets in the tile count
// from its untrimmed corner, where the storage's pixels begin, so the two rectangles of the tile
// must not be exchanged.
void TavGraphProcessor::applyRAMStorageWithNode(const StorageRef& storage, const NodeRef& node)
{
    const StorageRef output = node->operation()->outputStorage();
    const TavRect source = storage->rectInPixels();
    const TavRect target = output->untrimmedRectInPixels();
    const TavRect inside = source.intersection(output->rectInPixels());
    if (inside.isEmpty()) return;
    const bool whole = target == source;
    // A result that covers the tile replaces its pixels, so the old ones need not be read. For a
    // partial copy they have to be loaded first, or the rest of the tile would be lost when it is
    // written back.
    const TavStorageLock lock(*output, whole ? TavStorageLock::Kind::Write : TavStorageLock::Kind::ReadAndWrite);
    if (!lock.hasPixels()) return;
    copyRAMPixels(*storage, int(inside.minX() - source.minX()), int(inside.minY() - source.minY()), *output,
             int(inside.minX() - target.minX()), int(inside.minY() - target.minY()), int(inside.width()),
             int(inside.height()));
}

// Prepares the whole picture as a set of overlapping textures for kernels that read far beyond the
// tile. The set is kept in the operation and reused by the tiles that follow, until a different
// level is asked for.
void TavGraphProcessor::prepareFullSizeStoragesWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                               int32_t level, const NodeRef& reqNode)
{
    TavOperation2& operation = *node->operation();
    if (!operation.fullSizeStorages().empty() && operation.fullSizeStoragesLevel() == level) return;
    operation.cleanupFullSizeStorages();
    const NodeRef owner = node->thisOrChildNodeWithMipmapBuffer();
    if (!owner) return;
    const TavMipmapBuffer& buffer = *owner->mipmapBuffer();
    // One extra pixel on each side lets the edge mode supply a border around the content.
    const TavRect grown = pixelsRect(buffer.rectInDocumentSpace(), level).insetBy(-1, -1);
    const double cell = TavGPUContext::maxTextureSize();
    // Neighbouring cells share as many pixels as the kernel asks for. With a texture limit of 4096
    // and an overlap of 96 the step is 4000: content from 0 to 5000 grows to -1 to 5001 and gives
    // cells from -1 to 4095 and from 3999 to 5001.
    const double step = cell - operation.fullOverlappedInputForLevel(level);
    std::vector<StorageRef> storages;
    // An overlap as large as a cell would make the step 0 or less and the loops endless, so no
    // storages are made then.
    for (double y = std::trunc(grown.minY()); step > 0 && y < std::trunc(grown.maxY()); y += step) {
        for (double x = std::trunc(grown.minX()); x < std::trunc(grown.maxX()); x += step) {
            const TavRect pixels = TavRect(x, y, cell, cell).intersection(grown);
            const TavRect documentRect = TavMipmapBuffer::rectForRectInPixelsInLevel(pixels, level);
            const StorageRef storage = TavStorage2::createWithSizeColorFormat(pixels.size, TavColor::clear(), buffer.format());
            storage->setName(QStringLiteral("Full operation input"));
            storage->setLevel(level);
            storage->allocVRAM();
            storage->clear();
            getCleanVRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNodeDestNodeWithMipmapBufferEdge(
                node, documentRect, documentRect, level, location, reqNode, storage, owner, operation.edgeMode());
            // The gathering step describes only storages it takes from the pool itself, so the
            // rectangles of this one are set here.
            storage->setRectInDocumentSpace(documentRect);
            storage->setUntrimmedRectInDocumentSpace(documentRect);
            storage->setRectInPixels(pixels);
            storage->setUntrimmedRectInPixels(pixels);
            storages.push_back(storage);
        }
    }
    operation.setFullSizeStorages(std::move(storages));
    operation.setFullSizeStoragesLevel(level);
}

std::shared_ptr<TavAuxStorage> TavGraphProcessor::getFillStorageWithColorWithFormat(const TavColor& color, int64_t format)
{
    // The fill storage is a member of the processor, so padding several regions does not take a
    // new storage from the pool each time.
    return m_fillStorage.fillStorageWithColorFormat(color, format);
}

std::shared_ptr<TavAuxStorage> TavGraphProcessor::getEdgeVerticalStorageWithHeightAndWidthWithFormat(int height, int width,
                                                                                                    int64_t format)
{
    // The vertical and horizontal strips have separate members, so preparing one kind does not
    // resize the other.
    return m_edgeVerticalStorage.storageWithSizeFormat(TavSize(width, height), format);
}

std::shared_ptr<TavAuxStorage> TavGraphProcessor::getEdgeHorizontalStorageWithWidthAndHeightWithFormat(int width, int height,
                                                                                                      int64_t format)
{
    return m_edgeHorizontalStorage.storageWithSizeFormat(TavSize(width, height), format);
}
