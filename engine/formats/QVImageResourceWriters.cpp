/*
 * Serialises image resources as blocks: signature and id, an empty name, a 32-bit data length, the
 * data and a zero byte when that length is odd. The base writer fixes this order and takes the
 * payload from writeDataToStream(), whose output has to match dataLength() because the length goes
 * out first. The selections writer replaces the block routine with its own steps but reuses the
 * signature and id. Nothing here checks the stream for failure.
 */
#include "engine/formats/QVImageResourceWriters.h"

#include "engine/formats/TavBytes.h"

namespace {

constexpr uint32_t kPixelsPerInch = 1;
constexpr uint32_t kInches = 1;

}  // namespace

void QVImageResourceWriter::writeSignatureAndIdToStream(TavOutputStream& stream) const
{
    bytes::writeASCIIEncodedString(stream, QStringLiteral("8BIM"));
    bytes::writeUInt16Value(stream, resourceId());
}

void QVImageResourceWriter::writeDataPaddingToStream(TavOutputStream& stream) const
{
    // The length field leaves this byte out: 5 bytes of data are stored with length 5 and followed
    // by one zero.
    if (dataLength() % 2) bytes::writeUInt8Value(stream, 0);
}

void QVImageResourceWriter::writeBlockToStream(TavOutputStream& stream)
{
    writeSignatureAndIdToStream(stream);
    bytes::writeUInt16Value(stream, 0);  // an empty name
    bytes::writeUInt32Value(stream, dataLength());
    writeDataToStream(stream);
    writeDataPaddingToStream(stream);
}

uint64_t QVImageResourceWriter::blockLength() const
{
    // The 12 are signature 4, id 2, name 2 and length 4, so 5 data bytes give 12 + 5 + 1 = 18.
    // Widening to 64 bits first keeps a length near the 32-bit limit from wrapping.
    return 12 + uint64_t(dataLength()) + dataLength() % 2;
}

std::shared_ptr<QVResolutionInformationWriter> QVResolutionInformationWriter::createWithResolution(int32_t resolution)
{
    return std::shared_ptr<QVResolutionInformationWriter>(new QVResolutionInformationWriter(resolution));
}

void QVResolutionInformationWriter::writeDataToStream(TavOutputStream& stream)
{
    // 16.16 fixed point, the same for both directions.
    const uint32_t fixed = uint32_t(m_resolution) << 16;
    // Each pass writes 8 bytes, 16 in all; a resolution of 72 is stored as 0x00480000.
    for (int direction = 0; direction < 2; ++direction) {
        bytes::writeUInt32Value(stream, fixed);
        bytes::writeUInt16Value(stream, kPixelsPerInch);
        bytes::writeUInt16Value(stream, kInches);
    }
}

std::shared_ptr<QVLayerStateInformationWriter> QVLayerStateInformationWriter::create()
{
    return std::make_shared<QVLayerStateInformationWriter>();
}

void QVLayerStateInformationWriter::writeDataToStream(TavOutputStream& stream)
{
    bytes::writeUInt16Value(stream, 0);  // the target layer
}

std::shared_ptr<QVSelectionsWriter> QVSelectionsWriter::createWithLayers(const QList<QVRLEOptimizedLayer>& layers)
{
    QList<uint32_t> selections;
    for (const QVRLEOptimizedLayer& record : layers) {
        // Identifiers keep the order of the layers; with none selected, the data is just a zero
        // count.
        if (record.layer.selected) selections.append(record.layer.identifier);
    }
    return std::shared_ptr<QVSelectionsWriter>(new QVSelectionsWriter(std::move(selections)));
}

uint32_t QVSelectionsWriter::dataLength() const
{
    // Always even, so this block needs no padding step: three selected layers give 2 + 4 × 3 = 14.
    return 2 + 4 * uint32_t(m_selections.size());
}

void QVSelectionsWriter::writeBlockToStream(TavOutputStream& stream)
{
    writeSignatureAndIdToStream(stream);
    skipWritingNameInOutputStream(stream);
    writeLengthOfIdentifiersDataToStream(stream);
    writeDataToStream(stream);
}

void QVSelectionsWriter::skipWritingNameInOutputStream(TavOutputStream& stream) const
{
    // A zero length byte and the byte that pads the name to an even size.
    bytes::writeUInt16Value(stream, 0);
}

void QVSelectionsWriter::writeLengthOfIdentifiersDataToStream(TavOutputStream& stream) const
{
    bytes::writeUInt32Value(stream, dataLength());
}

void QVSelectionsWriter::writeCountOfIdentifiersToStream(TavOutputStream& stream) const
{
    bytes::writeUInt16Value(stream, uint32_t(m_selections.size()));
}

void QVSelectionsWriter::writeIdentifiersToStream(TavOutputStream& stream) const
{
    for (const uint32_t identifier : m_selections) bytes::writeUInt32Value(stream, identifier);
}

void QVSelectionsWriter::writeDataToStream(TavOutputStream& stream)
{
    writeCountOfIdentifiersToStream(stream);
    writeIdentifiersToStream(stream);
}

std::shared_ptr<QVColorProfileWriter> QVColorProfileWriter::createWithColorProfile(const QByteArray& colorProfile)
{
    return std::shared_ptr<QVColorProfileWriter>(new QVColorProfileWriter(colorProfile));
}
