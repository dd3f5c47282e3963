#pragma once
// One pattern of a pattern, brush or tool preset file: its pixels in the image mode of the file
// (grey, indexed, RGB or CMYK, with or without transparency), handed on by name
// (pixelBlocks::deliver) as soon as its channels are set, and the pattern dictionary the picture
// libraries make it from (keys in interchange::).

#include "engine/formats/QVBrush.h"
#include "engine/formats/QVPixelBlockDelivery.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QVPattern {
public:
    static constexpr uint32_t kGreyMode = 1, kIndexedMode = 2, kRGBMode = 3, kCMYKMode = 4;

    // Channels in file order, the transparency last when containsAlphaChannel: interleaved sample
    // by sample; an indexed channel becomes three 8-bit samples through the colour table.
    void setChannels(QList<QVImageChannel> channels);
    // Each index byte i becomes the three bytes at 3 i of the colour table, one plane each.
    QList<QByteArray> revealIndexedChannelData(const QByteArray& indices) const;
    QVariantMap toDictionary() const;

    QString name;
    QString identifier;
    uint32_t colorModel = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    // Indexed patterns: 256 RGB triples.
    std::optional<QByteArray> colorTable;
    bool containsAlphaChannel = false;
    bool forBrush = false;
    int bitsPerComponent = 0;
    int64_t bytesPerRow = 0;
    QString channelsDataPath;
    QString tempName;
    pixelBlocks::TempDataBlock tempDataBlock;
};
