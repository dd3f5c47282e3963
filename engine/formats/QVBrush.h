#pragma once
// One sampled brush tip of a brush or tool preset file: a grey image whose pixel bytes are handed
// on by name (pixelBlocks::deliver) as soon as its channel is set, and the sample dictionary the
// brush library finds it by (keys in interchange::).

#include "engine/formats/QVPixelBlockDelivery.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

// One channel of pixels: rows top to bottom without padding, samples in the file's byte order.
struct QVImageChannel {
    QByteArray channelData;
    uint16_t depth = 0;
};

class QVBrush {
public:
    // Takes the first channel's depth and hands its bytes on.
    void setChannels(const QList<QVImageChannel>& channels);
    QVariantMap toDictionary() const;
    // Tips of 8, 16 and 32 bits a sample are listed; others are handed on but not listed.
    bool isValid() const { return bitsPerComponent == 8 || bitsPerComponent == 16 || bitsPerComponent == 32; }

    // The tip's identifier from the file; brushes of versions 1 and 2 have none.
    std::optional<QString> identifier;
    uint16_t width = 0;
    uint16_t height = 0;
    pixelBlocks::TempDataBlock tempDataBlock;
    int bitsPerComponent = 0;
    int64_t bytesPerRow = 0;
    QString channelsDataPath;
    QString tempName;
};
