/*
 * Fills the parser's members in one forward pass that starts in the constructor. The mask, ranges
 * and name have fixed places, and each step must consume exactly its own bytes because the next
 * one begins where it stops. The tagged blocks after them come in any order and are dispatched by
 * key through a table of readers. Values are mostly stored only after the stream is checked for
 * failure, so damage leaves earlier results in place.
 */
#include "engine/formats/QVLayerRecordDataParaser.h"

#include "engine/formats/QVAdobeDescriptionParser.h"
#include "engine/formats/QVEngineDataParser.h"
#include "engine/formats/TavBytes.h"

namespace {

// Four coordinates of 4 bytes, the default colour, the flags and 2 bytes of padding: 16 + 1 + 1 +
// 2.
constexpr uint32_t kMaskDataSizeWithPadding = 20;
constexpr uint32_t kMaskPadding = 2;
// The real flags, the real user mask background and the real enclosing rectangle.
constexpr uint32_t kRealMaskFields = 18;
// Together with the zero length byte this makes 4.
constexpr uint32_t kEmptyNamePadding = 3;
const QString kEngineData = QStringLiteral("EngineData");

// Some writers end a name with NULs that are no part of it. Both forms of the name drop them, so
// that a name reads back the same after the writer stored it in both.
QString withoutTrailingNuls(QString name)
{
    // Only the end is trimmed: a name of five letters and two NULs goes from 7 to 5, while a NUL
    // between letters stays.
    qsizetype length = name.size();
    while (length > 0 && name.at(length - 1).isNull()) --length;
    name.truncate(length);
    return name;
}

}  // namespace

// The table must be complete before parseData() runs, since a key without a reader is skipped.
// When a key occurs twice in a record, the later block overwrites the values of the earlier one.
QVLayerRecordDataParaser::QVLayerRecordDataParaser(TavInputStream& stream) : QVGenericParser(stream)
{
    m_parsingBlocks.insert(QStringLiteral("TySh"), [this](TavInputStream& block, uint32_t) { parseTypeToolInfoWithBlockLength(block); });
    m_parsingBlocks.insert(QStringLiteral("lyid"), [this](TavInputStream& block, uint32_t) { m_layerIdentifier = bytes::readInt32(block); });
    m_parsingBlocks.insert(QStringLiteral("lspf"),
                           [this](TavInputStream& block, uint32_t) { m_protectionSettings = bytes::readSignedInt32(block); });
    m_parsingBlocks.insert(QStringLiteral("luni"), [this](TavInputStream& block, uint32_t) { parseUnicodeNameWithLength(block); });
    // Both keys share one reader, so either block can set the layer type and the group's blend
    // key.
    const BlockReader sectionDivider = [this](TavInputStream& block, uint32_t length) { parseSectionDeviderWithSectionLength(block, length); };
    m_parsingBlocks.insert(QStringLiteral("lsct"), sectionDivider);
    m_parsingBlocks.insert(QStringLiteral("lsdk"), sectionDivider);
    parseData();
}

void QVLayerRecordDataParaser::parseData()
{
    parseLayerMask();
    skipLayerBlendingRanges();
    readPaddedLayerName();
    readAdditionalLayerInformation();
    // Reached even when a step returned early, as each step reports trouble only through the
    // stream or m_damaged.
    inputStream().close();
}

void QVLayerRecordDataParaser::parseLayerMask()
{
    TavInputStream& stream = inputStream();
    const uint32_t size = bytes::readInt32(stream);
    // A zero size means the layer has no mask, and m_layerMask stays unset.
    if (size == 0 || stream.failed()) return;
    QVLayerMask mask;
    mask.top = bytes::readSignedInt32(stream);
    mask.left = bytes::readSignedInt32(stream);
    mask.bottom = bytes::readSignedInt32(stream);
    mask.right = bytes::readSignedInt32(stream);
    mask.defaultColor = bytes::readInt8(stream);
    mask.flags = bytes::readInt8(stream);
    // 18 bytes have been read so far. A size of 20 leaves 2 bytes of padding; the longer 36-byte
    // form leaves the 18 bytes of real mask fields, which are not kept.
    bytes::skipNumberOfBytes(stream, size == kMaskDataSizeWithPadding ? kMaskPadding : kRealMaskFields);
    // Tested after the skip, so a mask cut off anywhere is dropped whole.
    if (!stream.failed()) m_layerMask = mask;
}

void QVLayerRecordDataParaser::skipLayerBlendingRanges()
{
    // The length is read first, as the argument, and then that many bytes are passed over.
    bytes::skipNumberOfBytes(inputStream(), bytes::readInt32(inputStream()));
}

void QVLayerRecordDataParaser::readPaddedLayerName()
{
    TavInputStream& stream = inputStream();
    if (stream.failed()) return;
    const uint64_t start = stream.position();
    const std::optional<QString> name = bytes::readPascalString(stream);
    // Taken from the bytes consumed, less the length byte, and not from the decoded text, because
    // the padding depends on the stored size.
    const uint32_t length = uint32_t(stream.position() - start - 1);
    if (length == 0) {
        bytes::skipNumberOfBytes(stream, kEmptyNamePadding);
        return;
    }
    if (name && !stream.failed()) m_layerName = withoutTrailingNuls(*name);
    // Done even when the name could not be decoded, to reach the first block. A 5-byte name takes
    // 6 bytes with its length byte and gets 2 more; a 3-byte name gets none.
    bytes::skipNumberOfBytes(stream, calculatePaddingForLayerNameWithGivenLength(length));
}

