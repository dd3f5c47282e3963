#pragma once
// Evaluates a document's processing graph lazily, one tile of one node at one mipmap level at a
// time. A request evaluates the node's inputs first (recursively), runs the node's operation on
// the GPU or the CPU, keeps the result in the node's tiled buffer when it has one and clears the
// tile's dirty mark; a clean tile is answered without work, so the nodes' buffers cache the
// whole graph. Outputs travel to their consumers through the operations' input slots.
//
// Scratch storages come from the storage manager's pools and are held with aux locks: one lock
// when taken, one more per consumer slot they sit in, released when a slot is emptied, and one
// extra for the caller of a request, who gives it back with auxUnlockOperationStorage().
//
// Passes over all dirty tiles run at once or one tile per turn of the Qt event loop. Main thread
// only; no locks.

#include "engine/storage/TavScratchStorage.h"
#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class QObject;
class TavAuxStorage;
class TavMipmapBuffer;
class TavNode3;
class TavOperation2;
class TavStorage2;

class TavGraphProcessor {
public:
    using StorageRef = std::shared_ptr<TavStorage2>;
    using NodeRef = std::shared_ptr<TavNode3>;
    using CompletionHandler = std::function<void(bool cancelled)>;
    using StorageHandler = std::function<void(const StorageRef&)>;

    static std::shared_ptr<TavGraphProcessor> create();
    ~TavGraphProcessor();
    TavGraphProcessor(const TavGraphProcessor&) = delete;
    TavGraphProcessor& operator=(const TavGraphProcessor&) = delete;

    // --- Requests ----------------------------------------------------------------------------
    // The node's processed pixels of the tile: its tile storage when it has a tiled buffer at the
    // level, else a scratch storage carrying one aux lock for the caller. Nullptr when the tile
    // cannot exist (outside the content, creation blocked) or the operation produced nothing.
    StorageRef getCleanStorageWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    // Gives back a scratch storage; does nothing for nullptr and for storages that are not aux.
    void auxUnlockOperationStorage(const StorageRef& storage);

    // The same request on a later turn of the event loop; the handler runs on a turn after that
    // (with nullptr when processing was cancelled meanwhile).
    void getCleanStorageWithNodeAtLocationInLevelWithCompletionHandler(const NodeRef& node, TavPoint location,
                                                                      int32_t level, StorageHandler handler);

    // --- Passes over dirty tiles -------------------------------------------------------------
    void processDirtyTilesInNodeInLevel(const NodeRef& node, int32_t level);
    void processDirtyVisibleTilesInNodeInLevel(const NodeRef& node, int32_t level);
    // One tile per event-loop turn over the dirty visible tiles found now; the handler gets true
    // when the pass stopped on a cancel with tiles left, false when every tile was requested.
    void processDirtyVisibleTilesInNodeInLevelWithCompletionHandler(const NodeRef& node, int32_t level,
                                                                    CompletionHandler handler);
    // Until the next asynchronous pass starts, every request still processes but leaves its
    // tiles dirty.
    void cancelProcessing() { m_cancel = true; }
    bool isProcessing() const { return m_processing; }

    // --- Input regions, outputs and write-back -----------------------------------------------
    // The first child's pixels over (inRect ∩ content) ∪ procRect, in one GPU storage (destination,
    // when given), padded outside the content by edge mode. Nullptr when the region is larger
    // than a texture, or has no content tile and no destination was given.
    StorageRef getCleanVRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNodeDestNodeWithMipmapBufferEdge(
        const NodeRef& node, const TavRect& inRect, const TavRect& procRect, int32_t level, TavPoint location,
        const NodeRef& reqNode, const StorageRef& dest, const NodeRef& nodeWithMipmapBuffer, int64_t edge);
    // The first child's pixels over inRect in main memory, padded by the operation's edge mode;
    // nullptr when the region has no content.
    StorageRef getCleanRAMStorageWithNodeInRectProcRectInLevelWithLocationReqNode(const NodeRef& node,
                                                                                 const TavRect& inRect,
                                                                                 const TavRect& procRect,
                                                                                 int32_t level, TavPoint location,
                                                                                 const NodeRef& reqNode);
    // Aux-locked pooled output storages for a document rectangle.
    StorageRef getOutputVRAMStorageWithNodeRectInLevel(const NodeRef& node, const TavRect& rect, int32_t level);
    StorageRef getOutputRAMStorageWithNodeRectInLevel(const NodeRef& node, const TavRect& rect, int32_t level);
    // Copy a result into the storage in the node's operation's output slot.
    void applyVRAMStorageWithNode(const StorageRef& storage, const NodeRef& node);
    void applyRAMStorageWithNode(const StorageRef& storage, const NodeRef& node);
    void prepareFullSizeStoragesWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location,
                                                                 int32_t level, const NodeRef& reqNode);
    // The processor's own padding storages, kept while format (and size) match.
    std::shared_ptr<TavAuxStorage> getFillStorageWithColorWithFormat(const TavColor& color, int64_t format);
    std::shared_ptr<TavAuxStorage> getEdgeVerticalStorageWithHeightAndWidthWithFormat(int height, int width,
                                                                                      int64_t format);
    std::shared_ptr<TavAuxStorage> getEdgeHorizontalStorageWithWidthAndHeightWithFormat(int width, int height,
                                                                                        int64_t format);

