/*
 * Holds a brush's size and pixel format and passes its pixels on: setChannels() derives the format
 * from the first channel and gives that channel's data to pixelBlocks::deliver(), along with a
 * callback that builds toDictionary().
 */
#include "engine/formats/QVBrush.h"

#include "engine/formats/TavInterchangeDictionaries.h"

namespace {
constexpr int kGreyColorMode = 1;
}  // namespace

void QVBrush::setChannels(const QList<QVImageChannel>& channels)
{
    if (channels.isEmpty()) return;
    bitsPerComponent = channels.first().depth;
    // The width must be set beforehand. One 16-bit channel 100 pixels wide gives 2 × 1 × 100 =
    // 200, and the fields are filled before deliver() so that the callback's dictionary has them.
    bytesPerRow = int64_t(bitsPerComponent / 8) * channels.size() * width;
    // Working files and hand-over names are fresh, never the file's identifier: identifiers repeat
    // and come from the file.
    pixelBlocks::deliver(tempDataBlock, pixelBlocks::kBrushDataFolder, channels.first().channelData, tempName, channelsDataPath,
                         [this] { return toDictionary(); });
}

QVariantMap QVBrush::toDictionary() const
{
    QVariantMap dictionary{{interchange::kHeight, uint(height)},
                           {interchange::kWidth, uint(width)},
                           {interchange::kContainsAlpha, false},
                           {interchange::kColorModel, kGreyColorMode},
                           {interchange::kBitsPerComponent, bitsPerComponent},
                           {interchange::kBytesPerRow, qlonglong(bytesPerRow)}};
    // A data path takes precedence over a temporary name.
    if (!channelsDataPath.isEmpty())
        dictionary.insert(interchange::kChannelsDataPath, channelsDataPath);
    else if (!tempName.isEmpty())
        dictionary.insert(interchange::kTempName, tempName);
    if (identifier) dictionary.insert(interchange::kIdentifier, *identifier);
    return dictionary;
}
