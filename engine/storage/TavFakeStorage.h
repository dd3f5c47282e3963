#pragma once
// Charges memory held outside storages to the budget while holding one real byte, so the
// budget sees it and swaps other storages to make room.

#include "engine/storage/TavStorage2.h"

class TavFakeStorage : public TavStorage2 {
public:
    static std::shared_ptr<TavFakeStorage> createWithFakeSize(uint64_t bytes);

    void updateFakeSize(uint64_t bytes);
    uint64_t fakeSize() const { return m_fakeSize; }
    bool swappable() const override { return false; }

private:
    using TavStorage2::TavStorage2;
    void allocFake();

    uint64_t m_fakeSize = 0;
};
