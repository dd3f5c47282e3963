/*
 * Sets up registered scratch storages and counts their borrowers down.
 */
#include "engine/storage/TavAuxStorage.h"

std::shared_ptr<TavAuxStorage> TavAuxStorage::createWithSizeFormat(TavSize size, int64_t format)
{
    const std::shared_ptr<TavAuxStorage> s = adopt(new TavAuxStorage(size, format));
    s->markPlain();
    s->registerWithManager();
    return s;
}

void TavAuxStorage::auxUnlock()
{
    // A surplus unlock leaves the count at 0, not negative.
    if (m_auxlockCount > 0) --m_auxlockCount;
    if (m_auxlockCount == 0) setDirty(true);
}
