#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/formats/QVHorizontalLineRLEEncoder.h"
#include "engine/formats/QVPhotoshopDocumentReader.h"
#include "engine/formats/TavDataZIP.h"
#include "engine/formats/TavOutputStream.h"
#include "tests/engine/formats/PsdFixtures.h"
#include "tests/engine/formats/PsdPeerFiles.h"
#include "tests/support/TemporarySettings.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace psdFixture;

namespace {

QStringList childNames(const TavGroupMerger& group)
{
    QStringList names;
    for (const auto& child : group.mergersArray()) names.append(child->name());
    return names;
}

// A background, a group holding a masked layer, and a hidden layer on top; 4 × 3 pixels.
Document layeredDocument()
{
    Document file;
    file.width = 4;
    file.height = 3;
    Layer background = rawLayer(4, 3, {{-1, 255}, {0, 10}, {1, 20}, {2, 30}});
    background.blocks = unicodeNameBlock(QStringLiteral("Background"));
    Layer masked = rawLayer(2, 2, {{-1, 255}, {0, 200}, {1, 0}, {2, 0}});
    masked.blocks = unicodeNameBlock(QStringLiteral("Masked"));
    masked.mask = Mask{0, 0, 1, 2, 255, 0, 20};
    masked.channels.append({-2, 0, hexBytes("8040")});
    Layer end = rawLayer(0, 0, {});
    end.blocks = sectionBlock(3);
    Layer group = rawLayer(0, 0, {});
    group.blocks = unicodeNameBlock(QStringLiteral("Group")) + sectionBlock(1, "pass");
    Layer hidden = rawLayer(1, 1, {{0, 1}, {1, 2}, {2, 3}});
    hidden.blocks = unicodeNameBlock(QStringLiteral("Hidden"));
    hidden.flags = 0x02;
    file.layers = {background, end, masked, group, hidden};
    return file;
}

}  // namespace

// The import road: every block becomes a temporary storage under its name while the phase lasts,
// and the engine builds the layer tree from the exchange dictionary.
TEST(PhotoshopImport, BlocksBecomeTemporaryStoragesAndTheEngineBuildsTheLayers)
{
    TemporarySettings settings;
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    manager.startTemp();
    QVPhotoshopDocumentReader reader(layeredDocument().bytes());
    reader.setTempDataBlock(manager.tempDataBlock());
    const QVariantMap dictionary = reader.serializedDocument();
    ASSERT_FALSE(dictionary.isEmpty()) << (reader.error() ? reader.error()->underlying->message.toStdString() : "");

    QStringList names{dictionary.value(QStringLiteral("tempName")).toString()};
    for (const QVRLEOptimizedLayer& record : reader.document()->layers) {
        names.append(record.layer.tempName);
        if (record.layer.mask) names.append(record.layer.mask->tempName);
    }
    for (const QString& name : names) EXPECT_TRUE(manager.tempStorageWithName(name).has_value()) << name.toStdString();
    // The group's records carry no pixels: the null marker stands for them.
    EXPECT_TRUE(manager.tempStorageWithName(reader.document()->layers.at(3).layer.tempName)->isNullPlaceholder());

    std::optional<TavError> error;
    const auto image = TavImageStoredForm::createWithPSDDictionaryError(dictionary, error);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), TavSize(4, 3));
    const TavRootLayers& root = *image->rootLayers();
    EXPECT_EQ(childNames(root), QStringList({"Background", "Group", "Hidden"}));
    const auto& group = static_cast<const TavGroupMerger&>(*root.mergersArray().at(1));
    EXPECT_EQ(childNames(group), QStringList({"Masked", "Mask"}));
    EXPECT_FALSE(root.mergersArray().at(2)->isEnabled());
    EXPECT_TRUE(root.mergersArray().at(2)->isSelected());

    manager.endTemp();
    for (const QString& name : names) EXPECT_FALSE(manager.tempStorageWithName(name).has_value());
}

