#include "engine/storage/QVStorageLayerGenerator.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageChannels.h"

std::shared_ptr<QVStorageLayerGenerator> QVStorageLayerGenerator::createWithStorage(std::shared_ptr<TavStorage2> storage)
{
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
