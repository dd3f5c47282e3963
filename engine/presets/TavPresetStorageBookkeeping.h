#pragma once
// What reading and writing preset files asks of the storage manager: room before each item, and
// the load and save bookkeeping by which a storage shared by several items of one file is read or
// written once. By default it is the storage manager itself; tests put a recorder in its place.

#include <cstdint>
#include <memory>

class TavPresetStorageBookkeeping {
public:
    virtual ~TavPresetStorageBookkeeping() = default;
    virtual void freeMemory(uint64_t bytes);
    virtual void startLoading();
    virtual void endLoading();
    virtual void startSaving();
    virtual void endSaving();

    // The one in use; the storage manager's unless replaced.
    static TavPresetStorageBookkeeping& current();
    // Null puts the storage manager's back.
    static void setCurrent(std::shared_ptr<TavPresetStorageBookkeeping> bookkeeping);
};
