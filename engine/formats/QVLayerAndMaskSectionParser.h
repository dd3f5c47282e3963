#pragma once
// The layer info of a layered document: the layer records, bottom first, then every layer's
// channel image data (raw, PackBits rows, ZIP, ZIP with prediction), decoded one layer at a time
// into little-endian samples of exactly the channel's rectangle and handed on at once (the
// layer's channels interleaved, the transparency last; the mask on its own). Every count comes
// from the file and is checked against what the stream holds: a record or channel that reaches
// beyond it leaves the stream failed, and the caller refuses the file.

#include "engine/storage/QVPhotoshopDocument.h"
#include "engine/formats/QVGenericParser.h"
#include "engine/formats/QVPixelBlockDelivery.h"
#include "engine/formats/TavDecodedChannel.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

class QVLayerAndMaskSectionParser : public QVGenericParser {
public:
    enum Compression : uint16_t { Raw = 0, PackBits = 1, Zip = 2, ZipWithPrediction = 3 };

    // The stream is positioned at the layer count.
    explicit QVLayerAndMaskSectionParser(TavInputStream& stream);

    // The document's layout, given to every layer before the records are read.
    uint16_t numberOfChannelsInImage = 3;
    uint16_t depth = 8;
    uint32_t colorMode = 3;
    QByteArray documentColorProfileData;
    pixelBlocks::TempDataBlock tempDataBlock;

    // The records, bottom first, their pixels delivered; parsed on the first call. A negative
    // count (which marks a merged transparency this application does not use) counts as its
    // absolute value.
    const QList<QVRLEOptimizedLayer>& layers();
    // Bytes of the layer info consumed so far, channel image data included.
    int64_t readedBytes() const { return int64_t(inputStream().position() - m_start); }

    QList<QVRLEOptimizedLayer> parseLayersWithCount(uint32_t count, const QByteArray& colorProfileData);
    QList<QVLayerChannel> parseLayerChannelsInformationWithCount(uint16_t count);
    // Decodes the layer's channels and delivers its pixels and its mask's.
    void parseChannelImageDataFor(QVLayer& layer);

    // Reads `length` stored bytes (the compression word already read) and decodes them for a
    // width × height rectangle of depth-bit samples. Data that cannot fill the rectangle (raw
    // data too short, PackBits or ZIP data too small to grow into it, ZIP that does not inflate to
    // exactly its size) gives an empty, damaged channel; an unknown compression an empty one. A
    // length beyond what the stream holds leaves the stream failed.
    static TavDecodedChannel readChannelImageData(TavInputStream& stream, uint16_t compression, uint64_t length, uint32_t width,
                                                  uint32_t height, int depth);
    // The same over bytes already read, so that the channels of a layer can decode side by side.
    static TavDecodedChannel decodeChannelImageData(const QByteArray& stored, uint16_t compression, uint32_t width, uint32_t height,
                                                    int depth);

    // `length` bytes of big-endian samples in machine order.
    static QByteArray readUncompressedChannelImageDataWithLengthDepth(TavInputStream& stream, uint64_t length, int depth);
    // Undoes the prediction of every row in place: 16-bit samples become little-endian sums,
    // 32-bit rows byte sums (reordered afterwards); other depths are left as they are.
    static void decodeDeltaEncodedBytsWidthHeightDepth(uint8_t* bytes, uint32_t width, uint32_t height, int depth);
    // Rebuilds the little-endian 32-bit samples of rows stored as four planes of bytes, most
    // significant plane first, in place.
    static void reorder32BitZipDecompressedBytesHeightWidth(uint8_t* bytes, uint32_t height, uint32_t width);

private:
    QVLayer readLayerRecord(uint32_t position, const QByteArray& colorProfileData);
    // Delivers the layer's pixels and mask; storedBytes, the layer's channel data in the file,
    // bounds what the blocks may be completed to.
    void setChannelsDataOfLayerStoredBytes(QVLayer& layer, const QList<QByteArray>& channelsData, uint64_t storedBytes) const;

    uint64_t m_start = 0;
    std::optional<QList<QVRLEOptimizedLayer>> m_layers;
};
