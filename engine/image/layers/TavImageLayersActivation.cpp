// Making one merger the active layer, the short flash that shows which layer was picked, and
// finding the layers under a point of the picture.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TLSettings.h"

#include <algorithm>

// Makes merger the selected layer, or with null leaves nothing selected. Asking for the layer that
// is already active, or calling while text is being typed, changes nothing. A move tool first
// settles its pending move, because that move belongs to the selection about to be dropped.
void TavImageLayers::activateMergerExpand(const MergerPtr& merger, bool expand)
{
    if (merger == m_image.activeLayer() || m_image.isTyping()) return;
    if (const auto tool = TavImageActiveTool::activeTool(); tool && tool->isMoveTool()) tool->applyMovingLayerPartIfNecessary();
    MergerPtr drawableOwner;
    if (merger && m_image.sessions().canUseCurrentDrawableForMerger(merger)) {
        // The owner has to be read before deselectLayers, since activeLayer() changes with the
        // selection. m_dontChangeDrawable stays raised just across the deselect and select, and
        // the drawable is taken from the old owner once the new layer is selected.
        drawableOwner = m_image.activeLayer();
        m_image.m_dontChangeDrawable = true;
    }
    deselectLayers();
    if (merger) merger->select();
    if (m_image.m_dontChangeDrawable) {
        m_image.m_dontChangeDrawable = false;
        m_image.sessions().moveDrawableFromLayer(drawableOwner);
    }
    if (expand && merger) merger->expandAllParentGroups();
    trimLayersLeftBehind(merger);
    m_image.updateLayersTreeView();
}

// The active layer is passed over and keeps its flag, so it is trimmed later, when another layer
// takes its place. Clearing the flag after the trim keeps the next activation from trimming the
// same layer again.
void TavImageLayers::trimLayersLeftBehind(const MergerPtr& active)
{
    for (const auto& merger : allLayers()) {
        const auto layer = std::dynamic_pointer_cast<TavLayer3>(merger);
        if (!layer || merger == active || !layer->wasSelectedButNotTrimmed()) continue;
        layer->trim(false);
        layer->setWasSelectedButNotTrimmed(false);
    }
}

void TavImageLayers::fadeAnimationMerger(const MergerPtr& merger)
{
    if (!TLSettings::boolForKey(TLSettingLayerFlashingKey) || !merger || !merger->isReallyVisible()) return;
    // A flash still running is ended first, so its layer goes back to 0 and its animationStarted()
    // gets the matching animationEnded() before the new flash begins.
    cancelFadeAnimationMerger();
    merger->setFadeAnimationInvMultiplier(1.0f);
    m_fadeAnimationStartTime = TavClock::now();
    m_fadeAnimationMerger = merger;
    // The repeating timer holds the document weakly, so a running flash does not keep a closed
    // document alive.
    const std::weak_ptr<TavImage3> weakSelf = m_image.weak_from_this();
    m_fadeAnimationMergerTimer = TavTimerService::shared().scheduleTimer(kFadeAnimationInterval, true, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->layers().fadeAnimationMergerTimerAction();
    });
    TavProcessingManager::sharedInstance().animationStarted();
    // The first step is run by hand, so the flash shows at once and not after the first interval.
    fadeAnimationMergerTimerAction();
}

void TavImageLayers::fadeAnimationMergerTimerAction()
{
    if (!m_fadeAnimationMerger) return;
    // Falls in a straight line from 1 to 0: a quarter of the duration in, the value is 0.75. A
    // tick that comes late, at 1.2 durations, would give -0.2; the clamp makes that 0, which ends
    // the flash.
    float multiplier = float((TavClock::now() - m_fadeAnimationStartTime) / -kFadeAnimationDuration) + 1.0f;
    multiplier = std::max(0.0f, std::min(1.0f, multiplier));
    m_fadeAnimationMerger->setFadeAnimationInvMultiplier(multiplier);
    if (multiplier <= 0) {
        cancelFadeAnimationMerger();
        return;
    }
    m_fadeAnimationMerger->invalidateParameters();
    TavCanvasRequests::refreshSynchronously();
}

