#pragma once
// The write-ready model of a layered Photoshop document: the header values and the layer records
// in file order (bottom first), each channel with its length in the file and the PackBits row
// table it is written with (the row tables travel with the records). Records share their pixel sources with the builders that made them.

#include "engine/storage/QVLayerBuilderProtocol.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

using QVLayerGeneratorPtr = std::shared_ptr<QVLayerBuilderProtocol>;

struct QVLayerChannel {
    int16_t channelId = 0;
    // Bytes in the file, the 2-byte compression word included.
    uint32_t channelDataLength = 2;
};

struct QVLayerMask {
    static constexpr uint8_t kDisabledFlag = 0x02;
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    uint8_t defaultColor = 0;
    uint8_t flags = 0;
    QVLayerGeneratorPtr source;
};

struct QVLayer {
    // Section types: 0 a layer, 1 an open folder, 2 a closed folder, 3 a folder's end.
    enum Type : uint32_t { kLayer = 0, kOpenFolder = 1, kClosedFolder = 2, kFolderEnd = 3 };
    static constexpr uint8_t kBaseFlags = 0x08;
    static constexpr uint8_t kHiddenFlag = 0x02;
    static constexpr uint8_t kFolderFlags = 0x18;

    uint32_t colorMode = 3;
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    QString blendModeKey = QStringLiteral("norm");
    uint8_t opacity = 0;
    uint8_t clipping = 0;
    uint8_t flags = kBaseFlags;
    uint32_t type = kLayer;
    uint32_t protectionFlags = 0;
    QString name;
    uint32_t identifier = 0;
    bool selected = false;
    QList<QVLayerChannel> channels;
    std::optional<QVLayerMask> mask;
    QVLayerGeneratorPtr source;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

struct QVRLEOptimizedLayer {
    QVLayer layer;
    // One row table per channel, in channel order; empty for a channel stored raw or empty.
    QList<QByteArray> RLELengthsForChannels;
};

struct QVPhotoshopDocument {
    static constexpr uint32_t kRGBColorMode = 3;
    static constexpr uint32_t kCMYKColorMode = 4;
    // The format's limits: pixels per side of the picture, a layer or a mask, and records.
    static constexpr int32_t kMaxSide = 30000;
    static constexpr qsizetype kMaxLayers = 32767;
    uint16_t height = 0;
    uint16_t width = 0;
    uint16_t numberOfChannelsInImage = 4;
    uint16_t depth = 8;
    uint32_t colorMode = 3;
    int32_t resolution = 72;
    QByteArray colorProfileData;
    // File order: the bottom record first.
    QList<QVRLEOptimizedLayer> layers;
};

