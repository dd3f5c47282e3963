#pragma once
// A pooled scratch storage, lent out by the storage manager. Borrowers aux-lock it while they
// use it; a free one (count 0) may be lent again or trimmed from its pool.

#include "engine/storage/TavStorage2.h"

class TavAuxStorage : public TavStorage2 {
public:
    // A transparent storage of that size and format, registered, with no pixels yet.
    static std::shared_ptr<TavAuxStorage> createWithSizeFormat(TavSize size, int64_t format);

    void auxLock() { ++m_auxlockCount; }
    // At 0 the storage is free again and marked dirty: its content is no longer anybody's.
    void auxUnlock();
    int32_t auxlockCount() const { return m_auxlockCount; }
    bool isAux() const override { return true; }
    bool isAuxLocked() const override { return m_auxlockCount > 0; }

    bool otherSizeStorage() const { return m_otherSizeStorage; }
    void setOtherSizeStorage(bool v) { m_otherSizeStorage = v; }

private:
    using TavStorage2::TavStorage2;

    bool m_otherSizeStorage = false;
    int32_t m_auxlockCount = 0;
};
