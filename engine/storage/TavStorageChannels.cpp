/*
 * Splits the interleaved pixels of 8-bit storages into one plane per channel and measures how long
 * each row becomes under PackBits, without keeping packed bytes. Plane requests go through
 * planes(), which makes room, takes a read lock and then gathers; length requests check their
 * arguments, take the same kind of lock and call rowLength(). Work is numbered by plane row, plane
 * × height + y, so planes and length tables share one order. Each plane row has its own place in
 * the output, so parallel workers share nothing but the sum of the lengths.
 */
#include "engine/storage/TavStorageChannels.h"

#include "engine/storage/TavPackBits.h"
#include "engine/storage/TavParallelRows.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"

#include <QtEndian>

#include <atomic>

namespace {

// The loops below step byte by byte, so a sample wider than one byte would be cut in pieces; empty
// storages are refused too.
bool hasByteChannels(const TavStorage2& storage)
{
    return storage.width() > 0 && storage.height() > 0 && TavPixelTools::bytesPerComponent(int(storage.format())) == 1;
}

// Room for planes of `planes` channels, without this storage being swapped out to make it.
void makeRoomForPlanes(TavStorage2& storage, int planes)
{
    // The earlier state is remembered so that a caller's own hold on swapping survives this call.
    const bool wasPrevented = storage.preventSwapping();
    storage.preventFromSwapping();
    TavStorageManager::sharedInstance().freeMemory(uint64_t(storage.width()) * uint64_t(storage.height())
                                                   * uint64_t(planes));
    if (!wasPrevented) storage.unpreventFromSwapping();
}

// Gathers channels [first, first + count) of locked pixels into consecutive planes, rows on every
// core.
void gatherPlanes(const TavStorage2& storage, int first, int count, uint8_t* out)
{
    const size_t w = size_t(storage.width()), h = size_t(storage.height());
    const size_t step = size_t(storage.bytesPerPixel());
    // With h = 100, first = 1 and count = 3, plane row 250 is row 50 of channel 3 (1 + 250 / 100).
    // Source rows may carry padding and start bytesPerRow() apart; plane rows are packed, w bytes
    // each.
    TavParallelRows::apply(size_t(count) * h, [&](size_t planeRow) {
        const size_t k = size_t(first) + planeRow / h, y = planeRow % h;
        const uint8_t* src = storage.data8() + y * size_t(storage.bytesPerRow()) + k;
        uint8_t* dst = out + planeRow * w;
        for (size_t x = 0; x < w; ++x) dst[x] = src[x * step];
    });
}

QByteArray planes(TavStorage2& storage, int first, int count)
{
    if (!hasByteChannels(storage) || first < 0 || first + count > storage.bytesPerPixel()) return {};
    makeRoomForPlanes(storage, count);
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return {};
    // The bytes may start uninitialized because gatherPlanes() writes all count × height rows of
    // width bytes.
    QByteArray out(qsizetype(storage.width()) * storage.height() * count, Qt::Uninitialized);
    gatherPlanes(storage, first, count, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

// Reads data8() directly, so the caller must hold the read lock.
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
    // Compared as unsigned before the cast to int, so a huge number is refused here and cannot
    // turn negative.
    if (channel >= unsigned(storage.bytesPerPixel())) return {};
    return planes(storage, int(channel), 1);
}

uint32_t TavStorageChannels::calculateRowLengthsChannel(TavStorage2& storage, uint8_t* table, int channel)
{
    if (!isRowLengthRequest(storage, channel)) return 0;
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return 0;
    // A table given by the caller needs 2 × count × h bytes: 800 for channel -1 of a 4-byte format
    // with 100 rows, 200 for a single channel.
    const size_t first = channel < 0 ? 0 : size_t(channel);
    const size_t count = channel < 0 ? size_t(storage.bytesPerPixel()) : 1;
    const size_t h = size_t(storage.height());
    // Rows are independent: their lengths are counted on every core, each into its own entry.
    std::atomic<uint32_t> sum{0};
    TavParallelRows::apply(count * h, [&](size_t planeRow) {
        const uint16_t length = rowLength(storage, int(planeRow % h), int(first + planeRow / h));
        if (table) qToBigEndian(length, table + 2 * planeRow);
        sum.fetch_add(length, std::memory_order_relaxed);
    });
    return sum.load();
}

uint16_t TavStorageChannels::calculateRowLengthForRowChannel(TavStorage2& storage, int row, int channel)
{
    // The shared check lets -1 through as "every channel", which has no meaning for a single row.
    if (!isRowLengthRequest(storage, channel) || channel < 0 || row < 0 || row >= storage.height()) return 0;
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return 0;
    return rowLength(storage, row, channel);
}
