/*
 * Writes the extra data that ends a layer record, built from small writers that each know their
 * length and their bytes. QVLayerExtraFieldWriter::createWithLayer picks the writers and fixes
 * their order, and its constructor adds up their lengths. Mask, blending ranges and name come
 * first and have no key, so a reader finds them by position; the blocks after them carry a key and
 * a length. For every writer the announced length and the bytes written have to agree, or whatever
 * follows is read from the wrong place.
 */
#include "engine/formats/QVLayerExtraDataWriters.h"

#include "engine/formats/TavBytes.h"

namespace {

// "8BIM", the key and the length of the data that follows.
void writeTaggedBlockHeader(TavOutputStream& stream, const QString& key, uint32_t dataLength)
{
    // Signature, key and length make 12 bytes, the number that callers subtract from blockLength()
    // to get the length of the data.
    bytes::writeASCIIEncodedString(stream, QStringLiteral("8BIM"));
    bytes::writeASCIIEncodedString(stream, key);
    bytes::writeUInt32Value(stream, dataLength);
}

// The 20 bytes are four 4-byte edges, the colour, the flags and 2 bytes of filler. The length
// field itself is not counted.
constexpr uint32_t kMaskDataLength = 20;
// Six ranges of two 16-bit values, 6 * 4 = 24; a change to the number of ranges has to change this
// too.
constexpr uint32_t kBlendingRangesLength = 24;
constexpr int kBlendingRanges = 6;

}  // namespace

std::shared_ptr<QVLayerMaskWriter> QVLayerMaskWriter::createWithMask(const std::optional<QVLayerMask>& mask)
{
    return std::shared_ptr<QVLayerMaskWriter>(new QVLayerMaskWriter(mask));
}

void QVLayerMaskWriter::writeBlockToStream(TavOutputStream& stream)
{
    if (!m_mask) {
        // A layer without a mask still writes the zero length, because the blending ranges are
        // found by what precedes them.
        bytes::writeUInt32Value(stream, 0);
        return;
    }
    bytes::writeUInt32Value(stream, kMaskDataLength);
    bytes::writeSignedInt32Value(stream, m_mask->top);
    bytes::writeSignedInt32Value(stream, m_mask->left);
    bytes::writeSignedInt32Value(stream, m_mask->bottom);
    bytes::writeSignedInt32Value(stream, m_mask->right);
    bytes::writeUInt8Value(stream, m_mask->defaultColor);
    bytes::writeUInt8Value(stream, m_mask->flags);
    bytes::writeUInt16Value(stream, 0);
}

std::shared_ptr<QVLayerBlendingRangesWriter> QVLayerBlendingRangesWriter::create()
{
    return std::make_shared<QVLayerBlendingRangesWriter>();
}

void QVLayerBlendingRangesWriter::writeBlockToStream(TavOutputStream& stream)
{
    bytes::writeUInt32Value(stream, kBlendingRangesLength);
    for (int range = 0; range < kBlendingRanges; ++range) {
        bytes::writeUInt16Value(stream, 0x0000);
        bytes::writeUInt16Value(stream, 0xFFFF);
    }
}

std::shared_ptr<QVLayerNameWriter> QVLayerNameWriter::createWithName(const QString& name)
{
    return std::shared_ptr<QVLayerNameWriter>(new QVLayerNameWriter(name));
}

QVLayerNameWriter::QVLayerNameWriter(const QString& name)
{
    m_safeName.reserve(name.size());
    // Works on UTF-16 units, so a character outside the basic plane becomes two question marks.
    // What is left is ASCII, so the Latin-1 data has one byte per unit and can be cut at any byte.
    for (const QChar c : name) m_safeName.append(c.unicode() < 0x80 ? c : QLatin1Char('?'));
    m_nameData = m_safeName.toLatin1().left(kMaxNameBytes);
}

uint64_t QVLayerNameWriter::numberOfPaddingBytes() const
{
    // The length byte is part of the padded size: 5 name bytes make 6 and get 2 zeros, 7 make 8
    // and get none.
    const uint64_t remainder = (uint64_t(m_nameData.size()) + 1) % 4;
    return remainder == 0 ? 0 : 4 - remainder;
}

uint64_t QVLayerNameWriter::blockLength() const
{
    if (m_nameData.isEmpty()) return 4;
    return 1 + uint64_t(m_nameData.size()) + numberOfPaddingBytes();
}

void QVLayerNameWriter::writeBlockToStream(TavOutputStream& stream)
{
    if (m_nameData.isEmpty()) {
        // Four zero bytes are a length byte of 0 and its three pad bytes, the same layout as for
        // other names.
        bytes::writeUInt32Value(stream, 0);
        return;
    }
    // The length has one byte, so kMaxNameBytes must not exceed 255.
    bytes::writeUInt8Value(stream, uint32_t(m_nameData.size()));
    stream.write(m_nameData);
    bytes::writeRepeatedValueCount(stream, 0, numberOfPaddingBytes());
}