void QVLayerRecordDataParaser::readAdditionalLayerInformation()
{
    TavInputStream& stream = inputStream();
    // Fewer bytes than a block's header are padding.
    while (!stream.failed() && stream.remaining() >= kTaggedBlockHeaderLength) {
        const BlockSignature signature = readTaggedBlockSignature(stream);
        // Padding ends the blocks normally. A damaged signature also ends them, but sets the flag;
        // what was read before it is kept.
        if (signature == BlockSignature::Padding) return;
        if (signature == BlockSignature::Damaged) {
            m_damaged = true;
            return;
        }
        const QString key = bytes::readASCIIStringWithLength(stream, 4);
        const uint32_t length = bytes::readInt32(stream);
        const auto reader = m_parsingBlocks.constFind(key);
        // An unknown key is passed over by its stored length, so new kinds of block do no harm to
        // the known ones.
        if (reader == m_parsingBlocks.cend()) {
            bytes::skipNumberOfBytes(stream, length);
            continue;
        }
        // Each block is read from its own bytes, so that a damaged block cannot move the reading
        // of the blocks after it.
        const QByteArray data = bytes::readDataWithLength(stream, length);
        // A block cut short never reaches its reader.
        if (stream.failed()) return;
        TavInputStream block(data);
        block.open();
        (*reader)(block, length);
    }
}

// The blocks follow the Pascal name, so a readable Unicode name replaces it; an unreadable one
// leaves the Pascal name standing.
void QVLayerRecordDataParaser::parseUnicodeNameWithLength(TavInputStream& block)
{
    const std::optional<QString> name = bytes::readUnicodeString(block);
    if (!name || block.failed()) return;
    m_layerName = withoutTrailingNuls(*name);
}

void QVLayerRecordDataParaser::parseSectionDeviderWithSectionLength(TavInputStream& block, uint32_t length)
{
    const uint32_t type = bytes::readInt32(block);
    if (block.failed()) return;
    // Stored before the rest is read, so the type survives when the blend key is missing or cut
    // off.
    m_layerType = type;
    // A block of 4 bytes holds the type alone; the signature and key need 8 more.
    if (length <= 4) return;
    bytes::readBytes(block, 4);  // the signature, not tested
    const QString key = bytes::readASCIIStringWithLength(block, 4);
    if (!block.failed()) m_groupBlendModeKey = key;
}

QVTransformation QVLayerRecordDataParaser::readTransformation(TavInputStream& block)
{
    QVTransformation transformation;
    // The order of this list is the order in the file. Failure is left for the caller to test.
    for (double* value : {&transformation.xx, &transformation.xy, &transformation.yx, &transformation.yy, &transformation.tx, &transformation.ty})
        *value = bytes::readDouble(block);
    return transformation;
}

QVCoordinates QVLayerRecordDataParaser::readCoordinates(TavInputStream& block)
{
    QVCoordinates coordinates;
    // Left comes first here, unlike the layer mask, which starts with top.
    for (float* value : {&coordinates.left, &coordinates.top, &coordinates.right, &coordinates.bottom}) *value = bytes::readFloat(block);
    return coordinates;
}

// Stores its results in stages, so a block that breaks off late still yields its earlier parts.
void QVLayerRecordDataParaser::parseTypeToolInfoWithBlockLength(TavInputStream& block)
{
    bytes::readInt16(block);  // version
    const QVTransformation transformation = readTransformation(block);
    bytes::readInt16(block);  // text version
    bytes::readInt32(block);  // descriptor version
    if (block.failed()) return;
    m_textTransformation = transformation;
    QVAdobeDescriptionParser descriptions(block);
    const std::optional<QVariantMap> text = descriptions.parseDescriptor();
    // Without a whole text descriptor the place where the warp begins is unknown, so reading stops
    // with only the transformation kept.
    if (!text || block.failed()) return;
    m_textAttributes = replaceEngineDataWithReadableVersionInTextDescriptor(*text);
    bytes::readInt16(block);  // warp version
    bytes::readInt32(block);  // descriptor version
    const std::optional<QVariantMap> warp = descriptions.parseDescriptor();
    // A missing warp does not end the reading: the coordinates are still tried, and kept if the
    // stream has not failed.
    if (warp && !block.failed()) m_textWarp = *warp;
    const QVCoordinates coordinates = readCoordinates(block);
    if (!block.failed()) m_textCoorinates = coordinates;
}

QVariantMap QVLayerRecordDataParaser::replaceEngineDataWithReadableVersionInTextDescriptor(const QVariantMap& descriptor)
{
    if (!descriptor.contains(kEngineData)) return descriptor;
    QVariantMap readable = descriptor;
    // Removed up front, so that data which cannot be decoded or parsed leaves the key absent
    // instead of keeping its Base64 text.
    readable.remove(kEngineData);
    // The abort option makes an invalid character fail the decoding; by default Qt would skip it
    // and return altered bytes.
    const auto decoded = QByteArray::fromBase64Encoding(descriptor.value(kEngineData).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return readable;
    QVEngineDataParser engineData(*decoded);
    if (const std::optional<QVariantMap>& attributes = engineData.textAttributes()) readable.insert(kEngineData, *attributes);
    return readable;
}
