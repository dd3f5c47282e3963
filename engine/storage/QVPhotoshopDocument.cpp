/*
 * Turns a Photoshop document into nested dictionaries for the engine. toDictionaryWithLayerParsing
 * writes the document's own fields and has serializeLayersStartingAtIndex fold the flat record
 * list into a tree, in which a layer's dictionary carries its bounds, locks, text and mask. Pixels
 * are referred to by a data path or, failing that, by tempName together with the layout needed to
 * read them. Optional values that are absent get no key.
 */
#include "engine/storage/QVPhotoshopDocument.h"

namespace {

// The rectangle dictionary the engine's layer initialisers read.
QVariantMap rectangleDictionary(int32_t left, int32_t top, int64_t width, int64_t height)
{
    // The sizes come in 64 bits because two 32-bit edges can lie further apart than an int32_t
    // reaches; a double still holds that distance exactly.
    return {{QStringLiteral("X"), double(left)},
            {QStringLiteral("Y"), double(top)},
            {QStringLiteral("Width"), double(width)},
            {QStringLiteral("Height"), double(height)}};
}

// How a block delivered by name is laid out: the document's colour mode and channel count.
void addDeliveredLayout(QVariantMap& dictionary, const QString& tempName, uint32_t colorMode, uint16_t numberOfChannelsInImage,
                        bool isMask)
{
    dictionary.insert(QStringLiteral("tempName"), tempName);
    dictionary.insert(QStringLiteral("psdColorMode"), colorMode);
    dictionary.insert(QStringLiteral("psdNumberOfChannels"), numberOfChannelsInImage);
    dictionary.insert(QStringLiteral("isMask"), isMask);
}

}  // namespace

bool qvrectangle::isStorable(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    // Equal edges pass, so an empty rectangle is storable, as is one with a side of exactly
    // kMaxSide; reversed edges are refused.
    if (bottom < top || right < left) return false;
    return side(left, right) <= QVPhotoshopDocument::kMaxSide && side(top, bottom) <= QVPhotoshopDocument::kMaxSide;
}

QVariantMap QVCoordinates::toDictionary() const
{
    return {{QStringLiteral("top"), top}, {QStringLiteral("left"), left}, {QStringLiteral("bottom"), bottom}, {QStringLiteral("right"), right}};
}

QVariantMap QVTransformation::toDictionary() const
{
    return {{QStringLiteral("xx"), xx}, {QStringLiteral("xy"), xy}, {QStringLiteral("yx"), yx},
            {QStringLiteral("yy"), yy}, {QStringLiteral("tx"), tx}, {QStringLiteral("ty"), ty}};
}

QVariantMap QVLayerMask::toDictionary() const
{
    QVariantMap dictionary{{QStringLiteral("bounds"), rectangleDictionary(left, top, width(), height())},
                           {QStringLiteral("enabled"), isEnabled()},
                           {QStringLiteral("defaultColor"), defaultColor}};
    // A path wins over tempName; with neither, the mask has only its bounds, state and default
    // colour.
    if (!dataPath.isEmpty()) {
        dictionary.insert(QStringLiteral("dataPath"), dataPath);
    } else if (!tempName.isEmpty()) {
        addDeliveredLayout(dictionary, tempName, colorMode, numberOfChannelsInImage, true);
        // The mask is a single plane, while psdNumberOfChannels keeps the count of the whole
        // document.
        dictionary.insert(QStringLiteral("numberOfChannels"), 1);
        dictionary.insert(QStringLiteral("depth"), depth);
    }
    return dictionary;
}

qsizetype QVLayer::numberOfChannels() const
{
    // Mask channels have ids below kTransparency and are left out: ids -1, 0, 1, 2, -2 count as 4.
    return std::count_if(channels.cbegin(), channels.cend(), [](const QVLayerChannel& c) { return c.channelId >= QVLayerChannel::kTransparency; });
}

bool QVLayer::containsAlpha() const
{
    return std::any_of(channels.cbegin(), channels.cend(), [](const QVLayerChannel& c) { return c.channelId == QVLayerChannel::kTransparency; });
}

// Reads the map from key to number, the reverse of QVLayerBuilder::blendModeKeyForNumber. A key
// the map lacks and a value that is no number both give nullopt; without ok the latter would pass
// for mode 0.
std::optional<int> QVLayer::blendingModeWithMap(const QVariantMap& blendingModeMap) const
{
    const auto found = blendingModeMap.constFind(blendModeKey);
    if (found == blendingModeMap.cend()) return std::nullopt;
    bool ok = false;
    const int mode = found->toInt(&ok);
    return ok ? std::optional<int>(mode) : std::nullopt;
}

void QVLayer::moveAlphaChannelToTheEndOfChannelsArray(QList<QVLayerChannel>& channels)
{
    const auto alpha = std::find_if(channels.begin(), channels.end(), [](const QVLayerChannel& c) { return c.channelId == QVLayerChannel::kTransparency; });
    if (alpha == channels.end()) return;
    // Moves alpha last and keeps the order of the others: -1, 0, 1, 2 becomes 0, 1, 2, -1. The
    // return above is needed because alpha + 1 would step past the end when there is no alpha.
    std::rotate(alpha, alpha + 1, channels.end());
}

