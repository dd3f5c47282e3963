#pragma once
// Pixel sources and builders for the Photoshop writer tests: planar channels held in memory, and
// layers, groups and masks described the way the image's export describes them.

#include "engine/storage/QVLayerBuilder.h"
#include "engine/storage/QVPhotoshopDocument.h"
#include "engine/storage/TavPackBits.h"
#include "engine/formats/QVPhotoshopDocumentWriter.h"
#include "util/TavResources.h"

#include <QBuffer>
#include <QList>

#include <memory>

namespace psdWriterFixture {

// Planar 8-bit channels of w × h pixels; records the components whose row lengths were asked.
class PlanarSource : public QVLayerBuilderProtocol {
public:
    PlanarSource(int w, int h, QList<QByteArray> planes) : m_w(w), m_h(h), m_planes(std::move(planes)) {}
    static std::shared_ptr<PlanarSource> filled(int w, int h, QList<char> values)
    {
        QList<QByteArray> planes;
        for (char v : values) planes.append(QByteArray(qsizetype(w) * h, v));
        return std::make_shared<PlanarSource>(w, h, planes);
    }
    QByteArray separatedChannelsData() override { return m_planes.join(); }
    QByteArray dataForChannel(unsigned channel) override { return m_planes.value(qsizetype(channel)); }
    uint32_t calculateRowLengthsChannel(uint8_t* table, int channel) override
    {
        askedComponents.append(channel);
        uint32_t sum = 0;
        const qsizetype first = channel < 0 ? 0 : channel;
        const qsizetype end = channel < 0 ? m_planes.size() : std::min(qsizetype(channel) + 1, m_planes.size());
        for (qsizetype c = first; c < end; ++c) {
            for (int y = 0; y < m_h; ++y) {
                const auto* row = reinterpret_cast<const uint8_t*>(m_planes[c].constData()) + qsizetype(y) * m_w;
                const auto length = uint16_t(TavPackBits::encode(row, size_t(m_w), 1, nullptr));
                if (table) {
                    *table++ = uint8_t(length >> 8);
                    *table++ = uint8_t(length);
                }
                sum += length;
            }
        }
        return sum;
    }
    const QList<QByteArray>& planes() const { return m_planes; }
    QList<int> askedComponents;

private:
    int m_w, m_h;
    QList<QByteArray> m_planes;
};

inline QVariantMap blendMap()
{
    return TavResources::propertyListNamed(QStringLiteral("QVLayerBlendingModeEnumMap")).value_or(QVariantMap());
}

// A visible, opaque layer without pixels, normal blending.
inline QVLayerBuilder::Ptr builderNamed(const QString& name, bool visible = true)
{
    auto builder = QVLayerBuilder::createWithBlendingModeMap(blendMap());
    builder->name = name;
    builder->isVisible = visible;
    builder->opacity = 255;
    builder->containsAlpha = true;
    builder->numberOfColorChannels = 3;
    builder->blendingMode = 1;
    return builder;
}

// A layer at (left, top) whose planes are R, G, B and A.
inline QVLayerBuilder::Ptr pixelBuilder(const QString& name, std::shared_ptr<PlanarSource> source, int w, int h, int left = 0, int top = 0)
{
    auto builder = builderNamed(name);
    builder->left = left;
    builder->top = top;
    builder->right = left + w;
    builder->bottom = top + h;
    builder->layerGenerator = std::move(source);
    return builder;
}

// A group whose children end with its group end.
inline QVLayerBuilder::Ptr groupWith(const QString& name, const QVLayerBuilder::List& children, bool closed, bool visible = true)
{
    auto group = builderNamed(name, visible);
    group->setLayerBuildersClosedFolder(children + QVLayerBuilder::List{builderNamed(QStringLiteral("</Layer set>"))}, closed);
    return group;
}

// The bytes a writer produces, through a stream over memory.
inline QByteArray writtenBytes(QVDocumentBlockWriter& writer)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TavOutputStream stream(buffer);
    writer.writeBlockToStream(stream);
    return bytes;
}

// The whole file written from the document into memory.
inline QByteArray writtenFile(QVPhotoshopDocument document, QVLayerGeneratorPtr composite)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    TavOutputStream stream(buffer);
    QVPhotoshopDocumentWriter writer(std::move(document));
    writer.setLayerGenerator(std::move(composite));
    const std::optional<TavError> error = writer.writeDocumentToStream(stream);
    EXPECT_FALSE(error.has_value()) << (error && error->underlying ? error->underlying->message.toStdString() : "");
    return bytes;
}

}  // namespace psdWriterFixture
