/*
 * Walks the resource blocks once, front to back, and keeps what the getters hand out. A getter
 * goes through parsed(), which starts the walk while the list of selected layers holds no value.
 * The walk reads signature, id and name, then leaves the length and the data to the handler chosen
 * by the id. The handlers share one stream, so a handler has to stop exactly at the next block, or
 * the following id is read from the wrong bytes.
 */
#include "engine/formats/QVImageResourcesSectionParser.h"

#include "engine/formats/TavBytes.h"

namespace {

// Resource names and data are padded to an even length.
uint32_t evenPadding(uint64_t length) { return uint32_t(length % 2); }

constexpr uint32_t kResolutionInfoLength = 16;

}  // namespace

QVImageResourcesSectionParser& QVImageResourcesSectionParser::parsed()
{
    if (!m_identifiersOfSelectedLayers) searchForIdentifiersOfSelectedLayers();
    return *this;
}

const QList<uint32_t>& QVImageResourcesSectionParser::identifiersOfSelectedLayers()
{
    parsed();
    return *m_identifiersOfSelectedLayers;
}

void QVImageResourcesSectionParser::searchForIdentifiersOfSelectedLayers()
{
    // Set before the walk, so that a section without resource 1069, or one that fails halfway,
    // still counts as parsed and is not read again.
    m_identifiersOfSelectedLayers.emplace();
    TavInputStream& stream = inputStream();
    stream.open();
    while (!stream.failed() && stream.hasBytesAvailable()) {
        bytes::readBytes(stream, 4);  // the signature, not tested
        const uint16_t identifier = bytes::readInt16(stream);
        skipResourceName();
        switch (identifier) {
        case kResolutionInfo: parseResolution(); break;
        case kColorProfile: parseColorProfileData(); break;
        case kAlphaIdentifiers: parseAlphaChannelIdentifiersLookingForZeroIdentifier(); break;
        case kLayerSelectionIdentifiers: parseIdentifiersOfSelectedLayers(); break;
        default: skipUnusedResourceData(); break;
        }
    }
    stream.close();
}

void QVImageResourcesSectionParser::skipResourceName()
{
    const uint8_t length = bytes::readInt8(inputStream());
    // The length byte counts towards the padding: an empty name skips 1 byte, two in total, and a
    // name of 3 skips just its 3, four in total.
    bytes::skipNumberOfBytes(inputStream(), length + evenPadding(1 + uint64_t(length)));
}

void QVImageResourcesSectionParser::skipUnusedResourceData()
{
    const uint32_t size = bytes::readInt32(inputStream());
    bytes::skipNumberOfBytes(inputStream(), uint64_t(size) + evenPadding(size));
}

void QVImageResourcesSectionParser::parseResolution()
{
    TavInputStream& stream = inputStream();
    const uint32_t size = bytes::readInt32(stream);
    const uint32_t horizontal = bytes::readInt32(stream);  // 16.16 fixed point
    bytes::readBytes(stream, kResolutionInfoLength - 4);   // units and the vertical resolution
    if (size > kResolutionInfoLength) bytes::skipNumberOfBytes(stream, size - kResolutionInfoLength);
    if (!stream.failed()) m_resolutionOfImage = int32_t(horizontal >> 16);
}

void QVImageResourcesSectionParser::parseColorProfileData()
{
    TavInputStream& stream = inputStream();
    const uint32_t size = bytes::readInt32(stream);
    const QByteArray profile = bytes::readDataWithLength(stream, size);
    bytes::skipNumberOfBytes(stream, evenPadding(size));
    if (!stream.failed()) m_colorProfileData = profile;
}

void QVImageResourcesSectionParser::parseAlphaChannelIdentifiersLookingForZeroIdentifier()
{
    TavInputStream& stream = inputStream();
    const uint32_t size = bytes::readInt32(stream);
    // Tested before the loop, which a damaged size could otherwise send through up to a billion
    // reads.
    if (size > stream.remaining()) {
        stream.fail();
        return;
    }
    for (uint32_t i = 0; i < size / 4; ++i)
        if (bytes::readInt32(stream) == 0) m_containsAlpha = true;
    // A size of 6 holds one identifier and leaves 2 bytes; a size of 7 leaves 3 and the pad byte.
    bytes::skipNumberOfBytes(stream, size % 4 + evenPadding(size));
}

void QVImageResourcesSectionParser::parseIdentifiersOfSelectedLayers()
{
    TavInputStream& stream = inputStream();
    bytes::readInt32(stream);  // the size, not used
    const uint16_t count = bytes::readInt16(stream);
    // Tested before the reserve; a refused count leaves the list empty.
    if (uint64_t(count) * 4 > stream.remaining()) {
        stream.fail();
        return;
    }
    QList<uint32_t> identifiers;
    identifiers.reserve(count);
    for (uint16_t i = 0; i < count; ++i) identifiers.append(bytes::readInt32(stream));
    *m_identifiersOfSelectedLayers = identifiers;
}
