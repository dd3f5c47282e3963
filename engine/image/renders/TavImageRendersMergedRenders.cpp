// Flat pictures of a chosen part of the layer stack: the whole picture, the selected layers, one
// layer, what lies under the active layer, the reference layers and what an adjustment layer
// reads. Each borrows the display graph: the wanted layers are isolated by the merge engine, the
// display renders level 1, the result is read, and the layers' state is put back.

#include "engine/image/renders/TavImageRenders.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavRenderIsolation.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <functional>

using namespace render_isolation;

namespace {
// Runs the finishing step however the scope is left.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> finish) : m_finish(std::move(finish)) {}
    ~ScopeExit() { m_finish(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> m_finish;
};

std::shared_ptr<TavStorage2> read(const std::shared_ptr<TavTiledBuffer>& buffer, const TavRect& rect)
{
    return buffer ? buffer->getRAMStorageWithRect(rect) : nullptr;
}

void redrawWholeDisplay(const TavImage3& image)
{
    if (const auto node = image.displayNode()) node->dirtyAll();
}

// The graph follows the restored tree now, and the display is drawn again from it.
void rebuildAndRedraw(TavImage3& image)
{
    image.renders().rebuildGraph();
    redrawWholeDisplay(image);
}
}  // namespace

std::shared_ptr<TavTiledBuffer> TavImageRenders::mergedTileBuffer()
{
    m_image.invalidateGraph();
    m_image.updateGraphIfNecessary();
    // The layers switched on for a render may never have reached the display before.
    redrawWholeDisplay(m_image);
    cleanDisplayBuffer();
    return getGLBufferForLevel(1);
}

std::shared_ptr<TavStorage2> TavImageRenders::mergedRAMStorageAllWithRect(const TavRect& rect)
{
    return read(mergedTileBuffer(), rect);
}

std::shared_ptr<TavStorage2> TavImageRenders::mergedRAMStorage(bool merged)
{
    if (merged) return mergedRAMStorageAllWithRect(TavRect::infinite());
    const MergerList layers = m_image.selectedLayers();
    const bool single = layers.size() == 1;
    storeAllMergersEnabledProperty();
    if (single) storeMaskingForMergers(layers);
    enableForMergeWithMergersForceEnableForceDisablingEffects(layers, areAllMergersReallyHidden(layers), true);
    if (single) {
        resetMaskingForMergers(layers);
        rebuildGraph();
    }
    auto storage = mergedRAMStorageAllWithRect(TavRect::infinite());
    restoreAllMergersEnabledProperty();
    if (single) restoreMaskingForMergers(layers);
    // Whatever was selected, the graph is rebuilt here: no render of the selection alone may
    // reach the canvas.
    rebuildAndRedraw(m_image);
    return storage;
}

std::shared_ptr<TavStorage2> TavImageRenders::mergedRAMStorageForMerger(const MergerPtr& merger)
{
    const MergerList layers{merger};
    storeAllMergersEnabledProperty();
    storeMaskingForMergers(layers);
    enableForMergeWithMergersForceEnableForceDisablingEffects(layers, true, true);
    resetMaskingForMergers(layers);
    rebuildGraph();
    auto storage = mergedRAMStorageAllWithRect(TavRect::infinite());
    restoreAllMergersEnabledProperty();
    restoreMaskingForMergers(layers);
    rebuildAndRedraw(m_image);
    return storage;
}

// ---- The active layer and what lies below it --------------------------------------------------

std::shared_ptr<TavTiledBuffer> TavImageRenders::currentAndBelowTileBufferStart(bool belowOnly)
{
    const MergerList layers = belowOnly ? m_image.layers().belowLayers() : m_image.layers().currentAndBelowLayers();
    storeAllMergersEnabledProperty();
    enableForMergeWithMergersForceEnableForceDisablingEffects(layers, false, false);
    return mergedTileBuffer();
}

void TavImageRenders::currentAndBelowTileBufferFinalize()
{
    restoreAllMergersEnabledProperty();
    m_image.invalidateGraph();
    redrawWholeDisplay(m_image);
}

std::shared_ptr<TavStorage2> TavImageRenders::currentAndBelowRAMStorageWithRectBelowOnly(const TavRect& rect, bool belowOnly)
{
    const ScopeExit finalize([this] { currentAndBelowTileBufferFinalize(); });
    return read(currentAndBelowTileBufferStart(belowOnly), rect);
}

// ---- Reference layers ---------------------------------------------------------------------------

TavImage3::MergerList TavImageRenders::referencedLayers() const
{
    MergerList marked;
    for (const auto& merger : m_image.layers().allMergers())
        if (merger->isReference()) marked.append(merger);
    return marked;
}

std::shared_ptr<TavTiledBuffer> TavImageRenders::referenceTileBufferStartWithMergersDisableMasking(const MergerList& mergers,
                                                                                           bool& disableMasking)
{
    storeAllMergersEnabledProperty();
    disableMasking = mergers.size() == 1 || areAllMaskingMergersConnectedToTheSameBase(mergers);
    const bool force = areAllMergersReallyHidden(mergers);
    if (disableMasking) {
        storeMaskingForMergers(mergers);
        enableForMergeWithMergersForceEnableForceDisablingEffects(mergers, force, false);
        resetMaskingForMergers(mergers);
        rebuildGraph();
    } else {
        enableForMergeWithMergersForceEnableForceDisablingEffects(mergers, force, false);
    }
    return mergedTileBuffer();
}

void TavImageRenders::referenceTileBufferFinalizeWithMergersRestoreMasking(const MergerList& mergers, bool restoreMasking)
{
    restoreAllMergersEnabledProperty();
    if (restoreMasking) restoreMaskingForMergers(mergers);
    rebuildAndRedraw(m_image);
}

std::shared_ptr<TavStorage2> TavImageRenders::referenceRAMStorageWithRect(const TavRect& rect)
{
    const MergerList layers = referencedLayers();
    bool maskingReset = false;
    const ScopeExit finalize([&] { referenceTileBufferFinalizeWithMergersRestoreMasking(layers, maskingReset); });
    return read(referenceTileBufferStartWithMergersDisableMasking(layers, maskingReset), rect);
}

// ---- What an adjustment reads -------------------------------------------------------------------

std::shared_ptr<TavStorage2> TavImageRenders::mergedRAMStorageForActiveAdjustmentLayer()
{
    if (m_image.isQuickAdjusting()) {
        const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(m_image.layers().layerTypeActiveLayer());
        if (!layer) return nullptr;
        const TavSize size = m_image.size();
        return layer->getContentRAMStorageInRect(m_image.layers().hasSelection() ? TavRect(0, 0, size.width, size.height) : TavRect::infinite());
    }
    const MergerPtr adjustment = m_image.layers().adjustmentTypeActiveLayer();
    if (!adjustment) return nullptr;
    storeAllMergersEnabledProperty();
    enableSourceMergersForAdjustmentLayer(adjustment);
    adjustment->dirtyNodes();
    auto storage = mergedRAMStorageAllWithRect(TavRect::infinite());
    restoreAllMergersEnabledProperty();
    rebuildAndRedraw(m_image);
    adjustment->dirtyNodes();
    return storage;
}

void TavImageRenders::enableSourceMergersForAdjustmentLayer(const MergerPtr& adjustment)
{
    if (!m_image.rootLayers()) return;
    const UndoRegistrationOff noUndo(m_image.undoManager());
    const MergerList entries = m_image.rootLayers()->allDescendants();
    const MergerList before = m_image.layers().enabledMergers();
    qsizetype index = entries.size() - 1;
    // Everything from the top down to the adjustment itself is off.
    for (; index >= 0; --index) {
        setEnabledQuiet(*entries[index], false);
        if (entries[index] == adjustment) break;
    }
    if (adjustment->isClippingMask()) {
        // A clipping adjustment reads its base, through the non-content entries between them.
        qsizetype base = index - 1;
        while (base >= 0 && !entries[base]->isContentType()) --base;
        if (base >= 0) {
            setEnabledQuiet(*entries[base], true);
            for (qsizetype below = 0; below < base; ++below) setEnabledQuiet(*entries[below], false);
        }
    }
    for (const auto& group : adjustment->allAscendants()) setEnabledQuiet(*group, true);
    // What the entries' nodes cached was composited over a stack that has just changed.
    for (const auto& entry : entries)
        if (before.contains(entry) || isEntryEnabled(*entry)) entry->dirtyNodes();
}

// ---- Tests on lists of entries ------------------------------------------------------------------

bool TavImageRenders::areAllMergersReallyHidden(const MergerList& mergers)
{
    return std::none_of(mergers.begin(), mergers.end(), [](const MergerPtr& merger) { return merger->hasEffects() && merger->isReallyVisible(); });
}

bool TavImageRenders::areAllMergersMask(const MergerList& mergers)
{
    return !mergers.isEmpty() && std::all_of(mergers.begin(), mergers.end(), [](const MergerPtr& merger) { return merger->isMask(); });
}

bool TavImageRenders::areAllMaskingMergersConnectedToTheSameBase(const MergerList& mergers)
{
    if (mergers.isEmpty() || !mergers.first()->isMaskOrClippingMask()) return false;
    const auto baseOf = [](const MergerPtr& merger) {
        const auto group = merger->groupMergerPtr();
        return group ? group->baseMergerForMaskOrClippingMaskMerger(merger) : nullptr;
    };
    const MergerPtr base = baseOf(mergers.first());
    const int64_t masking = maskingOf(*mergers.first());
    return std::all_of(mergers.begin(), mergers.end(),
                       [&](const MergerPtr& merger) { return baseOf(merger) == base && maskingOf(*merger) == masking; });
}
