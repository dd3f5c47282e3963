/*
 * Reads the density from PNG and JPEG headers and rewrites it in PNG, JPEG and TIFF data, leaving
 * the compressed pixels alone. The signature at the start of the data picks the format. PNG goes
 * through a walk over its chunks, JPEG through the fixed offsets of the JFIF fields, and TIFF
 * through an object that finds the tag values when constructed and then overwrites them in place.
 * Writing works on a copy, so the caller's bytes stay as they were.
 */
#include "util/TavImageDensity.h"

#include <QList>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace density {

namespace {

constexpr char kPNGSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kPNGSignatureSize = 8;
constexpr double kMetersPerInch = 0.0254;

bool isPNG(const QByteArray& data) { return data.startsWith(QByteArray(kPNGSignature, kPNGSignatureSize)); }
bool isJPEG(const QByteArray& data) { return data.startsWith("\xFF\xD8"); }

// Neither reader checks bounds, so callers compare the offset with the data size first.
quint32 readBE32(const QByteArray& data, qsizetype at) { return qFromBigEndian<quint32>(data.constData() + at); }
quint16 readBE16(const QByteArray& data, qsizetype at) { return qFromBigEndian<quint16>(data.constData() + at); }
void appendBE32(QByteArray& out, quint32 v)
{
    char bytes[4];
    qToBigEndian(v, bytes);
    out.append(bytes, 4);
}

// A PNG chunk: where it starts and the size of its data.
struct Chunk {
    qsizetype start;
    quint32 length;
    QByteArray type;
    // Length, type and CRC take 4 bytes each around the data: a chunk at 33 with 9 data bytes ends
    // at 33 + 12 + 9 = 54.
    qsizetype end() const { return start + 12 + qsizetype(length); }
};

// The chunks in file order, as far as the data is whole.
QList<Chunk> pngChunks(const QByteArray& data)
{
    QList<Chunk> chunks;
    for (qsizetype at = kPNGSignatureSize; at + 12 <= data.size();) {
        const Chunk chunk{at, readBE32(data, at), data.mid(at + 4, 4)};
        // A chunk claiming more bytes than remain ends the walk, so a listed chunk can be read up
        // to its end without another check. An empty chunk still advances by 12, so the loop
        // terminates.
        if (chunk.length > quint32(data.size()) || chunk.end() > data.size()) break;
        chunks.append(chunk);
        at = chunk.end();
    }
    return chunks;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& body)
{
    QByteArray chunk;
    appendBE32(chunk, quint32(body.size()));
    const QByteArray typed = type + body;
    chunk.append(typed);
    // The CRC covers the type and the body but not the length, hence the joined buffer.
    appendBE32(chunk, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
    return chunk;
}

// The JFIF segment's units byte: its offset from the start of the data, when there is one.
std::optional<qsizetype> jfifUnitsOffset(const QByteArray& data)
{
    // SOI, then APP0: marker, length, "JFIF\0", version (2), units, densities (2 × 2), thumbnail size (2).
    if (data.size() < 20 || readBE16(data, 2) != 0xFFE0 || data.mid(6, 5) != QByteArray("JFIF", 5)) return std::nullopt;
    // SOI 2, marker 2, length 2, name 5 and version 2 add up to 13; the densities follow at 14 and
    // 16.
    return qsizetype(13);
}

// A TIFF's signature in either byte order (the NUL is part of it, so the length is given).
constexpr QByteArrayView kLittleEndianTIFF("II*\0", 4);
constexpr QByteArrayView kBigEndianTIFF("MM\0*", 4);

// The resolution tags of a TIFF's first directory: where their values live, in the file's byte order.
class TIFFResolution {
public:
    // Walks the directory once and leaves an offset at -1 when its tag is absent or has another
    // type. The data is held by reference and must outlive this object, with its size unchanged,
    // since the offsets point into it.
    explicit TIFFResolution(QByteArray& data) : m_data(data)
    {
        if (data.startsWith(kLittleEndianTIFF))
            m_littleEndian = true;
        else if (!data.startsWith(kBigEndianTIFF))
            return;
        const quint32 directory = read32(4);
        if (!fits(directory, 2)) return;
        const quint16 count = read16(directory);
        for (quint16 i = 0; i < count; ++i) {
            // A 2-byte count precedes entries of 12 bytes: in a directory at 8, entry 1 starts at
            // 8 + 2 + 12 = 22.
            const qsizetype entry = qsizetype(directory) + 2 + 12 * qsizetype(i);
            if (!fits(entry, 12)) return;
            const quint16 tag = read16(entry), type = read16(entry + 2);
            // A rational takes 8 bytes, too many for the entry's 4-byte value field, so the field
            // holds the offset of the value instead.
            if ((tag == 282 || tag == 283) && type == 5 && fits(read32(entry + 8), 8)) (tag == 282 ? m_x : m_y) = qsizetype(read32(entry + 8));
            // A short sits in the first two bytes of the value field itself, in either byte order.
            if (tag == 296 && type == 3) m_unit = entry + 8;
        }
    }

    // Must be true before set is called, which writes at all three offsets unchecked.
    bool isComplete() const { return m_x >= 0 && m_y >= 0 && m_unit >= 0; }
    // Inches as the unit; the densities as whole rationals.
    void set(QSize dpi)
    {
        write32(m_x, quint32(std::max(0, dpi.width())));
        write32(m_x + 4, 1);
        write32(m_y, quint32(std::max(0, dpi.height())));
        write32(m_y + 4, 1);
        write16(m_unit, 2);
    }

private:
    // Offsets below 8 are refused because they would point into the TIFF header.
    bool fits(qsizetype at, qsizetype size) const { return at >= 8 && at + size <= m_data.size(); }
    quint16 read16(qsizetype at) const
    {
        return m_littleEndian ? qFromLittleEndian<quint16>(m_data.constData() + at) : qFromBigEndian<quint16>(m_data.constData() + at);
    }
    quint32 read32(qsizetype at) const
    {
        return m_littleEndian ? qFromLittleEndian<quint32>(m_data.constData() + at) : qFromBigEndian<quint32>(m_data.constData() + at);
    }
    void write16(qsizetype at, quint16 v) { m_littleEndian ? qToLittleEndian(v, m_data.data() + at) : qToBigEndian(v, m_data.data() + at); }
    void write32(qsizetype at, quint32 v) { m_littleEndian ? qToLittleEndian(v, m_data.data() + at) : qToBigEndian(v, m_data.data() + at); }

    QByteArray& m_data;
    bool m_littleEndian = false;
    // Offsets of the two densities and of the unit; -1 while not found.
    qsizetype m_x = -1, m_y = -1, m_unit = -1;
};

}  // namespace

std::optional<QSize> dotsPerInch(const QByteArray& data)
{
    if (isPNG(data)) {
        for (const Chunk& chunk : pngChunks(data)) {
            // The length is tested before the unit byte is read, 8 header bytes and two 4-byte
            // densities into the chunk. A unit other than 1 (metre) gives only a pixel aspect
            // ratio.
            if (chunk.type != "pHYs" || chunk.length != 9 || data.at(chunk.start + 16) != 1) continue;
            // For example, 2835 per metre × 0.0254 = 72.009, rounded to 72.
            return QSize(int(std::lround(readBE32(data, chunk.start + 8) * kMetersPerInch)),
                         int(std::lround(readBE32(data, chunk.start + 12) * kMetersPerInch)));
        }
        return std::nullopt;
    }
    const std::optional<qsizetype> units = isJPEG(data) ? jfifUnitsOffset(data) : std::nullopt;
    if (units) {
        // Unit 1 counts per inch and 2 per centimetre, so 118 becomes 299.72 and rounds to 300.
        // Other units carry no absolute density.
        const double perInch = data.at(*units) == 1 ? 1 : data.at(*units) == 2 ? 2.54 : 0;
        if (perInch == 0) return std::nullopt;
        return QSize(int(std::lround(readBE16(data, *units + 1) * perInch)), int(std::lround(readBE16(data, *units + 3) * perInch)));
    }
    return std::nullopt;
}

std::optional<QByteArray> withDotsPerInch(const QByteArray& data, QSize dpi)
{
    if (isPNG(data)) {
        const QList<Chunk> chunks = pngChunks(data);
        if (chunks.isEmpty() || chunks.front().type != "IHDR") return std::nullopt;
        // 72 dpi / 0.0254 = 2834.6, stored as 2835; reading it back gives 72 again. A negative
        // density becomes 0.
        const auto perMeter = [](int d) { return quint32(std::clamp(std::lround(d / kMetersPerInch), 0L, long(0x7FFFFFFF))); };
        QByteArray body;
        appendBE32(body, perMeter(dpi.width()));
        appendBE32(body, perMeter(dpi.height()));
        body.append(char(1));
        // IHDR, the new pHYs, then every other chunk but an old pHYs.
        QByteArray out = data.left(chunks.front().end());
        // PNG wants pHYs before the image data and at most once, so it goes straight after IHDR
        // and an old one is dropped below.
        out.append(pngChunk("pHYs", body));
        for (qsizetype i = 1; i < chunks.size(); ++i)
            if (chunks[i].type != "pHYs") out.append(data.mid(chunks[i].start, chunks[i].end() - chunks[i].start));
        return out;
    }
    if (data.startsWith(kLittleEndianTIFF) || data.startsWith(kBigEndianTIFF)) {
        QByteArray out = data;
        TIFFResolution resolution(out);
        if (!resolution.isComplete()) return std::nullopt;
        resolution.set(dpi);
        return out;
    }
    if (isJPEG(data)) {
        const auto dots = [](int d) { return quint16(std::clamp(d, 0, 0xFFFF)); };
        QByteArray out = data;
        qsizetype units = 0;
        if (const auto existing = jfifUnitsOffset(data)) {
            units = *existing;
        } else {
            // The declared length 0x10 counts itself but not the 2-byte marker, hence 18 bytes in
            // all. JFIF belongs directly after SOI, so it goes in at offset 2, ahead of an Exif
            // segment, and its units byte lands at 13 as in an existing one.
            QByteArray segment("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00", 18);
            out.insert(2, segment);
            units = 13;
        }
        out[units] = 1;
        qToBigEndian(dots(dpi.width()), out.data() + units + 1);
        qToBigEndian(dots(dpi.height()), out.data() + units + 3);
        return out;
    }
    return std::nullopt;
}

}  // namespace density