std::shared_ptr<QVLayerSectionDeviderWriter> QVLayerSectionDeviderWriter::createWithLayerTypeAndBlendModeKey(uint32_t type,
                                                                                                            const QString& blendModeKey)
{
    return std::shared_ptr<QVLayerSectionDeviderWriter>(new QVLayerSectionDeviderWriter(type, blendModeKey));
}

void QVLayerSectionDeviderWriter::writeBlockToStream(TavOutputStream& stream)
{
    // The data is 4 bytes for the type alone and 16 for a group, so blockLength() has to give 16
    // or 28.
    writeTaggedBlockHeader(stream, QStringLiteral("lsct"), uint32_t(blockLength() - 12));
    bytes::writeUInt32Value(stream, m_type);
    if (!isGroup()) return;
    bytes::writeASCIIEncodedString(stream, QStringLiteral("8BIM"));
    // Keys are four characters, trailing blanks included.
    bytes::writeASCIIEncodedString(stream, m_blendModeKey.leftJustified(4, QLatin1Char(' '), true));
    bytes::writeUInt32Value(stream, 0);  // sub type: normal
}

std::shared_ptr<QVLayerProtectionsSettingsWriter> QVLayerProtectionsSettingsWriter::createWithProtectionSettings(uint32_t settings)
{
    return std::shared_ptr<QVLayerProtectionsSettingsWriter>(new QVLayerProtectionsSettingsWriter(settings));
}

void QVLayerProtectionsSettingsWriter::writeBlockToStream(TavOutputStream& stream)
{
    writeTaggedBlockHeader(stream, QStringLiteral("lspf"), 4);
    bytes::writeUInt32Value(stream, m_settings);
}

std::shared_ptr<QVLayerIdentifierWriter> QVLayerIdentifierWriter::createWithIdentifier(uint32_t identifier)
{
    return std::shared_ptr<QVLayerIdentifierWriter>(new QVLayerIdentifierWriter(identifier));
}

void QVLayerIdentifierWriter::writeBlockToStream(TavOutputStream& stream)
{
    writeTaggedBlockHeader(stream, QStringLiteral("lyid"), 4);
    bytes::writeUInt32Value(stream, m_identifier);
}

std::shared_ptr<QVLayerUnicodeNameWriter> QVLayerUnicodeNameWriter::createWithName(const QString& name)
{
    return std::shared_ptr<QVLayerUnicodeNameWriter>(new QVLayerUnicodeNameWriter(name));
}

void QVLayerUnicodeNameWriter::writeBlockToStream(TavOutputStream& stream)
{
    writeTaggedBlockHeader(stream, QStringLiteral("luni"), uint32_t(blockLength() - 12));
    // Counts UTF-16 units, not characters, and matches the loop below, which writes one 16-bit
    // value per unit.
    bytes::writeUInt32Value(stream, uint32_t(m_name.size()));
    for (const QChar unit : m_name) bytes::writeUInt16Value(stream, unit.unicode());
}

std::shared_ptr<QVLayerExtraFieldWriter> QVLayerExtraFieldWriter::createWithLayer(const QVLayer& layer)
{
    // These three are present for every layer, even without a mask or a name, because they are
    // found by position. The keyed blocks added below can be left out without harm to their
    // neighbours.
    List writers{QVLayerMaskWriter::createWithMask(layer.mask), QVLayerBlendingRangesWriter::create(),
                 QVLayerNameWriter::createWithName(layer.name)};
    if (layer.type != QVLayer::kLayer) writers.append(QVLayerSectionDeviderWriter::createWithLayerTypeAndBlendModeKey(layer.type, layer.blendModeKey));
    writers.append(QVLayerProtectionsSettingsWriter::createWithProtectionSettings(layer.protectionFlags));
    writers.append(QVLayerIdentifierWriter::createWithIdentifier(layer.identifier));
    // Carries the full name, including the characters that the ASCII name replaces or cuts off.
    if (!layer.name.isEmpty()) writers.append(QVLayerUnicodeNameWriter::createWithName(layer.name));
    return std::shared_ptr<QVLayerExtraFieldWriter>(new QVLayerExtraFieldWriter(std::move(writers)));
}

// The length is computed once from the member, as the parameter has been moved from. So m_writers
// has to be declared before m_blockLength, and the writers must not change their length
// afterwards.
QVLayerExtraFieldWriter::QVLayerExtraFieldWriter(List writers)
    : m_writers(std::move(writers)), m_blockLength(blockLengthOfWriters(m_writers))
{
}

void QVLayerExtraFieldWriter::writeBlockToStream(TavOutputStream& stream)
{
    writeBlocksUsingWritersToStream(m_writers, stream);
}
