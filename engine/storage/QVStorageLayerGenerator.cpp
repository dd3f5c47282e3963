/*
 * Serves a storage's pixels through the pixel source interface by forwarding each request to
 * TavStorageChannels. A caller with several requests can take the hold first; the read lock then
 * lasts until the last copy of the returned pointer is gone.
 */
#include "engine/storage/QVStorageLayerGenerator.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageChannels.h"
#include "engine/storage/TavStorageLock.h"

// The storage must not be null, since the other methods dereference it.
std::shared_ptr<QVStorageLayerGenerator> QVStorageLayerGenerator::createWithStorage(std::shared_ptr<TavStorage2> storage)
{
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<QVStorageLayerGenerator>(new QVStorageLayerGenerator(std::move(storage)));
}

QByteArray QVStorageLayerGenerator::separatedChannelsData()
{
    return TavStorageChannels::separatedChannelsData(*m_storage);
}

QByteArray QVStorageLayerGenerator::dataForChannel(unsigned channel)
{
    return TavStorageChannels::dataForChannel(*m_storage, channel);
}

uint32_t QVStorageLayerGenerator::calculateRowLengthsChannel(uint8_t* table, int channel)
{
    return TavStorageChannels::calculateRowLengthsChannel(*m_storage, table, channel);
}

std::shared_ptr<void> QVStorageLayerGenerator::holdPixelsForReading()
{
    // The lock refers to the storage, which the deleter keeps alive until the lock is gone.
    return std::shared_ptr<TavStorageLock>(new TavStorageLock(*m_storage, TavStorageLock::Kind::Read),
                                           [storage = m_storage](TavStorageLock* lock) { delete lock; });
}
