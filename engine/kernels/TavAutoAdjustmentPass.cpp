#include "engine/kernels/TavAutoAdjustmentPass.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool isRGBA8(const TavStorage2& storage) { return storage.componentsPerPixel() == 4 && storage.bytesPerPixel() == 4; }

// Bytes reserved against the memory budget for one scope: the manager makes room for them on
// entry (swapping out what it must) and gives the reservation back on leaving.
class BudgetReservation {
public:
    explicit BudgetReservation(uint64_t bytes) : m_bytes(bytes)
    {
        if (m_bytes) TavStorageManager::sharedInstance().reserveAddMemory(m_bytes);
    }
    ~BudgetReservation()
    {
        if (m_bytes) TavStorageManager::sharedInstance().reserveSubtractMemory(m_bytes);
    }
    BudgetReservation(const BudgetReservation&) = delete;
    BudgetReservation& operator=(const BudgetReservation&) = delete;

private:
    uint64_t m_bytes;
};

uint64_t bytesToBringIn(const TavStorage2* storage)
{
    if (!storage || storage->data8()) return 0;
    return uint64_t(storage->height()) * uint64_t(TavStorage2::fixBytesPerRow(storage->width() * storage->bytesPerPixel()));
}

// The lowest and highest byte at each of 16 places: four pixels' channels side by side, so that
// a row folds into it with plain byte minimum and maximum instructions.
struct ByteRanges {
    static constexpr size_t kLanes = 16;
    std::array<uint8_t, kLanes> lo;
    std::array<uint8_t, kLanes> hi;
    ByteRanges() { lo.fill(255), hi.fill(0); }

    void take(size_t lane, uint8_t value)
    {
        lo[lane] = std::min(lo[lane], value);
        hi[lane] = std::max(hi[lane], value);
    }
    ByteRanges& operator+=(const ByteRanges& other)
    {
        for (size_t lane = 0; lane < kLanes; ++lane) {
            lo[lane] = std::min(lo[lane], other.lo[lane]);
            hi[lane] = std::max(hi[lane], other.hi[lane]);
        }
        return *this;
    }
};

}  // namespace

TavAutoAdjustmentPass::TavAutoAdjustmentPass(const TavOperation2& kernel)
    : m_input(kernel.inputStorage1()), m_mask(kernel.inputStorage2()), m_output(kernel.outputStorage())
{
    if (!m_input || !m_output) throw std::invalid_argument("an automatic adjustment needs input 1 and an output");
    if (!isRGBA8(*m_input) || !isRGBA8(*m_output) || m_output->size() != m_input->size())
        throw std::invalid_argument("an automatic adjustment maps 8-bit RGBA into a storage of the same size");

    // The locks' copies are charged to the budget as they are made; the reservation only makes
    // room for them first, so it ends once they exist.
    const BudgetReservation room(bytesToBringIn(m_input.get()) + bytesToBringIn(m_mask.get()) +
                                 bytesToBringIn(m_output.get()));
    m_inputLock.emplace(*m_input, TavStorageLock::Kind::Read);
    if (m_mask) m_maskLock.emplace(*m_mask, TavStorageLock::Kind::Read);
    if (!m_inputLock->hasPixels() || (m_maskLock && !m_maskLock->hasPixels())) return;
    // Taken last: an overwrite lock given up unwritten would leave the output undefined.
    m_outputLock.emplace(*m_output, TavStorageLock::Kind::Overwrite);
    m_hasPixels = m_outputLock->hasPixels();
}

std::shared_ptr<TavHistogram> TavAutoAdjustmentPass::histogram() const
{
    return TavHistogram::createWithStorageAndMask(m_input, m_mask);
}

std::array<int, 8> TavAutoAdjustmentPass::channelRanges() const
{
    std::optional<TavNearestSampler> mask;
    if (m_mask) mask.emplace(*m_mask);
    const size_t rowBytes = size_t(m_input->width()) * 4;
    const ByteRanges found = sumOverRows<ByteRanges>([&](int y, ByteRanges& ranges) {
        const uint8_t* row = m_input->data8() + std::ptrdiff_t(y) * m_input->bytesPerRow();
        if (mask) {
            for (size_t i = 0; i < rowBytes; ++i)
                if (mask->getAlphaAtXAndY(int(i / 4), y) > 0) ranges.take(i % 4, row[i]);
            return;
        }
        // Kept in locals: the partial's bytes could alias the row's, which would keep the
        // compiler from holding them in registers.
        ByteRanges local = ranges;
        size_t i = 0;
        for (; i + ByteRanges::kLanes <= rowBytes; i += ByteRanges::kLanes)
            for (size_t lane = 0; lane < ByteRanges::kLanes; ++lane) local.take(lane, row[i + lane]);
        for (; i < rowBytes; ++i) local.take(i % 4, row[i]);
        ranges = local;
    });
    std::array<int, 8> ranges = {255, 255, 255, 255, 0, 0, 0, 0};
    for (size_t lane = 0; lane < ByteRanges::kLanes; ++lane) {
        ranges[lane % 4] = std::min(ranges[lane % 4], int(found.lo[lane]));
        ranges[lane % 4 + 4] = std::max(ranges[lane % 4 + 4], int(found.hi[lane]));
    }
    return ranges;
}