// A file without layers opens as one "Background" layer made from the composite.
TEST(PhotoshopImport, ALayerlessFileOpensAsItsComposite)
{
    TemporarySettings settings;
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    manager.startTemp();
    Document flat;
    flat.width = 2;
    flat.height = 1;
    flat.composite = hexBytes("010211122122");
    QVPhotoshopDocumentReader reader(flat.bytes());
    reader.setTempDataBlock(manager.tempDataBlock());
    std::optional<TavError> error;
    const auto image = TavImageStoredForm::createWithPSDDictionaryError(reader.serializedDocument(), error);
    ASSERT_TRUE(image);
    EXPECT_EQ(childNames(*image->rootLayers()), QStringList({"Background"}));
    manager.endTemp();
}

// Without a callback the blocks become working files in the folders named after them.
TEST(PhotoshopImport, WithoutACallbackBlocksBecomeWorkingFiles)
{
    Document file = layeredDocument();
    QVPhotoshopDocumentReader reader(file.bytes());
    const QVariantMap dictionary = reader.serializedDocument();
    const QString composite = dictionary.value(QStringLiteral("completeImageDataPath")).toString();
    EXPECT_EQ(QFileInfo(composite).dir().dirName(), QStringLiteral("completeImageData"));
    const QVariantMap hidden = dictionary.value(QStringLiteral("layers")).toList().at(0).toMap();
    const QString layerPath = hidden.value(QStringLiteral("layerDataPath")).toString();
    EXPECT_EQ(QFileInfo(layerPath).dir().dirName(), QStringLiteral("layerData"));
    QFile layerFile(layerPath);
    ASSERT_TRUE(layerFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(layerFile.readAll(), hexBytes("010203"));
    EXPECT_FALSE(hidden.contains(QStringLiteral("tempName")));
    const QVariantMap group = dictionary.value(QStringLiteral("layers")).toList().at(1).toMap();
    const QVariantMap mask = group.value(QStringLiteral("layers")).toList().at(0).toMap().value(QStringLiteral("mask")).toMap();
    EXPECT_EQ(QFileInfo(mask.value(QStringLiteral("dataPath")).toString()).dir().dirName(), QStringLiteral("maskData"));
    for (const QString& folder : {QStringLiteral("completeImageData"), QStringLiteral("layerData"), QStringLiteral("maskData")})
        zip::deleteTemporaryDirectory(folder);
}

// A type layer opens as its pixels, with the editable text layer the engine makes from its
// settings beside it.
TEST(PhotoshopImport, ATypeLayerKeepsItsPixels)
{
    TemporarySettings settings;
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    manager.startTemp();
    Document file;
    file.layers = {namedLayer(QStringLiteral("type"), typeToolBlock())};
    QVPhotoshopDocumentReader reader(file.bytes());
    reader.setTempDataBlock(manager.tempDataBlock());
    std::optional<TavError> error;
    const auto image = TavImageStoredForm::createWithPSDDictionaryError(reader.serializedDocument(), error);
    ASSERT_TRUE(image);
    EXPECT_TRUE(childNames(*image->rootLayers()).contains(QStringLiteral("type")));
    manager.endTemp();
}

// A file another program wrote opens as its eight raster layers, and the display shows what
// psd-tools composites from them, within one unit per channel.
TEST(PhotoshopImport, APeerFileShowsTheCompositeOfItsLayers)
{
    TemporarySettings settings;
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    manager.startTemp();
    QVPhotoshopDocumentReader reader(psdPeerFiles::path(QStringLiteral("gimp-eight.psd")));
    reader.setTempDataBlock(manager.tempDataBlock());
    std::optional<TavError> error;
    const auto image = TavImageStoredForm::createWithPSDDictionaryError(reader.serializedDocument(), error);
    ASSERT_TRUE(image);
    const auto& layers = image->rootLayers()->mergersArray();
    ASSERT_EQ(layers.size(), 8u);
    for (const auto& layer : layers) EXPECT_TRUE(std::dynamic_pointer_cast<TavLayer3>(layer)) << layer->name().toStdString();

    const QImage expected = QImage(psdPeerFiles::path(QStringLiteral("gimp-eight-composite.png"))).convertToFormat(QImage::Format_RGBA8888);
    image->renders().cleanDisplayBufferInLevel(1);
    const auto display = image->renders().getGLBufferForLevel(1)->exportToRAMStorage();
    ASSERT_TRUE(display);
    ASSERT_EQ(QSize(display->width(), display->height()), expected.size());
    int largestDifference = 0;
    QPoint worst;
    for (int y = 0; y < expected.height(); ++y) {
        const uchar* row = expected.constScanLine(y);
        for (int x = 0; x < expected.width(); ++x) {
            const auto shown = display->pixelAtLocation(TavPoint(x, y));
            ASSERT_TRUE(shown);
            for (int c = 0; c < 4; ++c) {
                const int difference = std::abs(int(std::lround((*shown)[size_t(c)] * 255)) - int(row[4 * x + c]));
                if (difference > largestDifference) std::tie(largestDifference, worst) = std::pair(difference, QPoint(x, y));
            }
        }
    }
    EXPECT_LE(largestDifference, 1) << "at " << worst.x() << ", " << worst.y();
    display->cleanup();
    manager.endTemp();
}

namespace {

// The engine image the file opens as; the temporary phase is closed again.
std::shared_ptr<TavImage3> imageOfFile(const QByteArray& file)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    manager.startTemp();
    QVPhotoshopDocumentReader reader(file);
    reader.setTempDataBlock(manager.tempDataBlock());
    const QVariantMap dictionary = reader.serializedDocument();
    std::optional<TavError> error;
    const auto image = dictionary.isEmpty() ? nullptr : TavImageStoredForm::createWithPSDDictionaryError(dictionary, error);
    manager.endTemp();
    return image;
}

Layer movedBy(Layer layer, int32_t x, int32_t y)
{
    layer.left += x;
    layer.right += x;
    layer.top += y;
    layer.bottom += y;
    return layer;
}

}  // namespace

