#pragma once
// Keeps a storage's pixels in RAM for one scope: locks it for reading, writing, or both unless it
// is locked already, and unlocks on leaving only what it locked, also when the scope is left by
// an exception. Every scoped use of a storage's RAM pixels goes through it.

class TavStorage2;

class TavStorageLock {
public:
    // Overwrite: a write of every pixel, which needs neither the old pixels nor zeroed bytes.
    enum class Kind { Read, Write, ReadAndWrite, Overwrite };

    TavStorageLock(TavStorage2& storage, Kind kind);
    ~TavStorageLock();
    TavStorageLock(const TavStorageLock&) = delete;
    TavStorageLock& operator=(const TavStorageLock&) = delete;

    // Whether the pixels are in RAM; false when the lock could not get them there.
    bool hasPixels() const { return m_hasPixels; }
    // Whether this lock took the storage's lock, rather than finding it locked already.
    bool lockedHere() const { return m_lockedHere; }

private:
    TavStorage2& m_storage;
    bool m_lockedHere = false;
    bool m_hasPixels = false;
};
