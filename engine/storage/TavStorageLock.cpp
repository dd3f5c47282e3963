#include "engine/storage/TavStorageLock.h"

#include "engine/storage/TavStorage2.h"

namespace {

bool lockForKind(TavStorage2& storage, TavStorageLock::Kind kind)
{
    switch (kind) {
    case TavStorageLock::Kind::Read: return storage.lockInRAMToRead();
    case TavStorageLock::Kind::Write: return storage.lockInRAMToWrite();
    case TavStorageLock::Kind::ReadAndWrite: return storage.lockInRAMToReadAndWrite();
    case TavStorageLock::Kind::Overwrite: return storage.lockInRAMToOverwrite();
    }
    return false;
}

}  // namespace

TavStorageLock::TavStorageLock(TavStorage2& storage, Kind kind) : m_storage(storage)
{
    if (!storage.isLocked()) m_lockedHere = lockForKind(storage, kind);
    m_hasPixels = storage.data8() != nullptr;
}

TavStorageLock::~TavStorageLock()
{
    if (m_lockedHere) m_storage.unlock();
}
