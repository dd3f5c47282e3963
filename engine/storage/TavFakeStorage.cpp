/*
 * Runs the manager's calls in order around a storage whose charged size is only a number.
 */
#include "engine/storage/TavFakeStorage.h"

#include "engine/storage/TavStorageManager.h"

std::shared_ptr<TavFakeStorage> TavFakeStorage::createWithFakeSize(uint64_t bytes)
{
    const std::shared_ptr<TavFakeStorage> s = adopt(new TavFakeStorage(TavSize(), 5));
    // Must precede allocFake, which reads it for both the room requested and the size charged.
    s->m_fakeSize = bytes;
    s->registerWithManager();
    s->allocFake();
    return s;
}

void TavFakeStorage::allocFake()
{
    TavStorageManager::sharedInstance().freeMemory(m_fakeSize);
    markNotSwapped();
    allocateStandInPixels(1, m_fakeSize);
}

void TavFakeStorage::updateFakeSize(uint64_t bytes)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    // The cleanup and realloc notices bracket the change of size.
    manager.storageWillCleanup(*this);
    manager.freeMemory(bytes);
    m_fakeSize = bytes;
    setMallocSizeInBytes(bytes);
    manager.storageWillRealloc(*this);
}
