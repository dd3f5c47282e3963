/*
 * Forwards the memory, load and save calls to the shared `TavStorageManager` unless a replacement
 * is set. `current` looks at the `replacement` slot on every call, so a change made by
 * `setCurrent` shows from the next call on. A replacement may override just some of the methods;
 * the others still reach the storage manager.
 */
#include "engine/presets/TavPresetStorageBookkeeping.h"

#include "engine/storage/TavStorageManager.h"

namespace {
std::shared_ptr<TavPresetStorageBookkeeping>& replacement()
{
    // Built on first use, so the slot is ready even when another file's static initializer calls
    // `setCurrent`.
    static std::shared_ptr<TavPresetStorageBookkeeping> bookkeeping;
    return bookkeeping;
}
}  // namespace

void TavPresetStorageBookkeeping::freeMemory(uint64_t bytes) { TavStorageManager::sharedInstance().freeMemory(bytes); }
void TavPresetStorageBookkeeping::startLoading() { TavStorageManager::sharedInstance().startLoading(); }
void TavPresetStorageBookkeeping::endLoading() { TavStorageManager::sharedInstance().endLoading(); }
void TavPresetStorageBookkeeping::startSaving() { TavStorageManager::sharedInstance().startSaving(); }
void TavPresetStorageBookkeeping::endSaving() { TavStorageManager::sharedInstance().endSaving(); }

TavPresetStorageBookkeeping& TavPresetStorageBookkeeping::current()
{
    static TavPresetStorageBookkeeping storageManager;
    // The reference carries no ownership: one to a replacement is good only while something still
    // owns that object, so fetch it again after `setCurrent`.
    return replacement() ? *replacement() : storageManager;
}

void TavPresetStorageBookkeeping::setCurrent(std::shared_ptr<TavPresetStorageBookkeeping> bookkeeping)
{
    // Lets go of the former replacement, which is destroyed here if nobody else owns it.
    replacement() = std::move(bookkeeping);
}