// Layer coordinates come from the file. A layer's buffer covers the canvas too, so that it can be
// painted on anywhere; one far away must not make that buffer reach it (a 2 × 2 layer at 10⁹
// exhausted memory). A layer wholly out of reach keeps its place with its own pixels only; a
// mask there, like an empty one, covers the canvas.
TEST(PhotoshopImport, AFarAwayLayerOrMaskCostsNoMoreThanItsOwnPixels)
{
    TemporarySettings settings;
    constexpr int32_t far = 1000000000;
    const Layer pixels = rawLayer(2, 2, {{-1, 255}, {0, 9}, {1, 9}, {2, 9}});
    Layer farMask = pixels;
    farMask.mask = Mask{far, far, far + 2, far + 2, 0, 0, 20};
    farMask.channels.append({-2, 0, hexBytes("ffffffff")});
    Layer emptyFarMask = pixels;
    emptyFarMask.mask = Mask{far, far, far, far, 255, 0, 20};
    Document file;
    file.width = file.height = 4;
    file.layers = {movedBy(pixels, 1, 1), movedBy(pixels, 20000, 20000), movedBy(pixels, far, far), farMask, emptyFarMask};
    const auto image = imageOfFile(file.bytes());
    ASSERT_TRUE(image);

    const TavRect canvas(0, 0, 4, 4);
    const QList<TavRect> expected{canvas, TavRect(20000, 20000, 2, 2), TavRect(far, far, 2, 2), canvas, canvas, canvas, canvas};
    const auto& layers = image->rootLayers()->mergersArray();
    ASSERT_EQ(layers.size(), size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const auto layer = std::dynamic_pointer_cast<TavContentMerger>(layers.at(size_t(i)));
        ASSERT_TRUE(layer) << i;
        EXPECT_EQ(layer->rectInDocumentSpace(), expected.at(i)) << i << ": " << layer->name().toStdString();
    }
    // Out of reach of the canvas, the layer still holds its pixels where the file put them.
    EXPECT_EQ(std::dynamic_pointer_cast<TavContentMerger>(layers.at(1))->contentBoundsInDocumentSpace(), TavRect(20000, 20000, 2, 2));
}

