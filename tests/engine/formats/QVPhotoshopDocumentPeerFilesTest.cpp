// Files that other programs wrote read as psd-tools reads them: names, rectangles, visibility,
// opacity, blend keys, groups, every layer's pixels and the stored composite. Each writer has its
// own ways at the edges: ZIP channels, legacy names only and a layer info length one byte beyond
// its content (ImageMagick), resources and PackBits (GIMP), layers cropped to their content and
// names ending in U+0000 (Krita), a type layer and raw channels (ag-psd).

#include "engine/formats/QVPhotoshopDocumentReader.h"
#include "tests/engine/formats/PsdPeerFiles.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// The pixels the reader delivered, by block name.
using DeliveredBlocks = QHash<QString, QByteArray>;

QString kindOf(const QVLayer& layer)
{
    if (layer.type == QVLayer::kOpenFolder || layer.type == QVLayer::kClosedFolder) return QStringLiteral("group");
    return layer.textAttributes ? QStringLiteral("type") : QStringLiteral("pixel");
}

// Pixels as the summary gives them: the channel count and the SHA-256 of the delivered block
// (8-bit samples interleaved, the transparency last).
void insertPixels(QJsonObject& entry, qsizetype numberOfChannels, const QByteArray& block)
{
    entry.insert("channels", qint64(numberOfChannels));
    entry.insert("sha256", QString::fromLatin1(QCryptographicHash::hash(block, QCryptographicHash::Sha256).toHex()));
}

QJsonObject summaryOfLayer(const QVLayer& layer, const DeliveredBlocks& blocks)
{
    QJsonObject entry{{"name", layer.name}, {"kind", kindOf(layer)}, {"top", layer.top}, {"left", layer.left},
                      {"bottom", layer.bottom}, {"right", layer.right}, {"visible", layer.isVisible()},
                      {"opacity", layer.opacity}, {"blendMode", layer.blendModeKey}};
    if (layer.type == QVLayer::kLayer && layer.width() > 0 && layer.height() > 0)
        insertPixels(entry, layer.numberOfChannels(), blocks.value(layer.tempName));
    return entry;
}

// The records, bottom first, as a tree: an end of group opens the content of the group record
// that closes it further up.
QJsonArray layerTree(const QList<QVRLEOptimizedLayer>& records, const DeliveredBlocks& blocks)
{
    QList<QJsonArray> levels{QJsonArray()};
    for (const QVRLEOptimizedLayer& record : records) {
        const QVLayer& layer = record.layer;
        if (layer.type == QVLayer::kFolderEnd) {
            levels.append(QJsonArray());
            continue;
        }
        QJsonObject entry = summaryOfLayer(layer, blocks);
        if (kindOf(layer) == QLatin1String("group")) entry.insert("children", levels.size() > 1 ? levels.takeLast() : QJsonArray());
        levels.last().append(entry);
    }
    return levels.first();
}

}  // namespace

TEST(PhotoshopPeerFiles, ReadAsPsdToolsReadsThem)
{
    for (const char* fixture : {"imagemagick-shapes", "gimp-shapes", "krita-shapes", "agpsd-shapes", "gimp-eight"}) {
        SCOPED_TRACE(fixture);
        const QJsonObject expected = psdPeerFiles::summaryOf(QString::fromLatin1(fixture));
        DeliveredBlocks blocks;
        QVPhotoshopDocumentReader reader(psdPeerFiles::path(QString::fromLatin1(fixture) + QStringLiteral(".psd")));
        reader.setTempDataBlock([&](const QVariantMap& dictionary, const QByteArray& pixels) {
            blocks.insert(dictionary.value(QStringLiteral("tempName")).toString(), pixels);
        });
        const QVPhotoshopDocument* document = reader.document();
        ASSERT_TRUE(document) << reader.error()->underlying->message.toStdString();
        EXPECT_EQ(document->width, expected.value("width").toInt());
        EXPECT_EQ(document->height, expected.value("height").toInt());
        EXPECT_EQ(document->depth, expected.value("depth").toInt());
        // The composite follows the layer and mask section: read from the wrong place it would differ.
        QJsonObject composite;
        insertPixels(composite, document->numberOfChannelsInImage, blocks.value(document->tempName));
        EXPECT_EQ(composite, expected.value("composite").toObject()) << "read: " << QJsonDocument(composite).toJson().toStdString();
        const QJsonArray layers = layerTree(document->layers, blocks);
        EXPECT_EQ(layers, expected.value("layers").toArray()) << "read:\n" << QJsonDocument(layers).toJson().toStdString();
    }
}
