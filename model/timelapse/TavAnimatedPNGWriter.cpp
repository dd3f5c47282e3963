/*
 * Builds an animated PNG out of still ones: Qt encodes each image in memory, the result is taken
 * apart into chunks, and its image data is written again among the animation's own chunks. The
 * first image also brings the signature, the header and the animation control, and its header is
 * what later images are compared with. One sequence number runs through the frame control and
 * frame data chunks. Failures are kept until finalize, which either cancels the file or ends and
 * commits it.
 */
#include "model/timelapse/TavAnimatedPNGWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

namespace {
const QByteArray kPNGSignature("\x89PNG\r\n\x1a\n", 8);
// Four bytes each for the length, the type and the CRC; the length field counts the data alone.
constexpr qsizetype kPNGChunkOverhead = 12;

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The PNG of the image and its chunks: the header's data and the image data of all IDAT chunks.
struct EncodedPNG {
    QByteArray header;
    QByteArray imageData;
};

std::optional<EncodedPNG> encode(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // One pixel format for all images, so that their headers can be compared as a whole in
    // addImage.
    if (!writer.write(image.convertToFormat(QImage::Format_RGBA8888))) return std::nullopt;
    if (!png.startsWith(kPNGSignature)) return std::nullopt;
    EncodedPNG encoded;
    // The header chunk starts at 8 and has 13 bytes of data, so the next chunk starts at 8 + 12 +
    // 13 = 33.
    for (qsizetype at = kPNGSignature.size(); at + kPNGChunkOverhead <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // Checked before the data is cut out, as mid() would shorten it without a word.
        if (qsizetype(length) > png.size() - at - kPNGChunkOverhead) return std::nullopt;
        const QByteArray type = png.mid(at + 4, 4);
        const QByteArray data = png.mid(at + 8, length);
        // The IDAT chunks are pieces of one compressed stream, so joined in order they can go out
        // as a single chunk.
        if (type == "IHDR") encoded.header = data;
        else if (type == "IDAT") encoded.imageData += data;
        at += kPNGChunkOverhead + length;
    }
    if (encoded.header.size() != 13 || encoded.imageData.isEmpty()) return std::nullopt;
    return encoded;
}
}  // namespace

std::unique_ptr<TavAnimatedPNGWriter> TavAnimatedPNGWriter::createWithPathImageCountFramesPerSecond(const QString& path, int imageCount,
                                                                                                     int framesPerSecond)
{
    return std::unique_ptr<TavAnimatedPNGWriter>(new TavAnimatedPNGWriter(path, imageCount, framesPerSecond));
}

TavAnimatedPNGWriter::TavAnimatedPNGWriter(const QString& path, int imageCount, int framesPerSecond)
    : m_file(path), m_imageCount(imageCount), m_framesPerSecond(framesPerSecond)
{
    if (imageCount < 1 || framesPerSecond < 1) m_failure = writeError(QStringLiteral("An animation needs images and a frame rate"));
    else if (!m_file.open(QIODevice::WriteOnly)) m_failure = writeError(m_file.errorString());
}

// The type has to be four characters long. The CRC covers the type and the data but not the
// length, which is why the two are joined first.
void TavAnimatedPNGWriter::writeChunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    m_file.write(bigEndian32(quint32(data.size())));
    m_file.write(typed);
    m_file.write(bigEndian32(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())))));
}

void TavAnimatedPNGWriter::addImage(const QImage& image)
{
    if (m_failure) return;
    if (m_imagesAdded >= m_imageCount) {
        m_failure = writeError(QStringLiteral("More images than the animation holds"));
        return;
    }
    const auto encoded = encode(image);
    if (!encoded) {
        m_failure = writeError(QStringLiteral("Cannot encode an animation image"));
        return;
    }
    if (m_imagesAdded == 0) {
        m_header = encoded->header;
        m_file.write(kPNGSignature);
        writeChunk("IHDR", m_header);
        writeChunk("acTL", bigEndian32(quint32(m_imageCount)) + bigEndian32(0));
    } else if (encoded->header != m_header) {
        m_failure = writeError(QStringLiteral("The animation's images differ in size"));
        return;
    }
    // Width and height are the header's first eight bytes; no offset, no disposal, no blending.
    QByteArray control = bigEndian32(m_sequence++) + m_header.left(8) + bigEndian32(0) + bigEndian32(0);
    control += bigEndian16(1) + bigEndian16(quint16(m_framesPerSecond));
    control += QByteArray(2, '\0');
    writeChunk("fcTL", control);
    // Only fdAT carries a sequence number of its own: the first image uses 0 for its control, the
    // second 1 and 2, the third 3 and 4.
    if (m_imagesAdded == 0) writeChunk("IDAT", encoded->imageData);
    else writeChunk("fdAT", bigEndian32(m_sequence++) + encoded->imageData);
    ++m_imagesAdded;
}

std::optional<TavError> TavAnimatedPNGWriter::finalize()
{
    if (!m_failure && m_imagesAdded != m_imageCount) m_failure = writeError(QStringLiteral("The animation misses images"));
    if (m_failure) {
        m_file.cancelWriting();
        return m_failure;
    }
    writeChunk("IEND", {});
    // QSaveFile remembers a failed write, so commit also answers for the writes whose results were
    // not looked at.
    if (!m_file.commit()) return writeError(m_file.errorString());
    return std::nullopt;
}
