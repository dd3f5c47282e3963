#include "util/TavParallelPNG.h"

#include <QColorSpace>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxBands = 16;
constexpr uint8_t kFilterUp = 2;

// One band of rows: its share of the zlib stream and the checksum of what it holds unpacked.
struct Band {
    QByteArray deflated;
    uLong adler = 0;
    size_t length = 0;
    bool ok = false;
};

void appendBigEndian32(QByteArray& bytes, uint32_t value)
{
    const char be[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(be, 4);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian32(png, uint32_t(data.size()));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + start);
    appendBigEndian32(png, uint32_t(crc32(crc32(0, nullptr, 0), typed, uInt(4 + data.size()))));
}

// Rows first … end − 1 filtered with "Up" (the row above the band's first row is read, not
// written), deflated raw; the last band finishes the stream, the others end with a sync flush.
Band deflateBand(const QImage& rgba, int first, int end, int level, bool last)
{
    const size_t rowBytes = size_t(rgba.width()) * 4;
    std::vector<uint8_t> filtered((rowBytes + 1) * size_t(end - first));
    uint8_t* out = filtered.data();
    for (int y = first; y < end; ++y) {
        const uint8_t* row = rgba.constScanLine(y);
        const uint8_t* above = y > 0 ? rgba.constScanLine(y - 1) : nullptr;
        *out++ = kFilterUp;
        if (above) {
            for (size_t i = 0; i < rowBytes; ++i) out[i] = uint8_t(row[i] - above[i]);
        } else {
            std::memcpy(out, row, rowBytes);
        }
        out += rowBytes;
    }

    Band band;
    band.length = filtered.size();
    band.adler = adler32(adler32(0, nullptr, 0), filtered.data(), uInt(filtered.size()));
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return band;
    band.deflated.resize(qsizetype(deflateBound(&stream, uLong(filtered.size())) + 16));
    stream.next_in = filtered.data();
    stream.avail_in = uInt(filtered.size());
    stream.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    stream.avail_out = uInt(band.deflated.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = (last ? result == Z_STREAM_END : result == Z_OK && stream.avail_out > 0) && stream.avail_in == 0;
    band.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return band;
}

// The zlib header announcing the level, as RFC 1950 asks (FCHECK makes it a multiple of 31).
QByteArray zlibHeader(int level)
{
    const char flags = level <= 1 ? char(0x01) : level <= 5 ? char(0x5E) : level == 6 ? char(0x9C) : char(0xDA);
    return QByteArray("\x78", 1) + flags;
}

std::optional<QByteArray> imageData(const QImage& rgba, int level)
{
    const int height = rgba.height();
    const int hardware = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = std::clamp(std::min(hardware, kMaxBands), 1, height);
    const int rowsPerBand = (height + bands - 1) / bands;
    std::vector<std::future<Band>> pending;
    for (int first = 0; first < height; first += rowsPerBand) {
        const int end = std::min(height, first + rowsPerBand);
        pending.push_back(std::async(std::launch::async, deflateBand, std::cref(rgba), first, end, level, end == height));
    }
    QByteArray stream = zlibHeader(level);
    uLong adler = adler32(0, nullptr, 0);
    bool ok = true;
    for (std::future<Band>& piece : pending) {
        const Band band = piece.get();
        ok = ok && band.ok;
        stream.append(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }
    if (!ok) return std::nullopt;
    appendBigEndian32(stream, uint32_t(adler));
    return stream;
}

std::optional<QByteArray> iccChunk(const QImage& image)
{
    const QByteArray profile = image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray();
    if (profile.isEmpty()) return std::nullopt;
    uLongf size = compressBound(uLong(profile.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(profile.constData()), uLong(profile.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::nullopt;
    packed.resize(qsizetype(size));
    // Profile name, its terminating zero, compression method 0 (deflate).
    return QByteArray("ICC Profile\0\0", 13) + packed;
}

}  // namespace

std::optional<QByteArray> TavParallelPNG::encode(const QImage& image, int level)
{
    if (image.isNull()) return std::nullopt;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const std::optional<QByteArray> data = imageData(rgba, std::clamp(level, 1, 9));
    if (!data) return std::nullopt;

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian32(header, uint32_t(rgba.width()));
    appendBigEndian32(header, uint32_t(rgba.height()));
    header.append("\x08\x06\x00\x00\x00", 5);   // 8 bits, RGBA, deflate, adaptive filters, no interlace
    appendChunk(png, "IHDR", header);
    if (const std::optional<QByteArray> icc = iccChunk(image)) appendChunk(png, "iCCP", *icc);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian32(resolution, uint32_t(image.dotsPerMeterX()));
        appendBigEndian32(resolution, uint32_t(image.dotsPerMeterY()));
        resolution.append('\x01');   // per metre
        appendChunk(png, "pHYs", resolution);
    }
    appendChunk(png, "IDAT", *data);
    appendChunk(png, "IEND", QByteArray());
    return png;
}
