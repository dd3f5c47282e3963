#include "util/TavParallelPNG.h"

#include "platform/TavParallel.h"

#include <QColorSpace>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxBands = 16;
// Rows converted, filtered and handed to zlib at a time: enough to keep zlib busy, few enough
// to stay in the cache.
constexpr int kRowsPerSlice = 16;
// The most output space zlib is offered in one call (its counters are 32 bits).
constexpr size_t kMaxDeflateStep = size_t(1) << 30;
constexpr uint8_t kFilterUp = 2;

// One band of rows: its share of the zlib stream and the checksum of what it holds unpacked.
struct Band {
    QByteArray deflated;
    uLong adler = adler32(0, nullptr, 0);
    size_t length = 0;
    bool ok = false;
};

void appendBigEndian32(QByteArray& bytes, uint32_t value)
{
    const char be[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(be, 4);
}

// The data, taken from the pieces in order, as chunks of the type holding at most `limit` bytes
// each; one chunk when there is no data.
void appendChunks(QByteArray& png, const char* type, const std::vector<QByteArrayView>& pieces, int64_t limit)
{
    int64_t left = 0;
    for (const QByteArrayView piece : pieces) left += piece.size();
    size_t piece = 0;
    qsizetype offset = 0;
    do {
        const int64_t length = std::min(left, limit);
        appendBigEndian32(png, uint32_t(length));
        const qsizetype start = png.size();
        png.append(type, 4);
        for (int64_t taken = 0; taken < length;) {
            const QByteArrayView from = pieces[piece].sliced(offset);
            const qsizetype n = qsizetype(std::min<int64_t>(from.size(), length - taken));
            png.append(from.first(n));
            taken += n;
            offset += n;
            if (offset == pieces[piece].size()) {
                ++piece;
                offset = 0;
            }
        }
        const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + start);
        appendBigEndian32(png, uint32_t(crc32(crc32(0, nullptr, 0), typed, uInt(4 + length))));
        left -= length;
    } while (left > 0);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) { appendChunks(png, type, {QByteArrayView(data)}, TavParallelPNG::kMaxChunkData); }

// Rows first … end − 1 as straight 8-bit RGBA: the picture's own rows when it has that form,
// else a converted copy of just these rows.
QImage rgbaRows(const QImage& image, int first, int end)
{
    const QImage rows(image.constScanLine(first), image.width(), end - first, image.bytesPerLine(), image.format());
    return image.format() == QImage::Format_RGBA8888 ? rows : rows.convertToFormat(QImage::Format_RGBA8888);
}

// Hands the bytes to zlib, into the output that was sized for the whole band; with a flush, until
// zlib has written everything it holds.
bool deflateInto(z_stream& stream, QByteArray& out, const uint8_t* data, size_t size, int flush)
{
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(size);
    do {
        const size_t room = size_t(out.size()) - size_t(stream.total_out);
        if (room == 0) return false;
        stream.next_out = reinterpret_cast<Bytef*>(out.data()) + stream.total_out;
        stream.avail_out = uInt(std::min(room, kMaxDeflateStep));
        const int result = deflate(&stream, flush);
        if (result == Z_STREAM_END) return stream.avail_in == 0;
        if (result != Z_OK) return false;
    } while (stream.avail_in > 0 || flush == Z_FINISH || (flush != Z_NO_FLUSH && stream.avail_out == 0));
    return true;
}

struct DeflateEnd {
    void operator()(z_stream* stream) const { deflateEnd(stream); }
};

