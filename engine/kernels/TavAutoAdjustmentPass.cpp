#include "engine/kernels/TavAutoAdjustmentPass.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"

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
