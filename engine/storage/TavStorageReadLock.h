#pragma once
// Keeps a storage's pixels readable in RAM for one scope: locks it for reading unless it is
// locked already, and unlocks on leaving only what it locked.

class TavStorage2;

class TavStorageReadLock {
public:
    explicit TavStorageReadLock(TavStorage2& storage);
    ~TavStorageReadLock();
    TavStorageReadLock(const TavStorageReadLock&) = delete;
    TavStorageReadLock& operator=(const TavStorageReadLock&) = delete;

    // Whether the pixels are in RAM; false when the lock could not get memory for them.
    bool isReadable() const { return m_readable; }

private:
    TavStorage2& m_storage;
    bool m_lockedHere = false;
    bool m_readable = false;
};
