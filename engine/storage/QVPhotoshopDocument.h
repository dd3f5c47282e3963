#pragma once
// The model of a layered Photoshop document, shared by the reader and the writer: the header
// values and the layer records in file order (bottom first), each channel with its length in the
// file. The writer fills it from the engine's layers (with the PackBits row table of every channel
// and the pixel sources it shares with the builders); the reader fills it from a file, delivers
// the pixels as they are decoded and keeps only where they went. The exchange dictionary that
// the engine's Photoshop initialisers read is made here.

#include "engine/storage/QVLayerBuilderProtocol.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

using QVLayerGeneratorPtr = std::shared_ptr<QVLayerBuilderProtocol>;

// The rectangles of layer and mask records. Their corners come from files as any 32-bit values:
// sides are computed in 64 bits, where no difference of two corners overflows.
namespace qvrectangle {
// A side whose far edge lies before its near one is empty.
inline int64_t side(int32_t from, int32_t to) { return std::max<int64_t>(int64_t(to) - from, 0); }
// Whether a record's rectangle can describe stored data: not inverted and no side beyond the
// format's limit.
bool isStorable(int32_t top, int32_t left, int32_t bottom, int32_t right);
}  // namespace qvrectangle

// The bounds of a type layer's text, in document pixels.
struct QVCoordinates {
    float left = 0, top = 0, right = 0, bottom = 0;
    QVariantMap toDictionary() const;
};

// The affine transform of a type layer's text.
struct QVTransformation {
    double xx = 1, xy = 0, yx = 0, yy = 1, tx = 0, ty = 0;
    QVariantMap toDictionary() const;
};

struct QVLayerChannel {
    // 0, 1, 2 ... colour channels; the transparency and the masks below.
    static constexpr int16_t kTransparency = -1;
    static constexpr int16_t kUserMask = -2;
    static constexpr int16_t kRealUserMask = -3;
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
    // Read from a file: the layout of the delivered pixels and where they went.
    uint16_t numberOfChannelsInImage = 0;
    uint16_t depth = 8;
    uint32_t colorMode = 3;
    QString dataPath;
    QString tempName;

    bool isEnabled() const { return !(flags & kDisabledFlag); }
    int64_t width() const { return qvrectangle::side(left, right); }
    int64_t height() const { return qvrectangle::side(top, bottom); }
    bool hasStorableRectangle() const { return qvrectangle::isStorable(top, left, bottom, right); }
    QVariantMap toDictionary() const;
};

struct QVLayer {
    // Section types: 0 a layer, 1 an open folder, 2 a closed folder, 3 a folder's end.
    enum Type : uint32_t { kLayer = 0, kOpenFolder = 1, kClosedFolder = 2, kFolderEnd = 3 };
    static constexpr uint8_t kBaseFlags = 0x08;
    static constexpr uint8_t kHiddenFlag = 0x02;
    static constexpr uint8_t kFolderFlags = 0x18;
    // Lock bits of the protection settings; a negative value locks everything.
    static constexpr int32_t kLockTransparency = 0x1;
    static constexpr int32_t kLockPixels = 0x2;
    static constexpr int32_t kLockPosition = 0x4;
    static constexpr int32_t kLockNesting = 0x8;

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
    // Read from a file: the document's layout, the type tool's settings and where the pixels went.
    uint16_t depth = 8;
    uint16_t numberOfChannelsInImage = 0;
    QByteArray colorProfileData;
    std::optional<QVariantMap> textAttributes;
    std::optional<QVariantMap> textWarp;
    std::optional<QVCoordinates> textCoorinates;
    std::optional<QVTransformation> textTransformation;
    QString layerDataPath;
    QString tempName;

    // A rectangle with bottom above top or right left of left is empty.
    int64_t width() const { return qvrectangle::side(left, right); }
    int64_t height() const { return qvrectangle::side(top, bottom); }
    bool hasStorableRectangle() const { return qvrectangle::isStorable(top, left, bottom, right); }
    bool isVisible() const { return !(flags & kHiddenFlag); }
    bool isTransparencyLocked() const { return protectionFlags & kLockTransparency; }
    bool isPixelDataLocked() const { return protectionFlags & kLockPixels; }
    bool isPositionLocked() const { return protectionFlags & kLockPosition; }
    bool isNestingLocked() const { return protectionFlags & kLockNesting; }
    bool areAllSettingsLocked() const { return int32_t(protectionFlags) < 0; }
    // Colour channels and transparency; masks are not counted.
    qsizetype numberOfChannels() const;
    bool containsAlpha() const;
    void markLayerAsSelected() { selected = true; }
    // The engine blend mode the map gives the blend mode key; nothing when the map lacks the key.
    std::optional<int> blendingModeWithMap(const QVariantMap& blendingModeMap) const;
    // Moves the transparency channel behind the colour channels, where the engine expects it.
    static void moveAlphaChannelToTheEndOfChannelsArray(QList<QVLayerChannel>& channels);

    QVariantMap toDictionaryWithBlendingModeMap(const QVariantMap& blendingModeMap) const;
    void setTextSettingsToResultDictionary(QVariantMap& dictionary) const;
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
    // Read from a file: the composite's transparency and where its pixels went.
    bool containsAlpha = false;
    QString completeImageDataPath;
    QString tempName;

    // The exchange dictionary: the header values, where the composite went and, when asked, the
    // layer tree (topmost first, a group's content in its "layers").
    QVariantMap toDictionaryWithLayerParsing(bool includeLayers, const QVariantMap& blendingModeMap) const;
    // The layers from `index` down to the bottom or to the end of the group that `index` is in;
    // `index` ends below the last layer taken. An end of group at the top level closes nothing.
    QVariantList serializeLayersStartingAtIndex(qsizetype& index, const QVariantMap& blendingModeMap, bool insideGroup = false) const;
};

