// The transparency, position and pixels locks of the selected entries: one family of commands
// that differ only in the lock they address. The values go through each entry's property set,
// whose change handling records the step and spreads it over the selection.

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

const LockCalls& lockCalls(TavImage3::Lock lock)
{
    static const LockCalls calls[] = {
        {&TavMerger::canLockTransparency, &TavMerger::isTransparencyLocked, &TavMerger::lockTransparency, &TavMerger::unlockTransparency},
        {&TavMerger::canLockPosition, &TavMerger::isPositionLocked, &TavMerger::lockPosition, &TavMerger::unlockPosition},
        {&TavMerger::canLockPixels, &TavMerger::isPixelsLocked, &TavMerger::lockPixels, &TavMerger::unlockPixels},
    };
    return calls[int(lock)];
}

// Every entry can take the lock and has it on (locked) or off (not locked).
bool lockAllAre(const TavImage3::MergerList& mergers, const LockCalls& calls, bool locked)
{
    return std::all_of(mergers.begin(), mergers.end(), [&](const TavImage3::MergerPtr& merger) {
        return (merger.get()->*calls.canLock)() && (merger.get()->*calls.isLocked)() == locked;
    });
}

}  // namespace

bool TavImage3::canLockForMergers(Lock lock, const MergerList& mergers) const
{
    return !isTyping() && lockAllAre(mergers, lockCalls(lock), false);
}

bool TavImage3::canUnlockForMergers(Lock lock, const MergerList& mergers) const
{
    return !isTyping() && lockAllAre(mergers, lockCalls(lock), true);
}

bool TavImage3::canLock(Lock lock) const
{
    const MergerList selected = selectedLayers();
    return !selected.isEmpty() && canLockForMergers(lock, selected);
}

bool TavImage3::canUnlock(Lock lock) const
{
    const MergerList selected = selectedLayers();
    return !selected.isEmpty() && canUnlockForMergers(lock, selected);
}

void TavImage3::lock(Lock lock)
{
    // The first change spreads over the selection; the later entries already hold the value.
    for (const auto& merger : selectedLayers()) (merger.get()->*lockCalls(lock).lock)();
}

void TavImage3::unlock(Lock lock)
{
    for (const auto& merger : selectedLayers()) (merger.get()->*lockCalls(lock).unlock)();
}

void TavImage3::lockUnlock(Lock lock)
{
    if (canLock(lock))
        this->lock(lock);
    else if (canUnlock(lock))
        unlock(lock);
}

bool TavImage3::isTransparencyLocked() const
{
    const MergerList selected = selectedLayers();
    return std::all_of(selected.begin(), selected.end(), [](const MergerPtr& merger) { return merger->isTransparencyLocked(); });
}
