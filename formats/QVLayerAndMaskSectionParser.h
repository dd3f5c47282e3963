#pragma once
// The layer and mask section of a layered document. So far: the decoding of one channel's stored
// image data (raw, PackBits rows, ZIP, ZIP with prediction) into little-endian samples of exactly
// the channel's rectangle.

#include "formats/QVGenericParser.h"
#include "formats/TavDecodedChannel.h"

#include <QByteArray>

#include <cstdint>

class QVLayerAndMaskSectionParser : public QVGenericParser {
public:
    enum Compression : uint16_t { Raw = 0, PackBits = 1, Zip = 2, ZipWithPrediction = 3 };

    using QVGenericParser::QVGenericParser;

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
};
