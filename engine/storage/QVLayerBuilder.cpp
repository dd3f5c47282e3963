/*
 * Flattens a tree of layer builders into the records a Photoshop file is written from.
 * createLayers puts a builder's own record first and those of its children after it, depth first.
 * createRecord fills one record from the builder's fields, and appendPsdChannel settles each
 * channel's length by asking the pixel source for its row lengths; the pixels themselves stay in
 * the source.
 */
#include "engine/storage/QVLayerBuilder.h"

namespace {

constexpr uint32_t kPsdLockTransparency = 0x01;
constexpr uint32_t kPsdLockPixels = 0x02;
constexpr uint32_t kPsdLockPosition = 0x04;
constexpr uint32_t kPsdLockNesting = 0x08;
constexpr uint32_t kPsdLockAll = 0x80000000u;

// A channel of `rows` rows of `rowWidth` bytes from one component of the source: PackBits with
// its row table when that is smaller than the raw bytes, else raw with no table.
void appendPsdChannel(QVRLEOptimizedLayer& record, int16_t id, const QVLayerGeneratorPtr& source, int component, int32_t rows,
                   int32_t rowWidth)
{
    // The length includes the two-byte compression code, so a channel without pixels stays at 2
    // with an empty table.
    QVLayerChannel channel{id, 2};
    QByteArray table;
    if (source && rows > 0 && rowWidth > 0) {
        table = QByteArray(qsizetype(rows) * 2, Qt::Uninitialized);
        const uint64_t raw = uint64_t(rows) * uint64_t(rowWidth);
        const uint64_t packed = source->calculateRowLengthsChannel(reinterpret_cast<uint8_t*>(table.data()), component)
                                + uint64_t(table.size());
        // With 100 rows of 50 bytes, raw is 5000 and the table 200: rows packing to 4700 make 4900
        // and a length of 4902, while rows packing to 4800 only tie and go raw with 5002.
        if (packed < raw) {
            channel.channelDataLength = uint32_t(packed + 2);
        } else {
            channel.channelDataLength = uint32_t(raw + 2);
            table.clear();
        }
    }
    // Both lists grow together, empty channels included, so that an index means the same channel
    // in each.
    record.layer.channels.append(channel);
    record.RLELengthsForChannels.append(table);
}

}  // namespace

QVLayerBuilder::Ptr QVLayerBuilder::createWithBlendingModeMap(const QVariantMap& blendingModeMap)
{
    return Ptr(new QVLayerBuilder(blendingModeMap));
}

void QVLayerBuilder::setLayerBuildersClosedFolder(const List& builders, bool closedFolder)
{
    m_layerBuilders = builders;
    m_closedFolder = closedFolder;
}

QString QVLayerBuilder::blendModeKeyForNumber(const QVariantMap& blendingModeMap, int64_t number)
{
    for (auto it = blendingModeMap.cbegin(); it != blendingModeMap.cend(); ++it) {
        bool ok = false;
        // A value that is no number converts to 0, and ok keeps it from matching blend number 0.
        // Among several matches the first key in sorted order wins.
        if (it.value().toLongLong(&ok) == number && ok) return it.key();
    }
    return QStringLiteral("norm");
}

QVRLEOptimizedLayer QVLayerBuilder::createRecord() const
{
    QVRLEOptimizedLayer record;
    QVLayer& layer = record.layer;
    layer.colorMode = colorMode;
    layer.top = top;
    layer.left = left;
    layer.bottom = bottom;
    layer.right = right;
    layer.source = layerGenerator;
    layer.blendModeKey = blendModeKeyForNumber(m_blendingModeMap, blendingMode);
    layer.opacity = opacity;
    layer.clipping = clipping;
    layer.name = name;
    layer.identifier = identifier;
    layer.selected = selected;
    if (!isVisible) layer.flags |= QVLayer::kHiddenFlag;
    if (isTransparencyLocked) layer.protectionFlags |= kPsdLockTransparency;
    if (isPixelDataLocked) layer.protectionFlags |= kPsdLockPixels;
    if (isPositionLocked) layer.protectionFlags |= kPsdLockPosition;
    if (isNestingLocked) layer.protectionFlags |= kPsdLockNesting;
    if (areAllSettingsLocked) layer.protectionFlags |= kPsdLockAll;

    const bool hasArea = layer.width() != 0 || layer.height() != 0;
    // Has to live until the alpha and colour channels below are measured; the mask has its own
    // source, which is not held.
    const std::shared_ptr<void> heldPixels = hasArea && layerGenerator ? layerGenerator->holdPixelsForReading() : nullptr;
    const int colorChannels = colorMode == QVPhotoshopDocument::kCMYKColorMode ? 4 : 3;
    if (containsAlpha) {
        // The alpha plane follows the colour planes, so its index is 3, or 4 in CMYK.
        appendPsdChannel(record, -1, hasArea ? layerGenerator : nullptr, colorChannels, layer.height(), layer.width());
    }
    if (numberOfColorChannels != 0) {
        if (hasArea && layerGenerator) {
            for (int c = 0; c < colorChannels; ++c) appendPsdChannel(record, int16_t(c), layerGenerator, c, layer.height(), layer.width());
        } else {
            // Without pixels the count includes the mask's channel: 4 with a mask gives empty
            // channels 0 to 2, and -2 follows below. With pixels it only matters that the count is
            // not 0.
            const uint64_t empty = numberOfColorChannels - (maskBuilder ? 1 : 0);
            for (uint64_t c = 0; c < empty; ++c) appendPsdChannel(record, int16_t(c), nullptr, 0, 0, 0);
        }
    }
    if (maskBuilder) {
        const bool maskHasArea = maskBuilder->width() != 0 || maskBuilder->height() != 0;
        appendPsdChannel(record, -2, maskHasArea ? maskBuilder->layerGenerator : nullptr, 0, maskBuilder->height(), maskBuilder->width());
        layer.mask = maskBuilder->createMask();
        layer.mask->source = maskBuilder->layerGenerator;
    }
    return record;
}

QList<QVRLEOptimizedLayer> QVLayerBuilder::createLayers() const
{
    QList<QVRLEOptimizedLayer> records{createRecord()};
    if (m_layerBuilders.isEmpty()) return records;
    records.first().layer.type = m_closedFolder ? QVLayer::kClosedFolder : QVLayer::kOpenFolder;
    records.first().layer.flags |= QVLayer::kFolderFlags;
    for (const Ptr& child : m_layerBuilders) records.append(child->createLayers());
    // The last record of the whole run becomes this folder's end, so the last child has to be an
    // end builder: a layer there would lose its own type.
    records.last().layer.type = QVLayer::kFolderEnd;
    records.last().layer.flags |= QVLayer::kFolderFlags;
    return records;
}
