#include "engine/storage/TavStorageChannels.h"

#include "engine/storage/TavPackBits.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"

namespace {

bool hasByteChannels(const TavStorage2& storage)
{
    return storage.width() > 0 && storage.height() > 0 && TavPixelTools::bytesPerComponent(int(storage.format())) == 1;
}

// Room for planes of `planes` channels, without this storage being swapped out to make it.
void makeRoomForPlanes(TavStorage2& storage, int planes)
{
    const bool wasPrevented = storage.preventSwapping();
    storage.preventFromSwapping();
    TavStorageManager::sharedInstance().freeMemory(uint64_t(storage.width()) * uint64_t(storage.height())
                                                   * uint64_t(planes));
    if (!wasPrevented) storage.unpreventFromSwapping();
}

// Gathers channels [first, first + count) of locked pixels into consecutive planes.
void gatherPlanes(const TavStorage2& storage, int first, int count, uint8_t* out)
{
    const int w = storage.width(), h = storage.height();
    const size_t step = size_t(storage.bytesPerPixel());
    for (int k = first; k < first + count; ++k) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = storage.data8() + size_t(y) * size_t(storage.bytesPerRow()) + size_t(k);
            for (int x = 0; x < w; ++x) *out++ = src[size_t(x) * step];
        }
    }
}

QByteArray planes(TavStorage2& storage, int first, int count)
{
    if (!hasByteChannels(storage) || first < 0 || first + count > storage.bytesPerPixel()) return {};
    makeRoomForPlanes(storage, count);
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return {};
    QByteArray out(qsizetype(storage.width()) * storage.height() * count, Qt::Uninitialized);
    gatherPlanes(storage, first, count, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

uint16_t rowLength(const TavStorage2& storage, int row, int channel)
{
    const uint8_t* src = storage.data8() + size_t(row) * size_t(storage.bytesPerRow()) + size_t(channel);
    return uint16_t(TavPackBits::encode(src, size_t(storage.width()), size_t(storage.bytesPerPixel()), nullptr));
}

bool isRowLengthRequest(const TavStorage2& storage, int channel)
{
    return hasByteChannels(storage) && channel >= -1 && channel < storage.bytesPerPixel();
}

}  // namespace

QByteArray TavStorageChannels::separatedChannelsData(TavStorage2& storage)
{
    return planes(storage, 0, storage.bytesPerPixel());
}

QByteArray TavStorageChannels::dataForChannel(TavStorage2& storage, unsigned channel)
{
    if (channel >= unsigned(storage.bytesPerPixel())) return {};
    return planes(storage, int(channel), 1);
}

uint32_t TavStorageChannels::calculateRowLengthsChannel(TavStorage2& storage, uint8_t* table, int channel)
{
    if (!isRowLengthRequest(storage, channel)) return 0;
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return 0;
    const int first = channel < 0 ? 0 : channel;
    const int last = channel < 0 ? storage.bytesPerPixel() - 1 : channel;
    uint32_t sum = 0;
    for (int k = first; k <= last; ++k) {
        for (int y = 0; y < storage.height(); ++y) {
            const uint16_t length = rowLength(storage, y, k);
            if (table) {
                *table++ = uint8_t(length >> 8);
                *table++ = uint8_t(length & 0xFF);
            }
            sum += length;
        }
    }
    return sum;
}

uint16_t TavStorageChannels::calculateRowLengthForRowChannel(TavStorage2& storage, int row, int channel)
{
    if (!isRowLengthRequest(storage, channel) || channel < 0 || row < 0 || row >= storage.height()) return 0;
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return 0;
    return rowLength(storage, row, channel);
}
