// Animation frames: each enabled layer or group directly under the root (masks aside) is one
// frame, rendered with its masks and the always-visible root layers, which take part in every
// frame and never make one of their own.

#include "engine/image/renders/TavImageRenders.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavRenderIsolation.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <cmath>

using namespace render_isolation;

namespace {
const QString& kAlwaysVisible = TavMerger::kAnimationAlwaysVisibleKey;
const QString& kFrameDuration = TavMerger::kAnimationFrameDurationKey;

// An entry that never had the property counts as not always visible.
bool isAlwaysVisible(const TavMerger& merger)
{
    const auto& properties = *merger.properties();
    return properties.hasPropertyForKey(kAlwaysVisible) && properties.boolForKey(kAlwaysVisible);
}

// Always-visible entries pass this test too, so code that counts or collects frames has to leave
// them out itself.
bool takesPartInAnimation(const TavMerger& merger)
{
    return isEntryEnabled(merger) && !merger.isMaskOrClippingMask() && (merger.isContentType() || merger.isGroupMergerType());
}

// How many times a frame is shown in a row: the duration truncated, at least once.
int repeatsOfFrame(const TavMerger& merger)
{
    const auto& properties = *merger.properties();
    // A missing duration counts as 1. A duration of 2.9 gives 2 repeats, while 0.5, zero and
    // negative values give 1.
    const double duration = properties.hasPropertyForKey(kFrameDuration) ? properties.floatForKey(kFrameDuration) : 1.0;
    return duration >= 2 ? int(std::trunc(duration)) : 1;
}
}  // namespace

TavImage3::MergerList TavImageRenders::animationRootMergers() const
{
    MergerList mergers;
    if (!m_image.rootLayers()) return mergers;
    for (const auto& merger : m_image.rootLayers()->mergersArray())
        if (takesPartInAnimation(*merger)) mergers.append(merger);
    return mergers;
}

// Renders one frame by showing only the entries it needs, then puts the tree's switches back. Null
// means there is no tree or the merger takes no part, for example because it is disabled or a
// mask.
std::shared_ptr<TavStorage2> TavImageRenders::storageForRootMerger(const MergerPtr& merger)
{
    if (!m_image.rootLayers() || !merger || !takesPartInAnimation(*merger)) return nullptr;
    MergerList drawn{merger};
    for (const auto& rootMerger : m_image.rootLayers()->mergersArray())
        if (isAlwaysVisible(*rootMerger)) drawn.append(rootMerger);
    // Masks take no part as frames of their own, so those over this merger must be listed here to
    // shape its frame.
    if (const auto group = merger->groupMergerPtr()) drawn.append(group->maskOrClippingMaskMergersOverMerger(merger));
    // The switches are stored before the isolation changes them and restored once the frame has
    // been read. Nothing in between may return early, or the document would stay isolated.
    storeAllMergersEnabledProperty();
    enableForMergeWithMergersForceEnableForceDisablingEffects(drawn, false, false);
    for (const auto& entry : drawn) entry->invalidateParameters();
    rebuildGraph();
    auto frame = mergedRAMStorageAllWithRect(TavRect::infinite());
    restoreAllMergersEnabledProperty();
    // The graph still describes the isolated frame after the switches are back. It has to be
    // rebuilt before the display is cleaned, or the cleaning would draw that frame again.
    rebuildGraph();
    cleanDisplayBuffer();
    return frame;
}

// Frames follow the order of the root's entries. Those that yield no storage are left out, so
// positions in the result need not match indexes in the root.
QList<std::shared_ptr<TavStorage2>> TavImageRenders::rootMergersStorages()
{
    QList<std::shared_ptr<TavStorage2>> frames;
    if (!m_image.rootLayers()) return frames;
    for (const auto& merger : m_image.rootLayers()->mergersArray()) {
        if (isAlwaysVisible(*merger)) continue;
        if (auto frame = storageForRootMerger(merger)) frames.append(std::move(frame));
    }
    return frames;
}

// No value means there is no tree or an empty one; an empty list means the root has entries but
// none gave a frame.
std::optional<QList<std::shared_ptr<TavStorage2>>> TavImageRenders::rootLayersStoragesIncludingAlwaysVisibleLayers()
{
    if (!m_image.rootLayers() || m_image.rootLayers()->numberOfMergers() == 0) return std::nullopt;
    return rootMergersStorages();
}

std::optional<QList<std::shared_ptr<TavStorage2>>> TavImageRenders::rootLayersStoragesIncludingDuplicates()
{
    if (!m_image.rootLayers() || m_image.rootLayers()->numberOfMergers() == 0) return std::nullopt;
    QList<std::shared_ptr<TavStorage2>> frames;
    for (const auto& merger : m_image.rootLayers()->mergersArray()) {
        if (isAlwaysVisible(*merger)) continue;
        // Rendered once per entry, whatever its duration. Two entries with durations 1 and 3.7
        // cost two renders and give 1 + 3 = 4 list items.
        const auto frame = storageForRootMerger(merger);
        if (!frame) continue;
        // The same storage repeated, not copies.
        for (int repeat = repeatsOfFrame(*merger); repeat > 0; --repeat) frames.append(frame);
    }
    return frames;
}

// Counts from the tree without rendering, and counts each frame once, without its repeats.
int TavImageRenders::numberOfRootMergersStorages() const
{
    int count = 0;
    for (const auto& merger : animationRootMergers())
        if (!isAlwaysVisible(*merger)) ++count;
    return count;
}