private:
    TavGraphProcessor();

    // --- Request core and dispatch -----------------------------------------------------------
    StorageRef cleanStorageWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                            const NodeRef& reqNode);
    void processNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                             const NodeRef& reqNode);
    bool allowGPUProcessingWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                            const NodeRef& reqNode);
    TavRect trimmedRectWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    TavRect trimmedOutputRectWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                              const NodeRef& reqNode);
    void setOperationOutputWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    void processClearWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    void processLoadWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    void processCopyWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    void processCopy2WithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    void processCopyFromSlot(const NodeRef& node, TavPoint location, int32_t level, int slot);
    // Hands the node's output to the consumers that take part in the request of reqNode.
    void passOutputToParentsWithNodeReqNode(const NodeRef& node, const NodeRef& reqNode);
    void cleanOperationOutputInputWithNode(const NodeRef& node);
    void cleanOperationOutputInputWithNodeAndChildren(const NodeRef& node);
    void cleanInputsInChildren(const NodeRef& node);

    // --- Processing paths --------------------------------------------------------------------
    void processGPUWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                    const NodeRef& reqNode);
    void processGPUEqualRectWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                             const NodeRef& reqNode);
    void processGPUDiffRectWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                            const NodeRef& reqNode);
    void processPlainGPUWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    void processCPUWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                    const NodeRef& reqNode);
    void processPlainCPUWithNodeAtLocationInLevel(const NodeRef& node, TavPoint location, int32_t level);
    // Puts the input of one child into its slot for the equal-rect path (evaluating it unless the
    // slot already holds this location), or the clear read-only storage when it yields nothing.
    void fillEqualRectInput(const NodeRef& node, const NodeRef& child, int slot, TavPoint location, int32_t level,
                            const NodeRef& reqNode);
    // Runs a merge of two leaf inputs at level 0 with the second input brought onto the first's
    // rectangle.
    void processAlignedSecondInput(const NodeRef& node, TavPoint location);
    void clearOutputAndLog(const NodeRef& node, TavPoint location, int32_t level, bool regionTooLarge);

    // --- Mipmap and retile steps -------------------------------------------------------------
    void processMipmapWithNodeAtLocationInLevelReqNode(const NodeRef& node, TavPoint location, int32_t level,
                                                       const NodeRef& reqNode);
    void processRetileWithNodeAtLocationReqNode(const NodeRef& node, TavPoint location, const NodeRef& reqNode);
    // Requests the child at the location and answers what it handed into the node's input slot 1.
    StorageRef evaluateIntoSlot1(const NodeRef& node, const NodeRef& child, TavPoint location, int32_t level,
                                 const NodeRef& reqNode);

    // --- Dirty tiles of a pass ----------------------------------------------------------------
    // A pass's request for a dirty tile of the node: processed under the clip of its change.
    StorageRef cleanDirtyTileOfPass(const NodeRef& node, const StorageRef& tile, int32_t level);
    // The document area a request for the node's dirty tile has to produce again: the tile's
    // pending area, when every node of the request keeps to the pixels of that area (equal-rect
    // GPU operations or whole copies of buffered tiles, no inputs cached over the whole picture, no
    // reduced levels) and each dirty buffered tile it redoes changed inside it. None: all of the tile.
    std::optional<TavRect> clipForDirtyTile(const NodeRef& node, const TavStorage2& tile, int32_t level) const;
    // Whether the node is a mipmap node that, at full size, hands on its input's buffered tile as
    // a whole copy: the tile is current everywhere, so the copy agrees with any clip.
    static bool copiesBufferedTileAtLevelOne(const NodeRef& node, int32_t level);

    // --- Asynchronous pass -------------------------------------------------------------------
    // Runs the request on a later turn of the event loop (nothing once processing was
    // cancelled) and hands its result to the handler on a turn after that.
    void queueRequest(std::function<StorageRef()> request, StorageHandler handler);
    void startProcessingWithNodeInLevel(const NodeRef& node, int32_t level);
    void processNextStorageWithNodeInLevel(const NodeRef& node, int32_t level);

    // --- Regions -----------------------------------------------------------------------------
    // The first child's clean tile when it is exactly the rect, whole and in its own buffer: a
    // pass reads it in place instead of a gathered copy. Nullptr otherwise, or for repeating edges.
    StorageRef childTileCoveringExactly(const NodeRef& node, const TavRect& rect, int32_t level);
    // Copies source into destination with the processor's copy operation.
    void copyStorage(const StorageRef& source, const StorageRef& destination, const TavRect& inputRect);
    void padRegion(const StorageRef& region, const TavRect& regionPixels, const TavRect& contentPixels,
                   const TavMipmapBuffer& buffer, int64_t edge);
    void drawRepeatedContent(const StorageRef& region, const NodeRef& child, const TavRect& regionPixels,
                             const TavRect& contentPixels, const TavMipmapBuffer& buffer, int32_t level);
    // A GPU storage of the buffer's pixels over a document rectangle, clear outside its tiles.
    StorageRef fetchBufferRegion(TavMipmapBuffer& buffer, const TavRect& rect);

    bool m_processing = false;
    CompletionHandler m_onCompletion;
    int32_t m_processedIndex = 0;
    std::vector<StorageRef> m_storagesToProcess;
    bool m_cancel = false;
    std::shared_ptr<TavOperation2> m_copyOperation;
    TavScratchStorage m_fillStorage{QStringLiteral("Fill storage")};
    TavScratchStorage m_edgeVerticalStorage{QStringLiteral("Edge Vert storage")};
    TavScratchStorage m_edgeHorizontalStorage{QStringLiteral("Edge Horiz storage")};
    // Queued event-loop work is bound to this object, so it is dropped with the processor.
    std::unique_ptr<QObject> m_queueContext;
    // Nodes already reported for a tile cleared because its input region was too large.
    std::unordered_set<int32_t> m_nodesLoggedForClearedTiles;
};