// Rows first … end − 1 filtered with "Up" (the row above the band's first row is read, not
// written), deflated raw a slice at a time; the last band finishes the stream, the others end
// with a sync flush.
Band deflateBand(const QImage& image, int first, int end, int level, bool last)
{
    Band band;
    const size_t rowBytes = size_t(image.width()) * 4;
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return band;
    const std::unique_ptr<z_stream, DeflateEnd> ending(&stream);
    // Sized for the worst case but only written as far as the stream goes: pages never written
    // are never mapped.
    band.deflated = QByteArray(qsizetype(deflateBound(&stream, uLong((rowBytes + 1) * size_t(end - first))) + 16), Qt::Uninitialized);

    std::vector<uint8_t> above;
    if (first > 0) {
        const QImage row = rgbaRows(image, first - 1, first);
        above.assign(row.constScanLine(0), row.constScanLine(0) + rowBytes);
    }
    std::vector<uint8_t> filtered;
    for (int sliceFirst = first; sliceFirst < end; sliceFirst += kRowsPerSlice) {
        const int sliceEnd = std::min(end, sliceFirst + kRowsPerSlice);
        const QImage rows = rgbaRows(image, sliceFirst, sliceEnd);
        filtered.resize((rowBytes + 1) * size_t(sliceEnd - sliceFirst));
        uint8_t* out = filtered.data();
        for (int i = 0; i < sliceEnd - sliceFirst; ++i) {
            const uint8_t* row = rows.constScanLine(i);
            const uint8_t* up = i > 0 ? rows.constScanLine(i - 1) : above.empty() ? nullptr : above.data();
            *out++ = kFilterUp;
            if (up) {
                for (size_t x = 0; x < rowBytes; ++x) out[x] = uint8_t(row[x] - up[x]);
            } else {
                std::memcpy(out, row, rowBytes);
            }
            out += rowBytes;
        }
        const uint8_t* lastRow = rows.constScanLine(sliceEnd - sliceFirst - 1);
        above.assign(lastRow, lastRow + rowBytes);
        band.adler = adler32(band.adler, filtered.data(), uInt(filtered.size()));
        band.length += filtered.size();
        if (!deflateInto(stream, band.deflated, filtered.data(), filtered.size(), Z_NO_FLUSH)) return band;
    }
    band.ok = deflateInto(stream, band.deflated, nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.deflated.truncate(qsizetype(stream.total_out));
    return band;
}

// The zlib header announcing the level, as RFC 1950 asks (FCHECK makes it a multiple of 31).
QByteArray zlibHeader(int level)
{
    const char flags = level <= 1 ? char(0x01) : level <= 5 ? char(0x5E) : level == 6 ? char(0x9C) : char(0xDA);
    return QByteArray("\x78", 1) + flags;
}

// The bands of the zlib stream, deflated in parallel; nothing when one fails.
std::optional<std::vector<Band>> deflatedBands(const QImage& image, int level)
{
    const int height = image.height();
    // As many bands as the processors the process may run on, which a CPU limit makes fewer.
    const int bands = std::clamp(std::min(TavParallel::workerCount(), kMaxBands), 1, height);
    const int rowsPerBand = (height + bands - 1) / bands;
    std::vector<std::future<Band>> pending;
    for (int first = 0; first < height; first += rowsPerBand) {
        const int end = std::min(height, first + rowsPerBand);
        pending.push_back(std::async(std::launch::async, deflateBand, std::cref(image), first, end, level, end == height));
    }
    std::vector<Band> done;
    bool ok = true;
    for (std::future<Band>& piece : pending) {
        done.push_back(piece.get());
        ok = ok && done.back().ok;
    }
    if (!ok) return std::nullopt;
    return done;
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

std::optional<QByteArray> TavParallelPNG::encode(const QImage& image, int level, int64_t maxChunkData)
{
    if (image.isNull()) return std::nullopt;
    // Pictures with a colour table are converted whole: their rows alone do not say their colours.
    const QImage source = image.colorCount() > 0 ? image.convertToFormat(QImage::Format_RGBA8888) : image;
    const int zlibLevel = std::clamp(level, 1, 9);
    const std::optional<std::vector<Band>> bands = deflatedBands(source, zlibLevel);
    if (!bands) return std::nullopt;

    // The zlib stream: its header, the bands as they join, and the checksum of all rows.
    const QByteArray header = zlibHeader(zlibLevel);
    std::vector<QByteArrayView> stream{header};
    uLong adler = adler32(0, nullptr, 0);
    int64_t streamBytes = header.size() + 4;
    for (const Band& band : *bands) {
        stream.push_back(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
        streamBytes += band.deflated.size();
    }
    QByteArray trailer;
    appendBigEndian32(trailer, uint32_t(adler));
    stream.push_back(trailer);

    const int64_t chunkLimit = std::clamp<int64_t>(maxChunkData, 1, kMaxChunkData);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(qsizetype(streamBytes + 12 * (streamBytes / chunkLimit + 1) + 4096));
    QByteArray imageHeader;
    appendBigEndian32(imageHeader, uint32_t(source.width()));
    appendBigEndian32(imageHeader, uint32_t(source.height()));
    imageHeader.append("\x08\x06\x00\x00\x00", 5);   // 8 bits, RGBA, deflate, adaptive filters, no interlace
    appendChunk(png, "IHDR", imageHeader);
    if (const std::optional<QByteArray> icc = iccChunk(image)) appendChunk(png, "iCCP", *icc);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian32(resolution, uint32_t(image.dotsPerMeterX()));
        appendBigEndian32(resolution, uint32_t(image.dotsPerMeterY()));
        resolution.append('\x01');   // per metre
        appendChunk(png, "pHYs", resolution);
    }
    appendChunks(png, "IDAT", stream, chunkLimit);
    appendChunk(png, "IEND", QByteArray());
    return png;
}
