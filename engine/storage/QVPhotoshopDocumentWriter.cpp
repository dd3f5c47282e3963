#include "engine/storage/QVPhotoshopDocumentWriter.h"

#include "engine/storage/TavPackBits.h"
#include "util/TavErrorAdditions.h"

#include <QSaveFile>

#include <algorithm>

namespace {

constexpr uint16_t kPsdResolutionResource = 1005;
constexpr uint16_t kPsdLayerStateResource = 1024;
constexpr uint16_t kPsdSelectedLayersResource = 1069;
constexpr uint16_t kPsdColorProfileResource = 1039;
constexpr size_t kPsdMaxLegacyNameBytes = 255;
// Bytes gathered before they go to the file: few system calls, little memory.
constexpr qsizetype kPsdFlushThreshold = qsizetype(1) << 20;

// Big-endian values into a byte buffer that is handed to the file in large writes. The first
// failed write is remembered and everything after it is skipped.
class PsdOutput {
public:
    explicit PsdOutput(QIODevice& device) : m_device(device) { m_buffer.reserve(kPsdFlushThreshold + (qsizetype(1) << 16)); }

    void u8(uint32_t v) { m_buffer.append(char(v & 0xFF)); }
    void u16(uint32_t v)
    {
        u8(v >> 8);
        u8(v);
    }
    void u32(uint32_t v)
    {
        u16(v >> 16);
        u16(v);
    }
    void i16(int32_t v) { u16(uint32_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void repeated(uint8_t value, qsizetype count) { m_buffer.append(count, char(value)); }
    void ascii(const char* text) { m_buffer.append(text); }
    void bytes(const QByteArray& data) { bytes(data.constData(), data.size()); }
    void bytes(const char* data, qsizetype size)
    {
        if (size >= kPsdFlushThreshold) {
            flush();
            writeThrough(data, size);
            return;
        }
        m_buffer.append(data, size);
        if (m_buffer.size() >= kPsdFlushThreshold) flush();
    }
    // Room for up to `size` bytes at the end of the buffer; commit() keeps those actually used.
    uint8_t* reserve(qsizetype size)
    {
        if (m_buffer.size() + size > m_buffer.capacity()) flush();
        m_mark = m_buffer.size();
        m_buffer.resize(m_mark + size);
        return reinterpret_cast<uint8_t*>(m_buffer.data() + m_mark);
    }
    void commit(qsizetype used)
    {
        m_buffer.resize(m_mark + used);
        if (m_buffer.size() >= kPsdFlushThreshold) flush();
    }
    void flush()
    {
        writeThrough(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
    }
    bool failed() const { return m_failed; }

private:
    void writeThrough(const char* data, qsizetype size)
    {
        if (!m_failed && size > 0 && m_device.write(data, size) != size) m_failed = true;
    }

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_mark = 0;
    bool m_failed = false;
};

// Packs `rows` rows of `rowWidth` planar bytes, each row the way the row tables counted it.
void writePackedRows(PsdOutput& out, const uint8_t* planes, int64_t rows, int32_t rowWidth)
{
    for (int64_t y = 0; y < rows; ++y) {
        uint8_t* packed = out.reserve(qsizetype(rowWidth) * 2);
        out.commit(qsizetype(TavPackBits::encode(planes + y * rowWidth, size_t(rowWidth), 1, packed)));
    }
}

void writeResource(PsdOutput& out, uint16_t id, const QByteArray& data)
{
    out.ascii("8BIM");
    out.u16(id);
    out.u16(0);  // empty name
    out.u32(uint32_t(data.size()));
    out.bytes(data);
    if (data.size() % 2) out.u8(0);
}

QByteArray bigEndian(std::initializer_list<std::pair<uint32_t, int>> values)
{
    QByteArray data;
    for (const auto& [value, width] : values) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) data.append(char((value >> shift) & 0xFF));
    }
    return data;
}

void writeImageResources(PsdOutput& out, const QVPhotoshopDocument& document)
{
    const uint32_t fixed = uint32_t(document.resolution) << 16;
    QByteArray selected;
    uint16_t count = 0;
    for (const QVRLEOptimizedLayer& record : document.layers) {
        if (!record.layer.selected) continue;
        selected += bigEndian({{record.layer.identifier, 4}});
        ++count;
    }
    const QByteArray resolution = bigEndian({{fixed, 4}, {1, 2}, {1, 2}, {fixed, 4}, {1, 2}, {1, 2}});
    const QByteArray layerState = bigEndian({{0, 2}});
    const QByteArray selection = bigEndian({{count, 2}}) + selected;
    const auto blockLength = [](const QByteArray& data) { return uint32_t(12 + data.size() + data.size() % 2); };
    uint32_t length = blockLength(resolution) + blockLength(layerState) + blockLength(selection);
    if (!document.colorProfileData.isEmpty()) length += blockLength(document.colorProfileData);
    out.u32(length);
    writeResource(out, kPsdResolutionResource, resolution);
    writeResource(out, kPsdLayerStateResource, layerState);
    writeResource(out, kPsdSelectedLayersResource, selection);
    if (!document.colorProfileData.isEmpty()) writeResource(out, kPsdColorProfileResource, document.colorProfileData);
}

// The legacy name: ASCII (others replaced by '?'), at most 255 bytes, as a Pascal string padded
// to a multiple of 4; an empty name is four zero bytes.
QByteArray legacyName(const QString& name)
{
    if (name.isEmpty()) return QByteArray(4, '\0');
    QByteArray ascii;
    for (const QChar c : name) ascii.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    ascii.truncate(qsizetype(std::min<size_t>(size_t(ascii.size()), kPsdMaxLegacyNameBytes)));
    QByteArray data(1, char(ascii.size()));
    data += ascii;
    const qsizetype remainder = data.size() % 4;
    if (remainder) data.append(4 - remainder, '\0');
    return data;
}

// Blend-mode keys are four characters, trailing blanks included.
QByteArray fourCharKey(const QString& key)
{
    return key.toLatin1().leftJustified(4, ' ', true);
}

QByteArray taggedBlock(const char* key, const QByteArray& data)
{
    return QByteArray("8BIM") + key + bigEndian({{uint32_t(data.size()), 4}}) + data;
}

// Everything a record carries after its fixed part: mask, blending ranges, names, section,
// protection and identifier. Made up front so that its length is exact by construction.
QByteArray extraData(const QVLayer& layer)
{
    QByteArray data;
    if (layer.mask) {
        const QVLayerMask& mask = *layer.mask;
        data += bigEndian({{20, 4},
                           {uint32_t(mask.top), 4},
                           {uint32_t(mask.left), 4},
                           {uint32_t(mask.bottom), 4},
                           {uint32_t(mask.right), 4},
                           {mask.defaultColor, 1},
                           {mask.flags, 1},
                           {0, 2}});
    } else {
        data += bigEndian({{0, 4}});
    }
    data += bigEndian({{24, 4}});
    for (int range = 0; range < 6; ++range) data += bigEndian({{0x0000, 2}, {0xFFFF, 2}});
    data += legacyName(layer.name);
    if (layer.type == QVLayer::kOpenFolder || layer.type == QVLayer::kClosedFolder) {
        data += taggedBlock("lsct", bigEndian({{layer.type, 4}}) + "8BIM" + fourCharKey(layer.blendModeKey) + bigEndian({{0, 4}}));
    } else if (layer.type == QVLayer::kFolderEnd) {
        data += taggedBlock("lsct", bigEndian({{layer.type, 4}}));
    }
    data += taggedBlock("lspf", bigEndian({{layer.protectionFlags, 4}}));
    data += taggedBlock("lyid", bigEndian({{layer.identifier, 4}}));
    if (!layer.name.isEmpty()) {
        QByteArray unicode = bigEndian({{uint32_t(layer.name.size()), 4}});
        for (const QChar c : layer.name) unicode += bigEndian({{c.unicode(), 2}});
        data += taggedBlock("luni", unicode);
    }
    return data;
}

void writeLayerRecord(PsdOutput& out, const QVLayer& layer, const QByteArray& extra)
{
    out.i32(layer.top);
    out.i32(layer.left);
    out.i32(layer.bottom);
    out.i32(layer.right);
    out.u16(uint32_t(layer.channels.size()));
    for (const QVLayerChannel& channel : layer.channels) {
        out.i16(channel.channelId);
        out.u32(channel.channelDataLength);
    }
    out.ascii("8BIM");
    out.bytes(fourCharKey(layer.blendModeKey));
    out.u8(layer.opacity);
    out.u8(layer.clipping);
    out.u8(layer.flags);
    out.u8(0);
    out.u32(uint32_t(extra.size()));
    out.bytes(extra);
}

// The bytes of one channel, fetched only now and dropped right after it is written.
struct PsdChannelSource {
    QVLayerGeneratorPtr source;
    unsigned component = 0;
    int32_t width = 0;
    int32_t height = 0;
};

PsdChannelSource channelSource(const QVLayer& layer, qsizetype position)
{
    const int16_t id = layer.channels[position].channelId;
    if (id == -2) {
        if (!layer.mask) return {};
        return {layer.mask->source, 0, layer.mask->right - layer.mask->left, layer.mask->bottom - layer.mask->top};
    }
    const unsigned component = id == -1 ? (layer.colorMode == QVPhotoshopDocument::kCMYKColorMode ? 4u : 3u) : unsigned(id);
    return {layer.source, component, layer.width(), layer.height()};
}

// False when the channel's pixels cannot be had whole: zeros in their place would be saved over
// the layer's pixels, and a short plane would be packed past its end.
bool writeChannelData(PsdOutput& out, const PsdChannelSource& source, const QByteArray& table)
{
    if (source.width <= 0 || source.height <= 0) {
        out.u16(0);
        return true;
    }
    const QByteArray bytes = source.source ? source.source->dataForChannel(source.component) : QByteArray();
    if (bytes.size() < qsizetype(source.width) * source.height) return false;
    // The builder made a row table only for a channel that packs smaller than raw.
    if (!table.isEmpty()) {
        out.u16(1);
        out.bytes(table);
        writePackedRows(out, reinterpret_cast<const uint8_t*>(bytes.constData()), source.height, source.width);
    } else {
        out.u16(0);
        out.bytes(bytes.first(qsizetype(source.width) * source.height));
    }
    return true;
}

// Why the document does not fit the format's fields; empty when it does.
QString psdLimitProblem(const QVPhotoshopDocument& document)
{
    constexpr int32_t side = QVPhotoshopDocument::kMaxSide;
    if (document.layers.size() > QVPhotoshopDocument::kMaxLayers) return QStringLiteral("too many layers for the format");
    for (const QVRLEOptimizedLayer& record : document.layers) {
        const QVLayer& layer = record.layer;
        if (layer.width() > side || layer.height() > side) return QStringLiteral("a layer is larger than the format allows");
        if (layer.mask && (layer.mask->right - layer.mask->left > side || layer.mask->bottom - layer.mask->top > side))
            return QStringLiteral("a mask is larger than the format allows");
    }
    return {};
}

// False when the section outgrows its 32-bit length or a channel's pixels cannot be had.
bool writeLayerAndMaskInformation(PsdOutput& out, const QVPhotoshopDocument& document)
{
    QList<QByteArray> extras;
    uint64_t records = 0, channels = 0;
    for (const QVRLEOptimizedLayer& record : document.layers) {
        extras.append(extraData(record.layer));
        records += 34 + 6 * uint64_t(record.layer.channels.size()) + uint64_t(extras.last().size());
        for (const QVLayerChannel& channel : record.layer.channels) channels += channel.channelDataLength;
    }
    const uint64_t content = 2 + records + channels;
    const uint64_t padded = content + content % 2;
    if (padded + 8 > UINT32_MAX) return false;
    out.u32(uint32_t(padded + 4 + 4));  // the layer info block and the empty global mask block
    out.u32(uint32_t(padded));
    out.i16(int16_t(document.layers.size()));
    for (qsizetype i = 0; i < document.layers.size(); ++i) writeLayerRecord(out, document.layers[i].layer, extras[i]);
    for (const QVRLEOptimizedLayer& record : document.layers) {
        for (qsizetype c = 0; c < record.layer.channels.size(); ++c) {
            if (!writeChannelData(out, channelSource(record.layer, c), record.RLELengthsForChannels.value(c))) return false;
        }
    }
    if (content % 2) out.u8(0);
    out.u32(0);  // global layer mask
    return true;
}

// False when the source holds fewer pixels than the header announces.
bool writeCompositeImage(PsdOutput& out, const QVPhotoshopDocument& document, const QVLayerGeneratorPtr& source)
{
    if (!source) return true;
    const int64_t rows = int64_t(document.height) * document.numberOfChannelsInImage;
    out.u16(1);
    QByteArray table(qsizetype(rows) * 2, '\0');
    source->calculateRowLengthsChannel(reinterpret_cast<uint8_t*>(table.data()), -1);
    out.bytes(table);
    const QByteArray planes = source->separatedChannelsData();
    if (planes.size() < rows * document.width) return false;
    writePackedRows(out, reinterpret_cast<const uint8_t*>(planes.constData()), rows, document.width);
    return true;
}

TavError psdWriteError(const QString& path, const QString& reason)
{
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    error.underlying = std::make_shared<TavError>(
        TavError::kCocoaDomain, tlerror::kFileWriteError, QStringLiteral("The file \"%1\" could not be written: %2").arg(path, reason));
    return error;
}

}  // namespace

std::optional<TavError> QVPhotoshopDocumentWriter::writeDocumentToFileAtPath(const QString& path) const
{
    if (const QString problem = psdLimitProblem(m_document); !problem.isEmpty()) return psdWriteError(path, problem);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return psdWriteError(path, file.errorString());
    PsdOutput out(file);
    out.ascii("8BPS");
    out.u16(1);
    out.repeated(0, 6);
    out.u16(m_document.numberOfChannelsInImage);
    out.u32(m_document.height);
    out.u32(m_document.width);
    out.u16(m_document.depth);
    out.u16(m_document.colorMode);
    out.u32(0);  // colour mode data
    writeImageResources(out, m_document);
    if (!writeLayerAndMaskInformation(out, m_document)) {
        file.cancelWriting();
        return psdWriteError(path, QStringLiteral("the layers' pixels could not be read whole or do not fit the format"));
    }
    if (!writeCompositeImage(out, m_document, m_layerGenerator)) {
        file.cancelWriting();
        return psdWriteError(path, QStringLiteral("the composite image does not match the document's size"));
    }
    out.flush();
    // A short write (a full disk) can go unnoticed by the commit: check the writes and the flush.
    if (out.failed() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return psdWriteError(path, reason);
    }
    if (!file.commit()) return psdWriteError(path, file.errorString());
    return std::nullopt;
}
