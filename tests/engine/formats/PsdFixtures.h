#pragma once
// Small layered documents written byte by byte by the tests, as the published format lays them
// out: every length field is computed from what follows it, unless a case overrides it to make
// a damaged file.

#include "engine/formats/TavBytes.h"
#include "tests/engine/formats/FormatsTestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <bit>
#include <cstdint>
#include <optional>

namespace psdFixture {

// A value of the given width, most significant byte first.
inline QByteArray be(uint64_t value, int width)
{
    QByteArray out;
    for (int i = width - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}
inline QByteArray be16(uint32_t value) { return be(value, 2); }
inline QByteArray be32(uint32_t value) { return be(value, 4); }

// An additional layer information block.
inline QByteArray block(const char* key, const QByteArray& payload)
{
    return QByteArray("8BIM") + key + be32(uint32_t(payload.size())) + payload;
}
inline QByteArray unicodeNameBlock(const QString& name, uint32_t padding = 0)
{
    QByteArray payload = be32(uint32_t(name.size()));
    for (QChar c : name) payload += be16(c.unicode());
    return block("luni", payload + QByteArray(int(padding), '\0'));
}
inline QByteArray sectionBlock(uint32_t type, const char* blendKey = nullptr)
{
    return block("lsct", be32(type) + (blendKey ? QByteArray("8BIM") + blendKey : QByteArray()));
}

// An image resource with its name (length byte, name, padding to an even total) and data.
inline QByteArray resource(uint16_t id, const QByteArray& data, const QByteArray& name = {})
{
    QByteArray out = QByteArray("8BIM") + be16(id) + char(name.size()) + name;
    if ((1 + name.size()) % 2) out += '\0';
    out += be32(uint32_t(data.size())) + data;
    if (data.size() % 2) out += '\0';
    return out;
}
// Resolution info: 16.16 fixed point horizontally and vertically, inches.
inline QByteArray resolutionResource(uint32_t fixed)
{
    return resource(1005, be32(fixed) + be16(1) + be16(1) + be32(fixed) + be16(1) + be16(1));
}

inline QByteArray beDouble(double value) { return be(std::bit_cast<uint64_t>(value), 8); }
inline QByteArray beFloat(float value) { return be32(std::bit_cast<uint32_t>(value)); }

// The type tool block of a type layer: transform, a text descriptor with one text item, an empty
// warp descriptor and the text bounds.
inline QByteArray typeToolBlock()
{
    QByteArray payload = be16(1);
    for (double v : {1.0, 0.0, 0.0, 1.0, 5.0, 6.0}) payload += beDouble(v);
    payload += be16(50) + be32(16);
    payload += be32(0) + be32(0) + "TxLr" + be32(1) + be32(0) + "Txt " + "TEXT" + be32(2) + be16('H') + be16('i');
    payload += be16(1) + be32(16) + be32(0) + be32(0) + "warp" + be32(0);
    for (float v : {1.0f, 2.0f, 30.0f, 40.0f}) payload += beFloat(v);
    return block("TySh", payload);
}

struct Channel {
    int16_t id = 0;
    uint16_t compression = 0;
    QByteArray data;  // what follows the compression code
    std::optional<uint32_t> declaredLength{};
    uint32_t length() const { return declaredLength.value_or(uint32_t(2 + data.size())); }
};

struct Mask {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    uint8_t defaultColor = 0;
    uint8_t flags = 0;
    uint32_t size = 20;
};

struct Layer {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    QList<Channel> channels;
    QByteArray blendKey = "norm";
    uint8_t opacity = 255;
    uint8_t clipping = 0;
    uint8_t flags = 0;
    std::optional<Mask> mask;
    QByteArray pascalName;
    QByteArray blocks;
    bool withoutVariablePart = false;

    QByteArray variablePart() const
    {
        if (withoutVariablePart) return {};
        QByteArray out;
        if (mask) {
            out += be32(mask->size) + be32(uint32_t(mask->top)) + be32(uint32_t(mask->left)) + be32(uint32_t(mask->bottom)) +
                   be32(uint32_t(mask->right)) + char(mask->defaultColor) + char(mask->flags);
            out += QByteArray(mask->size == 20 ? 2 : int(mask->size) - 18, '\0');
        } else {
            out += be32(0);
        }
        out += be32(0);  // blending ranges
        out += char(pascalName.size()) + pascalName;
        out += QByteArray((4 - (1 + pascalName.size()) % 4) % 4, '\0');
        return out + blocks;
    }
    QByteArray record() const
    {
        QByteArray out = be32(uint32_t(top)) + be32(uint32_t(left)) + be32(uint32_t(bottom)) + be32(uint32_t(right));
        out += be16(uint32_t(channels.size()));
        for (const Channel& c : channels) out += be16(uint16_t(c.id)) + be32(c.length());
        const QByteArray extra = variablePart();
        return out + "8BIM" + blendKey + char(opacity) + char(clipping) + char(flags) + '\0' + be32(uint32_t(extra.size())) + extra;
    }
    QByteArray channelData() const
    {
        QByteArray out;
        for (const Channel& c : channels)
            if (c.length() > 0) out += be16(c.compression) + c.data;
        return out;
    }
};

// The layer info: the count, the records bottom first, then their channel data.
inline QByteArray layerInfo(const QList<Layer>& layers, std::optional<int16_t> count = std::nullopt)
{
    QByteArray out = be16(uint16_t(count.value_or(int16_t(layers.size()))));
    for (const Layer& layer : layers) out += layer.record();
    for (const Layer& layer : layers) out += layer.channelData();
    return out;
}

struct Document {
    QByteArray signature = "8BPS";
    uint16_t version = 1;
    uint16_t channels = 3;
    uint32_t height = 2, width = 2;
    uint16_t depth = 8;
    uint16_t colorMode = 3;
    QByteArray resources;  // empty: no resources section
    QList<Layer> layers;
    std::optional<int16_t> layerCount;
    bool withoutLayerSection = false;
    QByteArray globalBlocks;  // additional information after the global layer mask info
    std::optional<QByteArray> sectionTail;  // what follows the layer info instead of the global information
    uint16_t compositeCompression = 0;
    std::optional<QByteArray> composite;  // planar samples after the compression code; zeros of the size without one

    QByteArray bytes() const
    {
        QByteArray out = signature + be16(version) + QByteArray(6, '\0') + be16(channels) + be32(height) + be32(width) + be16(depth) +
                         be16(colorMode);
        out += be32(0);  // colour mode data
        out += be32(uint32_t(resources.size())) + resources;
        if (withoutLayerSection) {
            out += be32(0);
        } else {
            QByteArray info = layers.isEmpty() && !layerCount ? QByteArray() : layerInfo(layers, layerCount);
            if (info.size() % 2) info += '\0';
            const QByteArray section = be32(uint32_t(info.size())) + info + (sectionTail ? *sectionTail : be32(0) + globalBlocks);
            out += be32(uint32_t(section.size())) + section;
        }
        out += be16(compositeCompression);
        out += composite ? *composite : QByteArray(qsizetype(channels) * height * width * (depth / 8), '\0');
        return out;
    }
};

// A layer of width × height 8-bit pixels with the given channels stored raw, each channel's
// samples all equal to its value.
inline Layer rawLayer(int32_t width, int32_t height, std::initializer_list<std::pair<int16_t, uint8_t>> channels)
{
    Layer layer;
    layer.bottom = height;
    layer.right = width;
    for (const auto& [id, value] : channels) layer.channels.append({id, 0, QByteArray(width * height, char(value))});
    return layer;
}

inline Layer namedLayer(const QString& name, QByteArray blocks = {})
{
    Layer layer = rawLayer(1, 1, {{0, 1}, {1, 2}, {2, 3}});
    layer.blocks = unicodeNameBlock(name) + blocks;
    return layer;
}

}  // namespace psdFixture
