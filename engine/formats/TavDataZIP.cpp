/*
 * Inflates zlib data, saves and removes working files below the private temporary folder, and
 * reads numbers and strings at offsets in a byte array. Both inflating functions drive one small
 * class that owns zlib's state and feeds it in pieces; one lets its output grow, the other demands
 * an exact length. The file functions accept only names of a single level. The offset readers
 * share one range test and answer nothing when the range is not wholly inside the data.
 */
#include "engine/formats/TavDataZIP.h"

#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QStringDecoder>
#include <QtEndian>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// Deflate cannot expand data by more than about this factor, so it bounds the output of unzip:
// 1,000 bytes may grow to 1,032,000 at most.
constexpr uint64_t kDeflateMaxRatio = 1032;

// zlib counts in 32 bits: larger buffers are offered in pieces.
uInt zlibChunk(uint64_t length) { return uInt(std::min<uint64_t>(length, std::numeric_limits<uInt>::max())); }

// A name for one level below the temporary folder: no separators, no "." or "..".
bool isPlainName(const QString& name)
{
    // A backslash is refused as well because Windows treats it as a separator, and a zero
    // character because it would end the path early in C calls.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Owns one inflate state over an input that it does not copy, so the input must outlive it. It
// cannot be copied, since two owners would release the same state.
class Inflater {
public:
    Inflater(const uint8_t* data, size_t length) : m_data(data), m_length(length)
    {
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = zlibChunk(length);
        m_ready = inflateInit(&m_stream) == Z_OK;
    }
    ~Inflater()
    {
        if (m_ready) inflateEnd(&m_stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return m_ready; }
    uint64_t produced() const { return m_produced; }
    // Offers out[0, room) to the stream; answers zlib's result.
    int inflateInto(uint8_t* out, uint64_t room)
    {
        // Refilled only when the last piece is used up, so an input longer than 32 bits can count
        // continues where it stopped. With nothing left to offer, zlib soon answers Z_BUF_ERROR,
        // which the callers take as damage.
        if (m_stream.avail_in == 0) m_stream.avail_in = zlibChunk(m_length - consumed());
        m_stream.next_out = out;
        m_stream.avail_out = zlibChunk(room);
        const uInt offered = m_stream.avail_out;
        const int result = inflate(&m_stream, Z_SYNC_FLUSH);
        // avail_out counts down, so the difference is what this call wrote: 4096 offered with 1000
        // left means 3096 bytes.
        m_produced += offered - m_stream.avail_out;
        return result;
    }

private:
    // The input is one contiguous buffer, so the pointer difference is the total over all pieces.
    uint64_t consumed() const { return uint64_t(m_stream.next_in - m_data); }

    z_stream m_stream{};
    const uint8_t* m_data;
    size_t m_length;
    uint64_t m_produced = 0;
    bool m_ready = false;
};

}  // namespace

namespace zip {

std::optional<QByteArray> unzip(const QByteArray& data)
{
    // Empty input gives empty output; zlib itself would find no valid stream in it.
    if (data.isEmpty()) return data;
    const auto* in = reinterpret_cast<const uint8_t*>(data.constData());
    Inflater inflater(in, size_t(data.size()));
    if (!inflater.ready()) return std::nullopt;
    // Half the input's size, but at least 1, so that a single byte of input still lets the buffer
    // grow.
    const uint64_t step = std::max<uint64_t>(uint64_t(data.size()) / 2, 1);
    const uint64_t cap = uint64_t(data.size()) * kDeflateMaxRatio;
    QByteArray out;
    for (;;) {
        // The buffer grows only when it is full. For 1,000 bytes of input it starts at 1,500 and
        // then goes to 2,000, 2,500 and so on up to the cap.
        if (inflater.produced() == uint64_t(out.size())) {
            if (uint64_t(out.size()) >= cap) return std::nullopt;
            const uint64_t grown = out.isEmpty() ? uint64_t(data.size()) + step : uint64_t(out.size()) + step;
            out.resize(qsizetype(std::min(grown, cap)));
        }
        // Taken anew on each pass, because resize() may have moved the buffer.
        auto* at = reinterpret_cast<uint8_t*>(out.data()) + inflater.produced();
        const int result = inflater.inflateInto(at, uint64_t(out.size()) - inflater.produced());
        if (result == Z_STREAM_END) {
            out.resize(qsizetype(inflater.produced()));
            return out;
        }
        // A truncated stream ends here: once its input is used up, zlib can make no progress and
        // no longer answers Z_OK.
        if (result != Z_OK) return std::nullopt;
    }
}

InflateResult inflateIntoBuffer(const uint8_t* data, size_t length, uint8_t* out, size_t expectedLength)
{
    Inflater inflater(data, length);
    if (!inflater.ready()) return InflateResult::Damaged;
    int result = Z_OK;
    // Repeated because one call can offer no more room than 32 bits count. For an expected length
    // of 0 the loop does not run and the probe below decides alone.
    while (result == Z_OK && inflater.produced() < expectedLength)
        result = inflater.inflateInto(out + inflater.produced(), expectedLength - inflater.produced());
    if (result == Z_STREAM_END) return inflater.produced() == expectedLength ? InflateResult::Complete : InflateResult::Damaged;
    if (result != Z_OK) return InflateResult::Damaged;
    // The buffer is full: the stream must end here without another byte.
    uint8_t probe;
    // The spare byte lets zlib go on to the end of the stream and its checksum. Z_OK without
    // output is such progress and is repeated; a byte produced means the data is too long.
    while ((result = inflater.inflateInto(&probe, 1)) == Z_OK)
        if (inflater.produced() > expectedLength) return InflateResult::Damaged;
    // The length is compared again because the extra byte can arrive in the same call as the end
    // of the stream.
    return result == Z_STREAM_END && inflater.produced() == expectedLength ? InflateResult::Complete : InflateResult::Damaged;
}

QString saveInTemporaryDirectoryWithNameDirectory(const QByteArray& data, const QString& name, const QString& directory)
{
    if (!isPlainName(name) || (!directory.isEmpty() && !isPlainName(directory))) return {};
    QString folder = TavDirectoryUtility::temporaryDirectory();
    if (folder.isEmpty()) return {};
    if (!directory.isEmpty()) {
        folder = QDir(folder).filePath(directory);
        if (!QDir().mkpath(folder)) return {};
    }
    const QString path = QDir(folder).filePath(name);
    // QSaveFile puts the data in place only on commit(), so a failed or short write leaves no
    // partial file under this name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) return {};
    return path;
}

void deleteTemporaryDirectory(const QString& directory)
{
    // An empty name has to stop here: it would stand for the temporary folder itself, and all of
    // it would be removed.
    if (!isPlainName(directory)) return;
    const QString root = TavDirectoryUtility::temporaryDirectory();
    if (root.isEmpty()) return;
    QDir folder(QDir(root).filePath(directory));
    if (folder.exists()) folder.removeRecursively();
}

namespace {

bool rangeIsInside(const QByteArray& data, qsizetype offset, qsizetype length)
{
    // Subtracts instead of adding, since offset + length could overflow. With 10 bytes, offset 8
    // and length 4, 4 <= 2 fails. The offset is tested first, so the difference is not negative.
    return offset >= 0 && length >= 0 && offset <= data.size() && length <= data.size() - offset;
}

template <typename Value>
std::optional<Value> bigEndianAtOffset(const QByteArray& data, qsizetype offset)
{
    if (!rangeIsInside(data, offset, qsizetype(sizeof(Value)))) return std::nullopt;
    // Reads from any address, so the offset need not be a multiple of the value's size.
    return qFromBigEndian<Value>(data.constData() + offset);
}

std::optional<QString> decodedRange(const QByteArray& data, qsizetype offset, qsizetype length, QStringDecoder::Encoding encoding,
                                    QStringDecoder::Flags flags = QStringDecoder::Flag::Default)
{
    if (!rangeIsInside(data, offset, length)) return std::nullopt;
    QStringDecoder decoder(encoding, flags);
    // Nothing is answered only for a range outside the data; an empty range gives an empty string,
    // and malformed text is not reported.
    return QString(decoder.decode(QByteArrayView(data.constData() + offset, length)));
}

}  // namespace

std::optional<uint16_t> bigEndianUnsignedShortAtOffset(const QByteArray& data, qsizetype offset)
{
    return bigEndianAtOffset<uint16_t>(data, offset);
}

std::optional<uint32_t> bigEndianUnsignedIntegerAtOffset(const QByteArray& data, qsizetype offset)
{
    return bigEndianAtOffset<uint32_t>(data, offset);
}

std::optional<float> bigEndianFloatAtOffset(const QByteArray& data, qsizetype offset)
{
    const auto bits = bigEndianAtOffset<uint32_t>(data, offset);
    if (!bits) return std::nullopt;
    return std::bit_cast<float>(*bits);
}

std::optional<QString> UTF16StringFromBytesInRange(const QByteArray& data, qsizetype offset, qsizetype length)
{
    // Kept as stored: a byte-order mark here is a character of the name, not an instruction.
    return decodedRange(data, offset, length, QStringDecoder::Utf16BE, QStringDecoder::Flag::ConvertInitialBom);
}

std::optional<QString> ASCIIStringFromBytesInRange(const QByteArray& data, qsizetype offset, qsizetype length)
{
    // Decoded as Latin-1, so each byte gives one character, those from 0x80 up included.
    return decodedRange(data, offset, length, QStringDecoder::Latin1);
}

std::optional<QString> swatchNameFromBytesInRange(const QByteArray& data, qsizetype offset, qsizetype length)
{
    // The range is tested before the two bytes are looked at. FF FE 41 00 is read as "A", and so
    // is 00 41, which has no mark.
    const bool littleEndian = length >= 2 && rangeIsInside(data, offset, 2) && uint8_t(data[offset]) == 0xFF && uint8_t(data[offset + 1]) == 0xFE;
    // The decoder drops a byte-order mark of its own order.
    return decodedRange(data, offset, length, littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
}

}  // namespace zip