// The writer stores a name in both its forms; a name whose short form ends in a NUL must read back
// the same after an export.
TEST(PhotoshopImport, ANameEndingInANulReadsBackTheSameAfterExport)
{
    TemporarySettings settings;
    Document file;
    file.layers = {rawLayer(1, 1, {{0, 1}, {1, 2}, {2, 3}})};
    file.layers[0].pascalName = QByteArray("Ink\0", 4);
    const auto image = imageOfFile(file.bytes());
    ASSERT_TRUE(image);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("again.psd"));
    std::optional<TavError> error;
    ASSERT_TRUE(image->storedForm().exportToPSDWithURL(path, error));
    QVPhotoshopDocumentReader again(path);
    ASSERT_TRUE(again.document());
    ASSERT_EQ(again.document()->layers.size(), 1);
    EXPECT_EQ(image->rootLayers()->mergersArray().at(0)->name(), QStringLiteral("Ink"));
    EXPECT_EQ(again.document()->layers.at(0).layer.name, QStringLiteral("Ink"));
}

namespace {

// 16-bit samples whose two bytes differ (the 8-bit value, then a low byte that varies along the
// row), so that a sample read in the wrong byte order shows; a full sample is 0xFFFF.
uint32_t deepSample(int value, int x) { return value == 255 ? 0xFFFF : uint32_t(value * 256 + ((x * 37 + 11) & 0xFF)); }
int shownSample(int value, int x, uint16_t depth) { return depth == 8 ? value : int(std::lround(deepSample(value, x) / 257.0)); }
int redAt(int x) { return x * 37 & 0xFF; }
int blueAt(int x) { return 255 - (x * 37 & 0xFF); }
int maskAt(int x) { return (x * 53 + 40) & 0xFF; }

// PackBits rows after their table of packed lengths.
QByteArray packedRows(const QByteArray& plane, uint32_t rows, uint32_t rowBytes)
{
    QByteArray table(qsizetype(2 * rows), '\0');
    QVHorizontalLineRLEEncoder::calculateRowLengthsForDataNumberOfRowsRowLength(reinterpret_cast<uint8_t*>(table.data()), plane, rows, rowBytes);
    QBuffer packets;
    packets.open(QIODevice::WriteOnly);
    TavOutputStream stream(packets);
    stream.open();
    QVHorizontalLineRLEEncoder::writeDataIntoStreamNumberOfRowsRowLength(plane, stream, rows, rowBytes);
    EXPECT_FALSE(stream.commit());
    return table + packets.data();
}

struct FillLayout {
    uint16_t depth;
    uint16_t compression;  // raw, PackBits or (16-bit only) ZIP with prediction
    bool emptyMask;
};

// A channel of width × height samples, the same in every row, stored as the layout says.
Channel fillChannel(const FillLayout& layout, int16_t id, int width, int height, int (*valueAt)(int))
{
    QByteArray raw;
    QByteArray deltas;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            raw += layout.depth == 8 ? QByteArray(1, char(valueAt(x))) : be16(deepSample(valueAt(x), x));
            if (layout.depth == 16) deltas += be16((deepSample(valueAt(x), x) - (x ? deepSample(valueAt(x - 1), x - 1) : 0)) & 0xFFFF);
        }
    if (layout.compression == 1) return {id, 1, packedRows(raw, uint32_t(height), uint32_t(width * layout.depth / 8))};
    if (layout.compression == 3) return {id, 3, zlibCompressed(deltas)};
    return {id, 0, raw};
}