// The timer marks a running flash. Without one the method returns, so animationEnded() is not
// called without a start, and m_fadeAnimationMerger is set whenever the code below uses it.
void TavImageLayers::cancelFadeAnimationMerger()
{
    if (!m_fadeAnimationMergerTimer) return;
    m_fadeAnimationMergerTimer->invalidate();
    m_fadeAnimationMergerTimer.reset();
    m_fadeAnimationMerger->setFadeAnimationInvMultiplier(0);
    m_fadeAnimationMerger->invalidateParameters();
    m_fadeAnimationMerger.reset();
    TavProcessingManager::sharedInstance().animationEnded();
    TavCanvasRequests::refreshSynchronously();
}

// The faintest opacity above zero counts as a hit; a point that yields no colour is a miss.
bool TavImageLayers::isAlphaHit(const MergerPtr& merger, TavPoint location)
{
    const auto color = TavImageGeometry::sampleColorInMergerAtPoint(merger, location);
    return color && color->alpha() > 0;
}

// Text is tested by its own touch test and not by the alpha of its pixels.
bool TavImageLayers::isHit(const MergerPtr& merger, TavPoint location)
{
    if (!merger->isTextType()) return isAlphaHit(merger, location);
    const auto text = std::dynamic_pointer_cast<TavContentMerger>(merger);
    return text && text->isTouchingTextAtLocation(location);
}

void TavImageLayers::activateVisibleMovableLayerAtLocation(TavPoint location)
{
    const MergerList tree = allMergers();
    // The list runs from bottom to top, so walking it backwards finds the uppermost layer first.
    for (auto it = tree.crbegin(); it != tree.crend(); ++it) {
        const MergerPtr& merger = *it;
        if (!merger->isReallyVisible() || !merger->movable() || !isHit(merger, location)) continue;
        // A hit on a layer that is already selected leaves the selection alone, so several
        // selected layers stay selected together.
        if (!merger->isSelected()) activateMerger(merger);
        return;
    }
    deselectLayers();
}

void TavImageLayers::activateRootGroupWithVisibleMovableLayerAtLocation(TavPoint location)
{
    const MergerList tree = allMergers();
    for (auto it = tree.crbegin(); it != tree.crend(); ++it) {
        const MergerPtr& merger = *it;
        if (!merger->isReallyVisible() || !merger->movable() || !isAlphaHit(merger, location)) continue;
        const auto group = merger->groupMergerPtr();
        // A layer lying directly in the root is activated itself; a nested one stands for its
        // outermost group. If that group contains a position-locked layer, the selection is
        // cleared and the search ends, without trying layers further down.
        if (group && group->isRootLayersType()) {
            activateMerger(merger);
        } else {
            const auto top = merger->topGroupMerger();
            activateMerger(top && !groupContainsPositionLockedLayers(*top) ? MergerPtr(top) : nullptr);
        }
        return;
    }
    activateMerger(nullptr);
}

TavImage3::MergerList TavImageLayers::visibleMergersAtLocation(TavPoint location) const
{
    MergerList hits;
    for (const auto& merger : allMergers()) {
        if (!merger->isReallyVisible()) continue;
        if (merger->isAdjustmentType()) {
            hits.append(merger);
        } else if (merger->isContentType()) {
            if (isAlphaHit(merger, location)) hits.append(merger);
        } else if (merger->isGroupMergerType()) {
            // Children come before their group in the list, so a group with a hit has a direct
            // child as the last entry. Nesting works the same way: a hit layer adds its inner
            // group, and that group then adds the outer one.
            if (!hits.isEmpty() && hits.last()->groupMerger() == merger.get()) hits.append(merger);
        }
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

TavImage3::MergerList TavImageLayers::visibleTextLayersAtLocation(TavPoint location) const
{
    MergerList hits;
    for (const auto& merger : allMergers()) {
        if (merger->isTextType() && merger->isReallyVisible() && isHit(merger, location)) hits.append(merger);
    }
    return hits;
}

// Prefers the active layer when it is among the hits, even if other text lies above it. Otherwise
// the last hit is the topmost, because visibleTextLayersAtLocation keeps the bottom-to-top order.
TavImage3::MergerPtr TavImageLayers::activeOrTopmostVisibleTextLayerAtLocation(TavPoint location) const
{
    const MergerList hits = visibleTextLayersAtLocation(location);
    if (m_image.activeLayer() && hits.contains(m_image.activeLayer())) return m_image.activeLayer();
    return hits.isEmpty() ? nullptr : hits.last();
}
