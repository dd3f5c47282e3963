#pragma once
// Adobe preset files written by the tests from the published layouts: descriptor bytes built item
// by item, colour swatch and swatch exchange files, and gradient files of versions 3 and 5.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

// Big-endian bytes, and descriptors as the published structure lays them out.
class DescriptorBytes {
public:
    DescriptorBytes& raw(const QByteArray& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    DescriptorBytes& u16(quint16 value)
    {
        const quint16 bigEndian = qToBigEndian(value);
        return raw(QByteArray(reinterpret_cast<const char*>(&bigEndian), 2));
    }
    DescriptorBytes& u32(quint32 value)
    {
        const quint32 bigEndian = qToBigEndian(value);
        return raw(QByteArray(reinterpret_cast<const char*>(&bigEndian), 4));
    }
    DescriptorBytes& f32(float value) { return u32(std::bit_cast<quint32>(value)); }
    DescriptorBytes& f64(double value)
    {
        const quint64 bigEndian = qToBigEndian(std::bit_cast<quint64>(value));
        return raw(QByteArray(reinterpret_cast<const char*>(&bigEndian), 8));
    }
    // UTF-16 big-endian code units, without a count.
    DescriptorBytes& utf16(const QString& text)
    {
        for (QChar c : text) u16(c.unicode());
        return *this;
    }
    // A key as writers store it: four characters with length 0, others with their length.
    DescriptorBytes& key(const QByteArray& key) { return key.size() == 4 ? u32(0).raw(key) : u32(key.size()).raw(key); }
    DescriptorBytes& unicode(const QString& text) { return u32(quint32(text.size())).utf16(text); }
    // The start of a descriptor: an empty Unicode name, the class ID and the item count.
    DescriptorBytes& descriptor(const QByteArray& classId, quint32 count) { return unicode(QString()).key(classId).u32(count); }
    DescriptorBytes& item(const QByteArray& itemKey, const QByteArray& type) { return key(itemKey).raw(type); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

namespace adobePresetFixtures {

// ---- Colour swatch files ----

struct ACORecord {
    quint16 colorSpace;
    std::array<quint16, 4> components;
    QString name;  // version 2 only
};

inline DescriptorBytes& acoRecord(DescriptorBytes& out, const ACORecord& record)
{
    out.u16(record.colorSpace);
    for (quint16 component : record.components) out.u16(component);
    return out;
}

// A block of version 1 records.
inline QByteArray acoVersion1(const QList<ACORecord>& records)
{
    DescriptorBytes out;
    out.u16(1).u16(quint16(records.size()));
    for (const ACORecord& record : records) acoRecord(out, record);
    return out.bytes();
}

// A block of version 2 records: each name with its count of code units including the terminator.
inline QByteArray acoVersion2(const QList<ACORecord>& records)
{
    DescriptorBytes out;
    out.u16(2).u16(quint16(records.size()));
    for (const ACORecord& record : records) acoRecord(out, record).u16(0).u16(quint16(record.name.size() + 1)).utf16(record.name).u16(0);
    return out.bytes();
}

// ---- Swatch exchange files ----

inline QByteArray aseBlock(quint16 marker, const QByteArray& content)
{
    return DescriptorBytes().u16(marker).u32(quint32(content.size())).raw(content).bytes();
}

// A name as the blocks store it: the count of code units and the units, the terminator included.
inline DescriptorBytes aseName(const QString& name) { return std::move(DescriptorBytes().u16(quint16(name.size() + 1)).utf16(name).u16(0)); }

inline QByteArray aseColor(const QString& name, const QByteArray& model, const QList<float>& values, quint16 colorType = 2)
{
    DescriptorBytes content = aseName(name);
    content.raw(model);
    for (float value : values) content.f32(value);
    content.u16(colorType);
    return aseBlock(0x0001, content.bytes());
}
inline QByteArray aseGroupStart(const QString& name) { return aseBlock(0xC001, aseName(name).bytes()); }
inline QByteArray aseGroupEnd() { return aseBlock(0xC002, {}); }

inline QByteArray aseFile(const QList<QByteArray>& blocks, quint32 blockCount)
{
    DescriptorBytes out;
    out.raw("ASEF").u16(1).u16(0).u32(blockCount);
    for (const QByteArray& block : blocks) out.raw(block);
    return out.bytes();
}
inline QByteArray aseFile(const QList<QByteArray>& blocks) { return aseFile(blocks, quint32(blocks.size())); }

// ---- Gradient files, version 3 ----

struct GRD3ColorStop {
    quint32 location, midPoint;
    quint16 colorModel;
    std::array<quint16, 4> components;
    quint16 type;
};
struct GRD3TransparencyStop {
    quint32 location, midPoint;
    quint16 opacity;
};
struct GRD3Gradient {
    QByteArray name;
    QList<GRD3ColorStop> colorStops;
    QList<GRD3TransparencyStop> transparencyStops;
};

inline QByteArray grdVersion3(const QList<GRD3Gradient>& gradients)
{
    DescriptorBytes out;
    out.raw("8BGR").u16(3).u16(quint16(gradients.size()));
    for (const GRD3Gradient& gradient : gradients) {
        out.raw(QByteArray(1, char(gradient.name.size()))).raw(gradient.name);
        out.u16(quint16(gradient.colorStops.size()));
        for (const GRD3ColorStop& stop : gradient.colorStops) {
            out.u32(stop.location).u32(stop.midPoint).u16(stop.colorModel);
            for (quint16 component : stop.components) out.u16(component);
            out.u16(stop.type);
        }
        out.u16(quint16(gradient.transparencyStops.size()));
        for (const GRD3TransparencyStop& stop : gradient.transparencyStops) out.u32(stop.location).u32(stop.midPoint).u16(stop.opacity);
        out.raw(QByteArray(6, '\0'));
    }
    return out.bytes();
}

// ---- Gradient files, version 5 ----

// One gradient object of the "GrdL" list: its "Grad" descriptor's items, already written.
struct GRD5Gradient {
    quint32 itemCount;
    QByteArray items;
};

inline QByteArray grdVersion5(const QList<GRD5Gradient>& gradients)
{
    DescriptorBytes out;
    out.raw("8BGR").u16(5).u32(16).descriptor("null", 1).item("GrdL", "VlLs").u32(quint32(gradients.size()));
    for (const GRD5Gradient& gradient : gradients)
        out.raw("Objc").descriptor("Grdn", 1).item("Grad", "Objc").descriptor("Grdn", gradient.itemCount).raw(gradient.items);
    return out.bytes();
}

// A colour stop element of "Clrs": the colour object (class and its items, written), then the stop's
// "Type", "Lctn" and "Mdpn".
inline QByteArray grd5ColorStop(const QByteArray& colorClass, quint32 colorItems, const QByteArray& colorContent, const QByteArray& type,
                                quint32 location, quint32 midPoint = 50)
{
    DescriptorBytes out;
    out.raw("Objc").descriptor("Clrt", 4).item("Clr ", "Objc").descriptor(colorClass, colorItems).raw(colorContent);
    out.item("Type", "enum").key("Clry").key(type).item("Lctn", "long").u32(location).item("Mdpn", "long").u32(midPoint);
    return out.bytes();
}

inline QByteArray grd5TransparencyStop(double opacityPercent, quint32 location, quint32 midPoint = 50)
{
    DescriptorBytes out;
    out.raw("Objc").descriptor("TrnS", 3).item("Opct", "UntF").raw("#Prc").f64(opacityPercent);
    out.item("Lctn", "long").u32(location).item("Mdpn", "long").u32(midPoint);
    return out.bytes();
}

// A solid gradient: name, form, smoothness and the two stop lists.
inline GRD5Gradient grd5Solid(const QString& name, const QList<QByteArray>& colorStops, const QList<QByteArray>& transparencyStops)
{
    DescriptorBytes items;
    items.item("Nm  ", "TEXT").unicode(name).item("GrdF", "enum").key("GrdF").key("CstS").item("Intr", "doub").f64(4096);
    items.item("Clrs", "VlLs").u32(quint32(colorStops.size()));
    for (const QByteArray& stop : colorStops) items.raw(stop);
    items.item("Trns", "VlLs").u32(quint32(transparencyStops.size()));
    for (const QByteArray& stop : transparencyStops) items.raw(stop);
    return {5, items.bytes()};
}

// ---- PackBits ----

// Rows stored as PackBits literal packets, after the table of their 16-bit lengths.
inline QByteArray packBitsRows(const QByteArray& samples, int rows)
{
    const qsizetype rowLength = rows > 0 ? samples.size() / rows : 0;
    QList<QByteArray> packed;
    for (int row = 0; row < rows; ++row) {
        QByteArray out;
        const QByteArray line = samples.mid(row * rowLength, rowLength);
        for (qsizetype at = 0; at < line.size(); at += 128) {
            const QByteArray literal = line.mid(at, 128);
            out += char(literal.size() - 1);
            out += literal;
        }
        packed.append(out);
    }
    DescriptorBytes out;
    for (const QByteArray& row : packed) out.u16(quint16(row.size()));
    for (const QByteArray& row : packed) out.raw(row);
    return out.bytes();
}

// ---- Pattern records ----

struct PatternChannel {
    quint16 depth = 8;
    QByteArray samples;  // rows top to bottom
    quint8 compression = 0;
};

// A channel array: the written flag, the length and the channel of `rows` × `width` samples.
inline QByteArray patternChannelArray(const PatternChannel& channel, quint16 width, quint16 height)
{
    const QByteArray data = channel.compression == 1 ? packBitsRows(channel.samples, height) : channel.samples;
    DescriptorBytes content;
    content.u32(channel.depth).u32(0).u32(0).u32(height).u32(width).u16(channel.depth).raw(QByteArray(1, char(channel.compression))).raw(data);
    return DescriptorBytes().u32(1).u32(quint32(content.bytes().size())).raw(content.bytes()).bytes();
}
inline QByteArray absentChannelArray() { return DescriptorBytes().u32(0).bytes(); }

struct PatternRecord {
    quint32 mode = 3;
    quint16 width = 1, height = 1;
    QString name = QStringLiteral("P");
    QByteArray identifier = "id";
    QByteArray colorTable;  // indexed only: 768 bytes
    QList<QByteArray> channelArrays;
    QByteArray alphaArray = absentChannelArray();
};

inline QByteArray patternRecord(const PatternRecord& record)
{
    DescriptorBytes out;
    out.u32(1).u32(record.mode).u16(record.height).u16(record.width).unicode(record.name);
    out.raw(QByteArray(1, char(record.identifier.size()))).raw(record.identifier);
    if (record.mode == 2) out.raw(record.colorTable.leftJustified(768, '\0', true)).u16(0).u16(0);
    out.raw(QByteArray(24, '\0')).u32(quint32(record.channelArrays.size()));
    for (const QByteArray& array : record.channelArrays) out.raw(array);
    out.u32(0);  // no user mask
    out.raw(record.alphaArray);
    return out.bytes();
}

inline QByteArray patternFile(const QList<QByteArray>& records, quint32 count)
{
    DescriptorBytes out;
    out.raw("8BPT").u16(1).u32(count);
    for (const QByteArray& record : records) out.raw(record);
    return out.bytes();
}
inline QByteArray patternFile(const QList<QByteArray>& records) { return patternFile(records, quint32(records.size())); }

// Length-prefixed records padded to 4 bytes, as brush and tool preset files hold them; a length
// above a record's own size is written as that length with filler.
inline QByteArray lengthPrefixedRecords(const QList<QByteArray>& records, const QList<quint32>& lengths = {})
{
    DescriptorBytes out;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const quint32 length = i < lengths.size() ? lengths[i] : quint32(records[i].size());
        out.u32(length).raw(records[i].leftJustified(length, '\0'));
        out.raw(QByteArray((4 - length % 4) % 4, '\0'));
    }
    return out.bytes();
}

// ---- Brush files ----

struct Tip {
    QByteArray identifier;
    quint16 width = 2, height = 2, depth = 8;
    QByteArray samples;
    bool packBits = false;
};

inline QByteArray tipImageData(const Tip& tip)
{
    return QByteArray(1, char(tip.packBits ? 1 : 0)) + (tip.packBits ? packBitsRows(tip.samples, tip.height) : tip.samples);
}

// A sampled record of versions 1 and 2.
inline QByteArray sampledBrushRecord(const Tip& tip, quint16 version)
{
    DescriptorBytes body;
    body.u32(0).u16(25);
    if (version == 2) body.u32(1).u16(0);  // an empty name: its terminator
    body.raw(QByteArray(1, '\1')).u16(0).u16(0).u16(tip.height).u16(tip.width).raw(QByteArray(16, '\0')).u16(tip.depth).raw(tipImageData(tip));
    return DescriptorBytes().u16(2).u32(quint32(body.bytes().size())).raw(body.bytes()).bytes();
}
inline QByteArray computedBrushRecord(quint32 statedSize, quint16 version)
{
    return DescriptorBytes().u16(1).u32(statedSize).raw(QByteArray(version == 1 ? 14 : int(statedSize), '\7')).bytes();
}
inline QByteArray brushFileVersion1Or2(quint16 version, const QList<QByteArray>& records)
{
    DescriptorBytes out;
    out.u16(version).u16(quint16(records.size()));
    for (const QByteArray& record : records) out.raw(record);
    return out.bytes();
}

// A record of a tip section of subversion 1 or 2, with the length it states and its padding.
inline QByteArray tipSectionRecord(const Tip& tip, quint16 subversion, std::optional<quint32> statedLength = std::nullopt)
{
    DescriptorBytes body;
    body.raw(QByteArray(1, char(tip.identifier.size()))).raw(tip.identifier);
    body.raw(QByteArray(subversion == 1 ? 10 : 264, '\0')).u32(0).u32(0).u32(tip.height).u32(tip.width).u16(tip.depth).raw(tipImageData(tip));
    if (subversion == 2) body.raw(QByteArray(8, '\0'));
    const quint32 length = statedLength.value_or(quint32(body.bytes().size()));
    return DescriptorBytes().u32(length).raw(body.bytes()).raw(QByteArray((4 - length % 4) % 4, '\0')).bytes();
}

// A tagged section of brush and tool preset files: "8BIM", the key, the size and the content.
inline QByteArray section(const QByteArray& key, const QByteArray& content)
{
    return DescriptorBytes().raw("8BIM").raw(key).u32(quint32(content.size())).raw(content).bytes();
}

// A brush file of version 6: the tips, the patterns and the descriptor bytes (with their version).
inline QByteArray brushFileVersion6(quint16 subversion, const QByteArray& tips, const QByteArray& patterns, const QByteArray& descriptor)
{
    return DescriptorBytes().u16(6).u16(subversion).bytes() + section("samp", tips) + section("patt", patterns) + section("desc", descriptor);
}

// ---- Tool preset files ----

// The tool section: a value, the tool count, and per tool its name and descriptor bytes (version first).
inline QByteArray toolPresetTools(const QList<std::pair<QString, QByteArray>>& tools)
{
    DescriptorBytes out;
    out.raw("8BIM").raw("tptp").u32(0).u32(quint32(tools.size()));
    for (const auto& [name, descriptor] : tools) out.unicode(name).raw(descriptor);
    return out.bytes();
}

inline QByteArray toolPresetFile(const QList<QByteArray>& sections)
{
    DescriptorBytes out;
    out.raw("8BTP").u32(0).u32(0);
    for (const QByteArray& s : sections) out.raw(s);
    return out.bytes();
}

}  // namespace adobePresetFixtures
