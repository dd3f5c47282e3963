/*
 * Locks a storage for one scope, judging readability by its pixel pointer so that earlier locks
 * count too.
 */
#include "engine/storage/TavStorageReadLock.h"

#include "engine/storage/TavStorage2.h"

TavStorageReadLock::TavStorageReadLock(TavStorage2& storage) : m_storage(storage)
{
    if (!storage.isLocked()) m_lockedHere = storage.lockInRAMToRead();
    m_readable = storage.data8() != nullptr;
}

TavStorageReadLock::~TavStorageReadLock()
{
    if (m_lockedHere) m_storage.unlock();
}
