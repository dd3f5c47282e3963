/*
 * Turns the separate channel planes of a pattern into one pixel block and describes it as a
 * dictionary. setChannels expands indexed data through the colour table, works out the sample size
 * and row length, interleaves the planes and passes the block to pixelBlocks::deliver. The name,
 * size and colour fields must be filled in before that call, because the delivery callback builds
 * the dictionary from them.
 */
#include "engine/formats/QVPattern.h"

#include "engine/formats/QVMultipleChannelsSerializer.h"
#include "engine/formats/TavInterchangeDictionaries.h"

namespace {
constexpr qsizetype kColorTableLength = 768;
}  // namespace

QList<QByteArray> QVPattern::revealIndexedChannelData(const QByteArray& indices) const
{
    QList<QByteArray> planes(3, QByteArray(indices.size(), Qt::Uninitialized));
    // Padding or cutting the table to exactly 768 bytes keeps every lookup in range: index 255
    // reads bytes 765 to 767.
    const QByteArray table = colorTable.value_or(QByteArray()).leftJustified(kColorTableLength, '\0', true);
    for (qsizetype i = 0; i < indices.size(); ++i) {
        const qsizetype entry = 3 * qsizetype(uint8_t(indices[i]));
        for (int plane = 0; plane < 3; ++plane) planes[plane][i] = table[entry + plane];
    }
    return planes;
}

void QVPattern::setChannels(QList<QVImageChannel> channels)
{
    if (channels.isEmpty()) return;
    const bool indexed = colorModel == kIndexedMode && colorTable;
    QList<QByteArray> planes;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        // Only the first channel holds indices; a transparency channel after it is appended
        // unchanged, so index plus alpha gives four planes.
        if (indexed && i == 0)
            planes += revealIndexedChannelData(channels[i].channelData);
        else
            planes.append(channels[i].channelData);
    }
    bitsPerComponent = indexed ? 8 : channels.first().depth;
    // For example, indexed data with alpha at width 100 gives 4 * 1 * 100 = 400 bytes.
    bytesPerRow = int64_t(planes.size()) * (bitsPerComponent / 8) * width;
    // Samples of other sizes cannot be interleaved: such a pattern has no pixels to hand on.
    if (planes.size() > 1 && bitsPerComponent != 8 && bitsPerComponent != 16 && bitsPerComponent != 32) return;
    const QByteArray pixels = planes.size() == 1 ? planes.first() : QVMultipleChannelsSerializer::serializeChannelsWithDepth(planes, bitsPerComponent);
    // Working files and hand-over names are fresh, never the file's identifier: identifiers repeat
    // and come from the file.
    pixelBlocks::deliver(tempDataBlock, pixelBlocks::kPatternDataFolder, pixels, tempName, channelsDataPath, [this] { return toDictionary(); });
}

QVariantMap QVPattern::toDictionary() const
{
    QVariantMap dictionary{{interchange::kName, name},
                           {interchange::kIdentifier, identifier},
                           {interchange::kHeight, uint(height)},
                           {interchange::kWidth, uint(width)},
                           {interchange::kContainsAlpha, containsAlphaChannel},
                           {interchange::kBitsPerComponent, bitsPerComponent},
                           {interchange::kBytesPerRow, qlonglong(bytesPerRow)},
                           {interchange::kForBrush, forBrush},
                           // Indexed pixels are delivered as RGB.
                           {interchange::kColorModel, uint(colorModel == kIndexedMode ? kRGBMode : colorModel)}};
    // A delivered file path takes precedence over a temporary name; with neither set, the
    // dictionary carries no reference to pixels.
    if (!channelsDataPath.isEmpty())
        dictionary.insert(interchange::kChannelsDataPath, channelsDataPath);
    else if (!tempName.isEmpty())
        dictionary.insert(interchange::kTempName, tempName);
    return dictionary;
}
