#pragma once
// A storage as the pixel source of a Photoshop record: its pixel components in storage order are
// the channels. The storage stays the caller's to clean up.

#include "engine/storage/QVLayerBuilderProtocol.h"

#include <memory>

class TavStorage2;

class QVStorageLayerGenerator final : public QVLayerBuilderProtocol {
public:
    static std::shared_ptr<QVStorageLayerGenerator> createWithStorage(std::shared_ptr<TavStorage2> storage);

    QByteArray separatedChannelsData() override;
    QByteArray dataForChannel(unsigned channel) override;
    uint32_t calculateRowLengthsChannel(uint8_t* table, int channel) override;
    // A read lock on the storage: a storage kept as a texture is read back once for the lot.
    std::shared_ptr<void> holdPixelsForReading() override;

private:
    explicit QVStorageLayerGenerator(std::shared_ptr<TavStorage2> storage) : m_storage(std::move(storage)) {}
    std::shared_ptr<TavStorage2> m_storage;
};