QVariantMap QVLayer::toDictionaryWithBlendingModeMap(const QVariantMap& blendingModeMap) const
{
    QVariantMap dictionary{{QStringLiteral("visible"), isVisible()},
                           {QStringLiteral("opacity"), opacity},
                           {QStringLiteral("bounds"), rectangleDictionary(left, top, width(), height())},
                           {QStringLiteral("type"), type},
                           {QStringLiteral("containsAlpha"), containsAlpha()},
                           {QStringLiteral("clippingMask"), clipping},
                           {QStringLiteral("lockTransparency"), isTransparencyLocked()},
                           {QStringLiteral("lockPixels"), isPixelDataLocked()},
                           {QStringLiteral("lockPosition"), isPositionLocked()},
                           {QStringLiteral("lockNesting"), isNestingLocked()},
                           {QStringLiteral("lockAll"), areAllSettingsLocked()},
                           {QStringLiteral("active"), selected},
                           {QStringLiteral("numberOfChannels"), qulonglong(numberOfChannels())},
                           {QStringLiteral("depth"), depth}};
    // A mode the map cannot translate leaves the key out, so a reader can tell it from mode 0.
    if (const std::optional<int> blending = blendingModeWithMap(blendingModeMap)) dictionary.insert(QStringLiteral("blending"), *blending);
    if (!colorProfileData.isEmpty()) dictionary.insert(QStringLiteral("colorProfileData"), colorProfileData);
    // Tests for null, not empty: a layer whose name is an empty string still gets the key.
    if (!name.isNull()) dictionary.insert(QStringLiteral("name"), name);
    if (mask) dictionary.insert(QStringLiteral("mask"), mask->toDictionary());
    if (!layerDataPath.isEmpty()) dictionary.insert(QStringLiteral("layerDataPath"), layerDataPath);
    else if (!tempName.isEmpty()) addDeliveredLayout(dictionary, tempName, colorMode, numberOfChannelsInImage, false);
    setTextSettingsToResultDictionary(dictionary);
    return dictionary;
}

void QVLayer::setTextSettingsToResultDictionary(QVariantMap& dictionary) const
{
    // The four parts are independent of each other; a layer without text adds none of these keys.
    if (textAttributes) dictionary.insert(QStringLiteral("textAttributes"), *textAttributes);
    if (textWarp) dictionary.insert(QStringLiteral("textWarp"), *textWarp);
    if (textCoorinates) dictionary.insert(QStringLiteral("textCoordinates"), textCoorinates->toDictionary());
    if (textTransformation) dictionary.insert(QStringLiteral("textTransformation"), textTransformation->toDictionary());
}

QVariantMap QVPhotoshopDocument::toDictionaryWithLayerParsing(bool includeLayers, const QVariantMap& blendingModeMap) const
{
    QVariantMap dictionary{{QStringLiteral("height"), height},
                           {QStringLiteral("width"), width},
                           {QStringLiteral("depth"), depth},
                           {QStringLiteral("numberOfChannels"), numberOfChannelsInImage},
                           {QStringLiteral("colorMode"), colorMode},
                           {QStringLiteral("containsAlpha"), containsAlpha},
                           {QStringLiteral("resolution"), resolution}};
    // The key differs from the one a layer uses for its own profile, "colorProfileData".
    if (!colorProfileData.isEmpty()) dictionary.insert(QStringLiteral("colorProfile"), colorProfileData);
    if (includeLayers) {
        // Serializing begins at the last record, the topmost one. With no layers the index is -1
        // and "layers" becomes an empty list.
        qsizetype index = layers.size() - 1;
        dictionary.insert(QStringLiteral("layers"), serializeLayersStartingAtIndex(index, blendingModeMap));
    }
    if (!completeImageDataPath.isEmpty()) dictionary.insert(QStringLiteral("completeImageDataPath"), completeImageDataPath);
    else if (!tempName.isEmpty()) addDeliveredLayout(dictionary, tempName, colorMode, numberOfChannelsInImage, false);
    return dictionary;
}

// Walks from the top layer down, sharing one index between all levels of the recursion. For
// records 0 background, 1 folder end, 2 layer, 3 folder, the outer call takes 3 and recurses; the
// inner call takes 2 and 1, then stops with the index at 0, where the outer call goes on. The
// result is the folder, holding the layer and the end, followed by the background.
QVariantList QVPhotoshopDocument::serializeLayersStartingAtIndex(qsizetype& index, const QVariantMap& blendingModeMap, bool insideGroup) const
{
    QVariantList result;
    while (index >= 0) {
        const QVLayer& layer = layers.at(index).layer;
        // Stepped before the recursion, which has to start at the record below the folder;
        // otherwise it would meet the same folder again without end.
        --index;
        if (layer.type == QVLayer::kFolderEnd && !insideGroup) continue;  // it closes nothing: the layers below it stay
        QVariantMap dictionary = layer.toDictionaryWithBlendingModeMap(blendingModeMap);
        if (layer.type == QVLayer::kOpenFolder || layer.type == QVLayer::kClosedFolder)
            dictionary.insert(QStringLiteral("layers"), serializeLayersStartingAtIndex(index, blendingModeMap, true));
        result.append(dictionary);
        // The end is appended before leaving, so it comes last in its folder's list. A folder
        // without an end takes in all the records that remain below it.
        if (layer.type == QVLayer::kFolderEnd) break;
    }
    return result;
}
