// The transparency, position and pixels locks of the selected entries: one family of commands
// that differ only in the lock they address. The values go through each entry's property set,
// whose change handling records the step and spreads it over the selection.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"

#include <algorithm>

namespace {

// One lock: the entry's calls for it.
struct LockCalls {
    bool (TavMerger::*canLock)() const;
    bool (TavMerger::*isLocked)() const;
    void (TavMerger::*lock)();
    void (TavMerger::*unlock)();
};

const LockCalls& lockCalls(TavImageLayers::Lock lock)
{
    static const LockCalls calls[] = {
        {&TavMerger::canLockTransparency, &TavMerger::isTransparencyLocked, &TavMerger::lockTransparency, &TavMerger::unlockTransparency},
        {&TavMerger::canLockPosition, &TavMerger::isPositionLocked, &TavMerger::lockPosition, &TavMerger::unlockPosition},
        {&TavMerger::canLockPixels, &TavMerger::isPixelsLocked, &TavMerger::lockPixels, &TavMerger::unlockPixels},
    };
    return calls[int(lock)];
}

// Every entry can take the lock and has it on (locked) or off (not locked).
bool lockAllAre(const TavImageLayers::MergerList& mergers, const LockCalls& calls, bool locked)
{
    return std::all_of(mergers.begin(), mergers.end(), [&](const TavImageLayers::MergerPtr& merger) {
        return (merger.get()->*calls.canLock)() && (merger.get()->*calls.isLocked)() == locked;
    });
}

}  // namespace

bool TavImageLayers::canLockForMergers(Lock lock, const MergerList& mergers) const
{
    return !m_image.isTyping() && lockAllAre(mergers, lockCalls(lock), false);
}

bool TavImageLayers::canUnlockForMergers(Lock lock, const MergerList& mergers) const
{
    return !m_image.isTyping() && lockAllAre(mergers, lockCalls(lock), true);
}

bool TavImageLayers::canLock(Lock lock) const
{
    const MergerList selected = m_image.selectedLayers();
    return !selected.isEmpty() && canLockForMergers(lock, selected);
}

bool TavImageLayers::canUnlock(Lock lock) const
{
    const MergerList selected = m_image.selectedLayers();
    return !selected.isEmpty() && canUnlockForMergers(lock, selected);
}

void TavImageLayers::lock(Lock lock)
{
    // The first change spreads over the selection; the later entries already hold the value.
    for (const auto& merger : m_image.selectedLayers()) (merger.get()->*lockCalls(lock).lock)();
}

void TavImageLayers::unlock(Lock lock)
{
    for (const auto& merger : m_image.selectedLayers()) (merger.get()->*lockCalls(lock).unlock)();
}

void TavImageLayers::lockUnlock(Lock lock)
{
    if (canLock(lock))
        this->lock(lock);
    else if (canUnlock(lock))
        unlock(lock);
}

bool TavImageLayers::isTransparencyLocked() const
{
    const MergerList selected = m_image.selectedLayers();
    return std::all_of(selected.begin(), selected.end(), [](const MergerPtr& merger) { return merger->isTransparencyLocked(); });
}
