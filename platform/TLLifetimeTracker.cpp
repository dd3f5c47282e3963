/*
 * Keeps, per class name, the set of addresses of live objects and hands that entry to the leak
 * block when the set outgrows its limit. Tracking an object also hangs a child on it, whose
 * destruction takes the address out again. Until a tracker is set up, tracking returns at once.
 */
#include "platform/TLLifetimeTracker.h"

TLLifetimeTracker::TLLifetimeTracker(LeakBlock leakBlock) : m_leakBlock(std::move(leakBlock))
{
    lifetimeTracking::trackLifetimeWithMaxCount(this, 1);
}

std::unique_ptr<TLLifetimeTracker>& TLLifetimeTracker::shared()
{
    static std::unique_ptr<TLLifetimeTracker> tracker;
    return tracker;
}

void TLLifetimeTracker::setupWithLeakBlock(LeakBlock leakBlock) { shared().reset(new TLLifetimeTracker(std::move(leakBlock))); }

TLLifetimeTracker* TLLifetimeTracker::sharedInstance() { return shared().get(); }

void TLLifetimeTracker::trackInstanceMaxCount(QObject& object, uint64_t maxCount)
{
    TLLifetimeTracker* tracker = sharedInstance();
    if (!tracker) return;
    const QString className = QString::fromLatin1(object.metaObject()->className());
    const QString pointer = QString::asprintf("%p", static_cast<void*>(&object));
    std::shared_ptr<TLLifetimeTrackingEntry>& slot = tracker->m_entries[className];
    if (!slot) slot = std::make_shared<TLLifetimeTrackingEntry>(className, maxCount);
    const std::shared_ptr<TLLifetimeTrackingEntry> entry = slot;
    entry->addPointerString(pointer);
    // With a limit of 1, the second live instance already reports; the entry passed includes the
    // newcomer.
    if (uint64_t(entry->pointers().size()) > entry->maxCount() && tracker->m_leakBlock) tracker->m_leakBlock(*entry);
    // Held weakly: entries go with a replaced tracker, and an object that outlives it then has
    // nothing to update.
    associateDeallocTrackerToInstanceDeallocBlock(object, [weak = std::weak_ptr<TLLifetimeTrackingEntry>(entry), pointer] {
        if (const auto alive = weak.lock()) alive->removePointerString(pointer);
    });
}

void TLLifetimeTracker::associateDeallocTrackerToInstanceDeallocBlock(QObject& object, std::function<void()> deallocBlock)
{
    // A child goes with its parent.
    new TLDeallocTracker(std::move(deallocBlock), &object);
}