// A gradient-fill layer as a file keeps it: the fill's settings block, its rendered pixels in its
// own channels (opaque, red rising left to right, blue falling) and a mask that shows columns 1
// to 6 of rows 1 and 2 in proportion and hides the rest, or an empty mask; 8 × 3 pixels. A 16-bit
// document keeps the layer in its "Lr16" block, padded to 4 bytes and last among the document's
// blocks, with the negative count of a file that saves its merged transparency.
Document gradientFillDocument(const FillLayout& layout)
{
    constexpr int kWidth = 8, kHeight = 3;
    Layer fill;
    fill.bottom = kHeight;
    fill.right = kWidth;
    fill.flags = 0x18;  // as a fill layer's: its pixels are made from the fill's settings
    fill.channels = {fillChannel(layout, -1, kWidth, kHeight, [](int) { return 255; }), fillChannel(layout, 0, kWidth, kHeight, redAt),
                     fillChannel(layout, 1, kWidth, kHeight, [](int) { return 0; }), fillChannel(layout, 2, kWidth, kHeight, blueAt)};
    if (layout.emptyMask) {
        fill.mask = Mask{0, 0, 0, 0, 255, 0, 20};
        fill.channels.append({-2, layout.compression, {}});
    } else {
        fill.mask = Mask{1, 1, kHeight, kWidth - 1, 0, 0, 20};
        fill.channels.append(fillChannel(layout, -2, kWidth - 2, kHeight - 1, maskAt));
    }
    // The fill's settings: a descriptor the reader need not understand.
    fill.blocks = block("GdFl", be32(16) + be32(0) + be32(0) + "GdFl" + be32(0)) + block("lyid", be32(7)) + block("lspf", be32(0)) +
                  unicodeNameBlock(QStringLiteral("Gradient Fill 1"), 2);
    Document file;
    file.width = kWidth;
    file.height = kHeight;
    file.depth = layout.depth;
    file.channels = 4;
    file.resources = resolutionResource(72u << 16);
    if (layout.depth == 8) {
        file.layers = {fill};
        file.layerCount = -1;
        return file;
    }
    QByteArray info = layerInfo({fill}, -1);
    info += QByteArray((4 - info.size() % 4) % 4, '\0');
    file.globalBlocks = block("Mt16", {}) + block("FMsk", QByteArray(12, '\0')) + block("Lr16", info);
    return file;
}

}  // namespace

// A fill layer opens as its pixels, a raster layer under its mask, at 8 and at 16 bits alike.
TEST(PhotoshopImport, AGradientFillLayerOpensAsItsPixelsAtEveryDepth)
{
    TemporarySettings settings;
    const FillLayout layouts[] = {{8, 0, false}, {8, 1, true}, {16, 1, false}, {16, 1, true}, {16, 3, false}, {16, 0, true}};
    for (const FillLayout& layout : layouts) {
        SCOPED_TRACE(std::to_string(layout.depth) + " bits, compression " + std::to_string(layout.compression) +
                     (layout.emptyMask ? ", empty mask" : ", painted mask"));
        const auto image = imageOfFile(gradientFillDocument(layout).bytes());
        ASSERT_TRUE(image);
        EXPECT_TRUE(childNames(*image->rootLayers()).contains(QStringLiteral("Gradient Fill 1")));
        image->renders().cleanDisplayBufferInLevel(1);
        const auto display = image->renders().getGLBufferForLevel(1)->exportToRAMStorage();
        ASSERT_TRUE(display);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 8; ++x) {
                const auto shown = display->pixelAtLocation(TavPoint(x, y));
                ASSERT_TRUE(shown);
                const bool inMask = x >= 1 && x < 7 && y >= 1;
                const int alpha = layout.emptyMask ? 255 : inMask ? shownSample(maskAt(x - 1), x - 1, layout.depth) : 0;
                EXPECT_NEAR(std::lround((*shown)[3] * 255), alpha, 1) << x << ", " << y;
                if (alpha == 0) continue;
                // Under partial alpha a colour is kept to within 255 / alpha of its 8-bit value.
                const int tolerance = 1 + 255 / alpha;
                EXPECT_NEAR(std::lround((*shown)[0] * 255), shownSample(redAt(x), x, layout.depth), tolerance) << x << ", " << y;
                EXPECT_NEAR(std::lround((*shown)[1] * 255), 0, 1) << x << ", " << y;
                EXPECT_NEAR(std::lround((*shown)[2] * 255), shownSample(blueAt(x), x, layout.depth), tolerance) << x << ", " << y;
            }
        display->cleanup();
    }
}
