/*
 * Builds small Photoshop documents in memory, reads them back and compares the result with values
 * worked out by hand. A test fills a Document, bytes() turns it into a file, and readDocument()
 * runs the reader on it and gathers the document, the exchange dictionary, the delivered pixel
 * blocks and the error in one ReadResult. Pixels are not part of the document: a record carries
 * only a tempName, and pixelsNamed() finds the block delivered under it. Most tests are tables of
 * cases run through one loop, with SCOPED_TRACE naming the case that fails. Records are listed
 * bottom first, as in the file, while the exchange dictionary lists them top first.
 */
#include "engine/formats/QVLayerRecordDataParaser.h"
#include "engine/formats/QVPhotoshopDocumentReader.h"
#include "tests/engine/formats/PsdFixtures.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace psdFixture;

namespace {

// One call of the reader's callback: the dictionary that names the block under "tempName", and its
// bytes.
struct DeliveredBlock {
    QVariantMap dictionary;
    QByteArray pixels;
};

// Everything one reading gave, held by value so that it outlives the reader. After a refusal the
// document is empty and the error is set.
struct ReadResult {
    std::optional<QVPhotoshopDocument> document;
    QVariantMap dictionary;
    QList<DeliveredBlock> blocks;
    std::optional<TavError> error;

    // Dereferences the optional, so a test must assert that the document exists before it calls
    // this.
    const QVLayer& layer(qsizetype index) const { return document->layers.at(index).layer; }
    // The pixels delivered under the name; a null array when none were.
    QByteArray pixelsNamed(const QString& name) const
    {
        // The first block with the name wins. isEmpty() is true both for a block delivered without
        // bytes and for a name that was not delivered; where delivery itself matters, the test
        // counts the blocks.
        for (const DeliveredBlock& block : blocks)
            if (block.dictionary.value(QStringLiteral("tempName")).toString() == name) return block.pixels;
        return {};
    }
    // The reason sits in the underlying error, not in the outer one, which has the same domain and
    // code for each refusal tested below. Without an error this is a null string.
    QString reason() const { return error && error->underlying ? error->underlying->message : QString(); }
};

ReadResult readDocument(const QByteArray& file)
{
    ReadResult result;
    QVPhotoshopDocumentReader reader(file);
    // The callback has to be in place before serializedDocument() starts the reading, because
    // blocks are handed over while it runs; without one they would go to working files instead.
    reader.setTempDataBlock([&](const QVariantMap& dictionary, const QByteArray& pixels) { result.blocks.append({dictionary, pixels}); });
    result.dictionary = reader.serializedDocument();
    // The pointer leads into the reader, which ends with this function, so the document is copied.
    // It is null when the file was refused.
    if (const QVPhotoshopDocument* document = reader.document()) result.document = *document;
    result.error = reader.error();
    return result;
}

// The names of one level of the exchange dictionary, in its order. Groups are not entered: a test
// calls this again on a group's own "layers" list.
QStringList namesOf(const QVariantList& layers)
{
    QStringList names;
    for (const QVariant& layer : layers) {
        const QVariantMap map = layer.toMap();
        // An end of group is shown as "end" whatever name it carries, so that its place in the
        // list can be compared too.
        names.append(map.value(QStringLiteral("type")).toUInt() == QVLayer::kFolderEnd ? QStringLiteral("end") : map.value(QStringLiteral("name")).toString());
    }
    return names;
}

}  // namespace

TEST(PhotoshopReader, HeaderAndImageResources)
{
    struct Case {
        const char* name;
        QByteArray resources;
        int resolution;
        bool containsAlpha;
        QList<bool> selected;  // of the layers with ids 7, 8, 9, bottom first
    };
    // The resolution is 16.16 fixed point: 300u << 16 is 300.0, and (72u << 16) | 0x8000 is 72 +
    // 32768 / 65536 = 72.5, which is expected back as 72.
    const QByteArray ppi300 = resolutionResource(300u << 16);
    // Having no resources at all differs from having some that lack an entry: only the first case
    // selects the top layer and reports alpha. A resource name takes its length byte plus its
    // text, rounded up to an even size: "abc" takes 1 + 3 = 4 bytes, "abcd" 1 + 4 = 5 and so 6.
    // The 300 ppi resource placed behind another one reads correctly only if that one was stepped
    // over exactly.
    const Case cases[] = {
        {"no resources section", {}, 72, true, {false, false, true}},
        {"resources without 1005", resource(1000, "ab"), 72, false, {false, false, false}},
        {"1005 holding 0", resolutionResource(0), 72, false, {false, false, false}},
        {"300 ppi", ppi300, 300, false, {false, false, false}},
        {"72.5 ppi", resolutionResource((72u << 16) | 0x8000), 72, false, {false, false, false}},
        {"3-byte name takes 4", resource(1000, "x", "abc") + ppi300, 300, false, {false, false, false}},
        {"4-byte name takes 6", resource(1000, "x", "abcd") + ppi300, 300, false, {false, false, false}},
        {"1053 with a zero id", resource(1053, be32(5) + be32(0)) + ppi300, 300, true, {false, false, false}},
        {"1069 selects its layers", resource(1069, be16(2) + be32(7) + be32(9)) + ppi300, 300, false, {true, false, true}},
        {"empty 1069 selects none", resource(1069, be16(0)), 72, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document file;
        file.resources = c.resources;
        // The "lyid" block gives each layer the id that resource 1069 refers to: its entries 7 and
        // 9 select the first and third layer and leave 8 alone.
        for (uint32_t id : {7, 8, 9}) file.layers.append(namedLayer(QString::number(id), block("lyid", be32(id))));
        const ReadResult read = readDocument(file.bytes());
        ASSERT_TRUE(read.document);
        EXPECT_EQ(read.dictionary.value(QStringLiteral("resolution")).toInt(), c.resolution);
        EXPECT_EQ(read.dictionary.value(QStringLiteral("containsAlpha")).toBool(), c.containsAlpha);
        for (qsizetype i = 0; i < 3; ++i) EXPECT_EQ(read.layer(i).selected, c.selected.at(i)) << i;
    }

    // An odd-sized profile is read with its pad byte: the resource after it is read too.
    Document profiled;
    profiled.resources = resource(1039, "icc") + ppi300;
    const ReadResult read = readDocument(profiled.bytes());
    // The pad byte is stepped over but does not belong to the profile: three bytes come back, not
    // four.
    EXPECT_EQ(read.dictionary.value(QStringLiteral("colorProfile")).toByteArray(), QByteArray("icc"));
    EXPECT_EQ(read.dictionary.value(QStringLiteral("resolution")).toInt(), 300);
}

// Each case varies one part of a layer record whose length is easy to get wrong. Many put a "lyid"
// block behind that part: its identifier comes out right only if the reader stopped at exactly the
// right byte.
TEST(PhotoshopReader, LayerRecords)
{
    // Replaces the layer's blocks as a whole, so a name block set earlier is gone and the Pascal
    // name counts unless the new blocks hold a Unicode one.
    const auto withName = [](Layer layer, const QByteArray& pascal, const QByteArray& blocks = {}) {
        layer.pascalName = pascal;
        layer.blocks = blocks;
        return layer;
    };
    const auto withMask = [](Layer layer, uint32_t size) {
        // The order is top, left, bottom, right, default colour, flags, size. Flag 0x02 marks the
        // mask as disabled. No channel -2 is added, so these cases test the mask's record and not
        // its pixels.
        layer.mask = Mask{1, 2, 3, 5, 255, 0x02, size};
        return layer;
    };
    // With no name stored, the reader makes one from the record's position counted from 1, so the
    // third record becomes "Layer 3".
    Layer unnamed = rawLayer(1, 1, {{0, 0}});
    unnamed.withoutVariablePart = true;
    struct Case {
        const char* name;
        QList<Layer> layers;
        std::function<void(const QList<QVRLEOptimizedLayer>&)> check;
    };
    const Case cases[] = {
        {"third record without variable part",
         {namedLayer("a"), namedLayer("b"), unnamed},
         [](const auto& layers) { EXPECT_EQ(layers.at(2).layer.name, QStringLiteral("Layer 3")); }},
        {"mask of 20 bytes, then 2 of padding",
         {withName(withMask(rawLayer(1, 1, {{0, 0}}), 20), "Abc", block("lyid", be32(4)))},
         [](const auto& layers) {
             // The rectangle takes 16 bytes, the default colour 1 and the flags 1, which makes 18;
             // a size of 20 leaves 2 bytes of padding before the rest of the record.
             const QVLayer& layer = layers.at(0).layer;
             ASSERT_TRUE(layer.mask);
             EXPECT_EQ(layer.mask->bottom, 3);
             EXPECT_EQ(layer.mask->right, 5);
             EXPECT_EQ(layer.mask->defaultColor, 255);
             EXPECT_FALSE(layer.mask->isEnabled());
             EXPECT_EQ(layer.name, QStringLiteral("Abc"));
             EXPECT_EQ(layer.identifier, 4u);
         }},
        {"mask of 36 bytes, then 18 skipped",
         {withName(withMask(rawLayer(1, 1, {{0, 0}}), 36), "Abc", block("lyid", be32(4)))},
         [](const auto& layers) {
             // Of the 36 bytes, 18 are the rectangle, colour and flags; the other 18 must be
             // skipped by the stored size, or the name would be read from inside the mask data.
             EXPECT_EQ(layers.at(0).layer.name, QStringLiteral("Abc"));
             EXPECT_EQ(layers.at(0).layer.identifier, 4u);
         }},
        {"Pascal names of 7, 8 and 0 bytes",
         {withName(rawLayer(1, 1, {{0, 0}}), "Seven 7", block("lyid", be32(7))),
          withName(rawLayer(1, 1, {{0, 0}}), "Eight 88", block("lyid", be32(8))), withName(rawLayer(1, 1, {{0, 0}}), "", block("lyid", be32(9)))},
         [](const auto& layers) {
             // A Pascal name takes its length byte plus its text, rounded up to a multiple of 4: 7
             // bytes take 8, 8 bytes take 12 and an empty name takes 4. The empty name stays null
             // here because, unlike the record without a variable part, this one does store a
             // name.
             EXPECT_EQ(layers.at(0).layer.name, QStringLiteral("Seven 7"));
             EXPECT_EQ(layers.at(1).layer.name, QStringLiteral("Eight 88"));
             EXPECT_TRUE(layers.at(2).layer.name.isNull());
             for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(layers.at(i).layer.identifier, 7 + i);
         }},
        {"luni of length 20 and a NUL-terminated one",
         {withName(rawLayer(1, 1, {{0, 0}}), "legacy", unicodeNameBlock(QStringLiteral("Layer 1"), 2) + block("lyid", be32(3))),
          withName(rawLayer(1, 1, {{0, 0}}), "L1", unicodeNameBlock(QStringLiteral("L1") + QChar(u'\0')))},
         [](const auto& layers) {
             // "Layer 1" takes 4 bytes for its count and 7 × 2 for its text, 18 in all, and 2
             // bytes of padding make the length 20. The identifier behind it shows that the
             // padding was skipped by the block's length. The Unicode name wins over "legacy".
             EXPECT_EQ(layers.at(0).layer.name, QStringLiteral("Layer 1"));
             EXPECT_EQ(layers.at(0).layer.identifier, 3u);
             EXPECT_EQ(layers.at(1).layer.name, QStringLiteral("L1"));
         }},
        // Both forms of a name drop the NULs it ends in: the writer stores the name in both, and it
        // must read back as it was read.
        {"Pascal names ending in NULs",
         {withName(rawLayer(1, 1, {{0, 0}}), QByteArray("Abc\0", 4)), withName(rawLayer(1, 1, {{0, 0}}), QByteArray("Ab\0\0", 4)),
          withName(rawLayer(1, 1, {{0, 0}}), "", unicodeNameBlock(QStringLiteral("Ab") + QChar(u'\0') + QChar(u'\0')))},
         [](const auto& layers) {
             // The fixtures give the length 4 explicitly, because a QByteArray made from the bare
             // literal would already stop at the first NUL and test nothing.
             for (qsizetype i = 0; i < 3; ++i) EXPECT_EQ(layers.at(i).layer.name, i == 0 ? QStringLiteral("Abc") : QStringLiteral("Ab")) << i;
         }},
        {"a block signed 8B64, then zeros to the record's end",
         {withName(rawLayer(1, 1, {{0, 0}}), "legacy", QByteArray("8B64luni") + unicodeNameBlock(QStringLiteral("Long")).mid(8) +
                                                          block("lyid", be32(6)) + QByteArray(16, '\0'))},
         [](const auto& layers) {
             // mid(8) cuts off the usual signature and key, so that "8B64luni" can stand in front
             // of the same length and text. The 16 zeros at the end are not a block signature, yet
             // the record must not be refused for them as it is for a wrong signature.
             EXPECT_EQ(layers.at(0).layer.name, QStringLiteral("Long"));
             EXPECT_EQ(layers.at(0).layer.identifier, 6u);
         }},
        {"lspf with only the sign bit",
         {withName(rawLayer(1, 1, {{0, 0}}), "", block("lspf", be32(0x80000000)))},
         [](const auto& layers) {
             const QVLayer& layer = layers.at(0).layer;
             // The top bit means that everything is locked. It stands for itself: the four single
             // locks stay off unless their own bits are set.
             EXPECT_TRUE(layer.areAllSettingsLocked());
             EXPECT_FALSE(layer.isTransparencyLocked() || layer.isPixelDataLocked() || layer.isPositionLocked() || layer.isNestingLocked());
         }},
        {"a pass-through group",
         {withName(rawLayer(0, 0, {}), "", sectionBlock(3)), namedLayer("A"), namedLayer("B"), withName(rawLayer(0, 0, {}), "G", sectionBlock(1, "pass"))},
         [](const auto& layers) {
             // Bottom first, the records are the end, A, B and the group. The group's key "pass"
             // comes from its section block, while the plain layer B keeps the "norm" of its own
             // record.
             EXPECT_EQ(layers.at(0).layer.type, uint32_t(QVLayer::kFolderEnd));
             EXPECT_EQ(layers.at(3).layer.type, uint32_t(QVLayer::kOpenFolder));
             EXPECT_EQ(layers.at(3).layer.blendModeKey, QStringLiteral("pass"));
             EXPECT_EQ(layers.at(2).layer.blendModeKey, QStringLiteral("norm"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document file;
        file.layers = c.layers;
        const ReadResult read = readDocument(file.bytes());
        ASSERT_TRUE(read.document) << read.reason().toStdString();
        // The checks index the records by position, so a wrong count has to stop the case before
        // they run.
        ASSERT_EQ(read.document->layers.size(), c.layers.size());
        c.check(read.document->layers);
    }
}

TEST(PhotoshopReader, ChannelImageData)
{
    // Transparency first in the file, last in the block.
    Document ordered;
    ordered.layers = {rawLayer(2, 1, {{-1, 40}, {0, 10}, {1, 20}, {2, 30}})};
    ReadResult read = readDocument(ordered.bytes());
    ASSERT_TRUE(read.document);
    // One pixel is 10, 20, 30 and the transparency 40, or 0a 14 1e 28 in hexadecimal, and both
    // pixels are alike.
    EXPECT_EQ(read.pixelsNamed(read.layer(0).tempName), hexBytes("0a141e280a141e28"));

    // A layer whose only channel is its mask: an empty layer block and the mask's pixels.
    Document maskOnly;
    Layer masked = rawLayer(0, 0, {});
    masked.mask = Mask{0, 0, 1, 3, 0, 0, 20};
    masked.channels = {{-2, 0, hexBytes("010203")}};
    maskOnly.layers = {masked};
    read = readDocument(maskOnly.bytes());
    ASSERT_TRUE(read.document);
    EXPECT_TRUE(read.pixelsNamed(read.layer(0).tempName).isEmpty());
    EXPECT_EQ(read.pixelsNamed(read.layer(0).mask->tempName), hexBytes("010203"));

    // A 16-bit raw channel of 10 × 10 consumes 200 bytes: the channel after it reads its own.
    // A mask stored ZIP with prediction is undone over the mask's rectangle (3 × 2), not the layer's.
    Document deep;
    deep.depth = 16;
    Layer wide = rawLayer(10, 10, {});
    QByteArray first, second;
    // Samples are big-endian in the file. The first channel counts from 0 to 99 and the second is
    // constant, so a reader that took 100 bytes instead of 200 would find parts of the first
    // channel in the second.
    for (int i = 0; i < 100; ++i) first += be16(uint32_t(i)), second += be16(0x0102);
    wide.channels = {{0, 0, first}, {1, 0, second}};
    wide.mask = Mask{0, 0, 2, 3, 0, 0, 20};
    // Each row starts afresh with a full value: 100, +1, +1 gives 100, 101, 102, and 200 followed
    // by two times 0xFFFF, which is -1 modulo 65536, gives 200, 199, 198. Undone over the layer's
    // width of 10, the fourth sample would become 102 + 200 = 302.
    const QByteArray deltas = be16(100) + be16(1) + be16(1) + be16(200) + be16(0xFFFF) + be16(0xFFFF);
    wide.channels.append({-2, 3, zlibCompressed(deltas)});
    deep.layers = {wide};
    read = readDocument(deep.bytes());
    ASSERT_TRUE(read.document) << read.reason().toStdString();
    const QByteArray pixels = read.pixelsNamed(read.layer(0).tempName);
    // 100 pixels × 2 channels × 2 bytes. The last pixel starts at byte 4 × 99 = 396, with the
    // second channel's sample 2 bytes further on. Delivered samples are little-endian.
    ASSERT_EQ(pixels.size(), 400);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(pixels.constData() + 4 * 99), 99);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(pixels.constData() + 4 * 99 + 2), 0x0102);
    const QByteArray mask = read.pixelsNamed(read.layer(0).mask->tempName);
    ASSERT_EQ(mask.size(), 12);
    const uint16_t expected[] = {100, 101, 102, 200, 199, 198};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(qFromLittleEndian<uint16_t>(mask.constData() + 2 * i), expected[i]) << i;

    // A channel of length 0 reads nothing, not even a code; compression 5 skips its bytes and
    // gives nothing. The channels after them read their own bytes.
    Document skipping;
    Layer layer = rawLayer(2, 1, {});
    // The fourth value of the first channel overrides the length stated in its record with 0. The
    // second channel's 8 bytes are filler that must be skipped by their stated length.
    layer.channels = {{0, 0, {}, 0u}, {1, 5, QByteArray(8, '\x77')}, {2, 0, hexBytes("0506")}};
    skipping.layers = {layer};
    read = readDocument(skipping.bytes());
    ASSERT_TRUE(read.document);
    // The two channels that gave nothing still keep their places as zeros, so the third one's 05
    // and 06 land in the last byte of each pixel.
    EXPECT_EQ(read.pixelsNamed(read.layer(0).tempName), hexBytes("000005000006"));
}

TEST(PhotoshopReader, ExchangeDictionary)
{
    const auto record = [](const QString& name, QByteArray blocks) { return namedLayer(name, blocks); };
    struct Case {
        const char* name;
        QList<Layer> layers;  // bottom first
        QStringList topLevel;
        std::function<void(const QVariantList&)> check;
    };
    // Going from the top record down, a group collects what follows until an end record closes it,
    // and that end stays as its last entry. An end with no group open is dropped, so B and A
    // remain side by side. Cases with nullptr compare the top level only.
    const Case cases[] = {
        {"three plain layers", {namedLayer("A"), namedLayer("B"), namedLayer("C")}, {"C", "B", "A"}, nullptr},
        {"a group",
         {record("", sectionBlock(3)), namedLayer("A"), namedLayer("B"), record("G", sectionBlock(2))},
         {"G"},
         [](const QVariantList& layers) {
             // The section type 2 comes through as the entry's type.
             const QVariantMap group = layers.at(0).toMap();
             EXPECT_EQ(group.value(QStringLiteral("type")).toUInt(), 2u);
             EXPECT_EQ(namesOf(group.value(QStringLiteral("layers")).toList()), QStringList({"B", "A", "end"}));
         }},
        {"nested groups",
         {record("", sectionBlock(3)), namedLayer("A"), record("", sectionBlock(3)), namedLayer("B"), record("Inner", sectionBlock(1)),
          record("Outer", sectionBlock(1))},
         {"Outer"},
         [](const QVariantList& layers) {
             // From the top: Outer opens, Inner opens, B goes into Inner, the first end closes
             // Inner, A goes into Outer and the second end closes Outer. Each end therefore closes
             // the innermost open group.
             const QVariantList outer = layers.at(0).toMap().value(QStringLiteral("layers")).toList();
             EXPECT_EQ(namesOf(outer), QStringList({"Inner", "A", "end"}));
             EXPECT_EQ(namesOf(outer.at(0).toMap().value(QStringLiteral("layers")).toList()), QStringList({"B", "end"}));
         }},
        {"an unmatched end at the top keeps the layers below it",
         {namedLayer("A"), record("", sectionBlock(3)), namedLayer("B")},
         {"B", "A"},
         nullptr},
        {"a group without its end runs to the bottom", {namedLayer("A"), record("G", sectionBlock(1))}, {"G"}, [](const QVariantList& layers) {
             // No end record was met, so the list has no "end" entry either.
             EXPECT_EQ(namesOf(layers.at(0).toMap().value(QStringLiteral("layers")).toList()), QStringList({"A"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document file;
        file.layers = c.layers;
        const ReadResult read = readDocument(file.bytes());
        const QVariantList layers = read.dictionary.value(QStringLiteral("layers")).toList();
        EXPECT_EQ(namesOf(layers), c.topLevel);
        if (c.check) c.check(layers);
    }

    // No layers: an empty list, and the composite delivered interleaved under its name.
    Document flat;
    flat.width = 2;
    flat.height = 1;
    flat.composite = hexBytes("010211122122");
    ReadResult read = readDocument(flat.bytes());
    EXPECT_TRUE(read.dictionary.value(QStringLiteral("layers")).toList().isEmpty());
    const QString compositeName = read.dictionary.value(QStringLiteral("tempName")).toString();
    EXPECT_TRUE(compositeName.startsWith(QStringLiteral("completeImageData/")));
    EXPECT_EQ(compositeName.size(), QStringLiteral("completeImageData/").size() + 36);
    // The file stores the composite channel by channel, 01 02, 11 12, 21 22; the block holds it
    // pixel by pixel, 01 11 21 and 02 12 22.
    EXPECT_EQ(read.pixelsNamed(compositeName), hexBytes("011121021222"));

    // Blend keys the map knows become engine blend modes; others leave the key out. A type layer
    // carries its text settings.
    Document blended;
    blended.layers = {namedLayer("unknown"), namedLayer("multiply"), namedLayer("type", typeToolBlock())};
    blended.layers[0].blendKey = "xxxx";
    blended.layers[1].blendKey = "mul ";
    read = readDocument(blended.bytes());
    const QVariantList layers = read.dictionary.value(QStringLiteral("layers")).toList();
    ASSERT_EQ(layers.size(), 3);
    // The dictionary runs top first, so the layer appended first, "unknown", is the last entry and
    // "type" is entry 0. An unknown key leaves "blending" out entirely instead of giving a default
    // value.
    EXPECT_FALSE(layers.at(2).toMap().contains(QStringLiteral("blending")));
    EXPECT_EQ(layers.at(1).toMap().value(QStringLiteral("blending")).toInt(), 4);
    const QVariantMap type = layers.at(0).toMap();
    EXPECT_EQ(type.value(QStringLiteral("textAttributes")).toMap().value(QStringLiteral("Txt ")).toString(), QStringLiteral("Hi"));
    EXPECT_TRUE(type.contains(QStringLiteral("textWarp")));
    const QVariantMap coordinates = type.value(QStringLiteral("textCoordinates")).toMap();
    EXPECT_EQ(coordinates.value(QStringLiteral("left")).toFloat(), 1.0f);
    EXPECT_EQ(coordinates.value(QStringLiteral("bottom")).toFloat(), 40.0f);
    EXPECT_EQ(type.value(QStringLiteral("textTransformation")).toMap().value(QStringLiteral("ty")).toDouble(), 6.0);
    const QString layerName = layers.at(1).toMap().value(QStringLiteral("tempName")).toString();
    EXPECT_TRUE(layerName.startsWith(QStringLiteral("layerData/")));
    EXPECT_EQ(layerName.size(), QStringLiteral("layerData/").size() + 36);
}

TEST(PhotoshopReader, DeepLayerInfoAndOtherCompositeCompressions)
{
    // A 16-bit document keeps its layers in an "Lr16" block; the section's own layer info is empty.
    Document deep;
    deep.depth = 16;
    Layer layer = namedLayer("deep");
    // namedLayer() makes one-byte samples; a 16-bit document needs two bytes for each.
    for (Channel& channel : layer.channels) channel.data = be16(0x1234);
    // The document's own layer list stays empty, so the one layer found can only have come from
    // this block.
    deep.globalBlocks = block("Lr16", layerInfo({layer}));
    const ReadResult read = readDocument(deep.bytes());
    ASSERT_TRUE(read.document) << read.reason().toStdString();
    ASSERT_EQ(read.document->layers.size(), 1);
    EXPECT_EQ(read.layer(0).name, QStringLiteral("deep"));
    // 0x1234 is stored as 12 34 and delivered little-endian as 34 12, once for each of the three
    // channels.
    EXPECT_EQ(read.pixelsNamed(read.layer(0).tempName), hexBytes("341234123412"));

    // A ZIP composite is not read: its block is empty (all transparent); the layers read as usual.
    for (uint16_t compression : {2, 3}) {
        Document zipped;
        zipped.layers = {namedLayer("A")};
        zipped.compositeCompression = compression;
        // The data is a well-formed zlib stream, so the empty block comes from the compression
        // code and not from a failed decoding.
        zipped.composite = zlibCompressed(QByteArray(12, '\x55'));
        const ReadResult zippedRead = readDocument(zipped.bytes());
        ASSERT_TRUE(zippedRead.document);
        EXPECT_TRUE(zippedRead.pixelsNamed(zippedRead.document->tempName).isEmpty());
        EXPECT_EQ(zippedRead.pixelsNamed(zippedRead.layer(0).tempName), hexBytes("010203"));
    }
}

TEST(PhotoshopReader, BadInputIsRefusedWithItsReason)
{
    // Starts from a one-layer document and applies a single change before writing it, so that a
    // refusal can be put down to that change.
    const auto with = [](const std::function<void(Document&)>& change) {
        Document file;
        file.layers = {namedLayer("A")};
        change(file);
        return file.bytes();
    };
    struct Case {
        const char* name;
        QByteArray file;
        QString reason;
    };
    const QString damaged = QVPhotoshopDocumentReader::kDamagedReason;
    const QString colourMode = QVPhotoshopDocumentReader::kColorModeReason;
    // The resources section's length, after the 26-byte header and the empty colour mode data.
    QByteArray resourcesBeyondTheFile = with([](Document& f) { f.resources = resource(1000, "x"); });
    // The header takes 26 bytes and the empty colour mode data a 4-byte length, so the resource
    // length stands at byte 30. It is overwritten in the finished bytes because the fixture writes
    // the true length.
    resourcesBeyondTheFile.replace(30, 4, be32(0x7FFFFFF0));
    // Where two things are wrong the expected reason fixes the order of the checks: a wrong
    // signature is reported before version 2. The limits are tested one step outside: 0 and 30001
    // for the sides, 0 and 57 for the channels. CMYK at 32 bits is refused for its colour mode,
    // not for its depth.
    const Case cases[] = {
        {"the large-document version 2", with([](Document& f) { f.version = 2; }), QVPhotoshopDocumentReader::kLargeDocumentReason},
        {"version 3", with([](Document& f) { f.version = 3; }), QVPhotoshopDocumentReader::kNotPhotoshopReason},
        {"another signature", with([](Document& f) { f.signature = "8BPX"; }), QVPhotoshopDocumentReader::kNotPhotoshopReason},
        {"another signature at version 2", with([](Document& f) { f.signature = "8BPX", f.version = 2; }),
         QVPhotoshopDocumentReader::kNotPhotoshopReason},
        {"width 0", with([](Document& f) { f.width = 0; }), QVPhotoshopDocumentReader::kTooWideReason},
        {"width 30001", with([](Document& f) { f.width = 30001; }), QVPhotoshopDocumentReader::kTooWideReason},
        {"height 0", with([](Document& f) { f.height = 0; }), QVPhotoshopDocumentReader::kTooTallReason},
        {"height 30001", with([](Document& f) { f.height = 30001; }), QVPhotoshopDocumentReader::kTooTallReason},
        {"0 channels", with([](Document& f) { f.channels = 0; }), QVPhotoshopDocumentReader::kChannelCountReason},
        {"57 channels", with([](Document& f) { f.channels = 57; }), QVPhotoshopDocumentReader::kChannelCountReason},
        {"depth 1", with([](Document& f) { f.depth = 1; }), QVPhotoshopDocumentReader::kDepthReason},
        {"depth 24", with([](Document& f) { f.depth = 24; }), QVPhotoshopDocumentReader::kDepthReason},
        {"indexed", with([](Document& f) { f.colorMode = 2; }), colourMode},
        {"multichannel", with([](Document& f) { f.colorMode = 7; }), colourMode},
        {"duotone", with([](Document& f) { f.colorMode = 8; }), colourMode},
        {"Lab", with([](Document& f) { f.colorMode = 9; }), colourMode},
        {"CMYK at 32 bits", with([](Document& f) { f.colorMode = 4, f.channels = 4, f.depth = 32; }), colourMode},
        {"a resource section beyond the file", resourcesBeyondTheFile, damaged},
        {"a channel beyond the file", with([](Document& f) { f.layers[0].channels[0].declaredLength = 0x7FFFFFFF; }), damaged},
        {"a layer count beyond the file", with([](Document& f) { f.layerCount = 30000; }), damaged},
        {"a layer rectangle larger than a file can hold", with([](Document& f) { f.layers[0].right = 0x7FFFFFFF; }), damaged},
        // Sides computed in 32 bits would wrap to nothing and pass.
        {"a layer rectangle spanning all 32 bits", with([](Document& f) { f.layers[0].left = INT32_MIN, f.layers[0].right = INT32_MAX; }),
         damaged},
        {"an inverted layer rectangle", with([](Document& f) { f.layers[0].top = 5, f.layers[0].bottom = 2; }), damaged},
        {"a mask rectangle spanning all 32 bits", with([](Document& f) { f.layers[0].mask = Mask{INT32_MIN, 0, INT32_MAX, 1}; }), damaged},
        {"an inverted mask rectangle", with([](Document& f) { f.layers[0].mask = Mask{0, 3, 1, 1}; }), damaged},
        {"a mask wider than a file can hold", with([](Document& f) { f.layers[0].mask = Mask{0, 0, 1, 30001}; }), damaged},
        // Another reader refuses these as damaged; opening them would show whatever the bytes after
        // the bad signature happened to say.
        {"a layer's tagged block with a bad signature",
         with([](Document& f) { f.layers[0].blocks = unicodeNameBlock(QStringLiteral("A")) + QByteArray("8BIXlyid") + be32(4) + be32(1); }),
         damaged},
        {"a document's tagged block with a bad signature", with([](Document& f) { f.globalBlocks = QByteArray("MIB8Patt") + be32(0); }),
         damaged},
        {"an Lr16 block beyond the section",
         with([](Document& f) { f.globalBlocks = QByteArray("8BIMLr16") + be32(0x10000000); }), damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult read = readDocument(c.file);
        EXPECT_FALSE(read.document);
        ASSERT_TRUE(read.error);
        EXPECT_EQ(read.error->domain, TavError::kDomain);
        // Domain and code are the same for each case, so only the underlying message tells the
        // refusals apart.
        EXPECT_EQ(read.error->code, 101);
        EXPECT_EQ(read.reason(), c.reason);
        // An importer can take an empty dictionary as the sign of a refusal, as the import tests
        // do.
        EXPECT_TRUE(read.dictionary.isEmpty());
    }

    // The same valid file cut at every tenth of its length.
    Document whole;
    whole.resources = resolutionResource(300u << 16) + resource(1039, "icc");
    whole.layers = {namedLayer("A", typeToolBlock()), namedLayer("B")};
    whole.layers[1].mask = Mask{0, 0, 1, 1, 0, 0, 20};
    // The mask's single row is packed into 2 bytes, as the table entry says: 00 announces one
    // literal byte, and 09 is that byte.
    whole.layers[1].channels.append({-2, 1, be16(2) + hexBytes("0009")});
    const QByteArray file = whole.bytes();
    // The uncut file has to read, or the refusals below would prove nothing about cutting it.
    ASSERT_TRUE(readDocument(file).document);
    // Multiplying before dividing gives true tenths of the length. Tenth 0 is an empty input,
    // which is expected to be called damaged and not a foreign file.
    for (int tenth = 0; tenth < 10; ++tenth) {
        SCOPED_TRACE(tenth);
        const ReadResult read = readDocument(file.left(file.size() * tenth / 10));
        EXPECT_FALSE(read.document);
        EXPECT_EQ(read.reason(), damaged);
    }
}

TEST(PhotoshopReader, OddRecordsAreReadSafely)
{
    Document file;
    // Decoded channels shorter and longer than the rectangle: completed with zeros, or cut.
    Layer mismatched = rawLayer(4, 1, {});
    // The rectangle needs 4 bytes a channel. 00 08 unpacks to a single 08 and is completed to 08
    // 00 00 00; fb is -5, which repeats the next byte 6 times, and the six 08 are cut to four.
    // Interleaved this gives 08 08 and then 00 08 three times.
    mismatched.channels = {{0, 1, be16(2) + hexBytes("0008")}, {1, 1, be16(2) + hexBytes("fb08")}};
    // A mask channel without mask data: not delivered.
    Layer strayMask = namedLayer("stray mask");
    // If this channel were delivered after all, it would show as a fourth block in the count
    // below.
    strayMask.channels.append({-2, 0, hexBytes("99")});
    file.layers = {mismatched, strayMask};
    file.layerCount = -2;  // counts as 2
    const ReadResult read = readDocument(file.bytes());
    ASSERT_TRUE(read.document) << read.reason().toStdString();
    ASSERT_EQ(read.document->layers.size(), 2);
    EXPECT_EQ(read.pixelsNamed(read.layer(0).tempName), hexBytes("0808") + hexBytes("0008") + hexBytes("0008") + hexBytes("0008"));
    EXPECT_FALSE(read.layer(1).mask);
    EXPECT_EQ(read.pixelsNamed(read.layer(1).tempName), hexBytes("010203"));
    EXPECT_EQ(read.blocks.size(), 3);  // two layers and the composite

    // Up to 3 bytes after the layer info are padding, not the start of the global information.
    Document padded;
    padded.layers = {namedLayer("A")};
    // Read as the start of the next length, these two zeros would shift everything behind them by
    // 2 bytes.
    padded.sectionTail = QByteArray(2, '\0');
    padded.width = 1;
    padded.height = 1;
    padded.composite = hexBytes("070809");
    const ReadResult paddedRead = readDocument(padded.bytes());
    ASSERT_TRUE(paddedRead.document) << paddedRead.reason().toStdString();
    EXPECT_EQ(paddedRead.pixelsNamed(paddedRead.document->tempName), hexBytes("070809"));
}

TEST(PhotoshopReader, ARectangleItsStoredBytesCannotFillIsNotCompleted)
{
    // A million bytes a channel behind three stored bytes: no compression reaches that far, so
    // nothing is completed or allocated for the layer, and the file still reads.
    Document file;
    Layer unbacked = rawLayer(1000, 1000, {});
    // Stored raw, each channel holds 1 byte where 1000 × 1000 are needed.
    unbacked.channels = {{0, 0, hexBytes("01")}, {1, 0, hexBytes("02")}, {2, 0, hexBytes("03")}};
    file.layers = {unbacked, namedLayer("after")};
    const ReadResult read = readDocument(file.bytes());
    ASSERT_TRUE(read.document) << read.reason().toStdString();
    // The block stays empty, unlike the short PackBits channel of the test above, which is
    // completed with zeros. The layer after it must still be found at its own place.
    EXPECT_TRUE(read.pixelsNamed(read.layer(0).tempName).isEmpty());
    EXPECT_EQ(read.pixelsNamed(read.layer(1).tempName), hexBytes("010203"));
}

#if TAV_COUNTS_ALLOCATIONS
// Compiled only in builds that count allocations, since largestAllocationDuring() depends on that.
TEST(PhotoshopReader, HostileCountsAllocateNoMoreThanTheFileHolds)
{
    // Counts that claim gigabytes from a few hundred bytes: a resource section, a layer rectangle
    // of 30,000², a PackBits composite of 30,000² × 56 channels.
    std::vector<QByteArray> files;
    Document resources;
    resources.resources = resource(1000, "x");
    QByteArray bytes = resources.bytes();
    // Byte 30 again: the length of the resource section, behind the header and the empty colour
    // mode data.
    bytes.replace(30, 4, be32(0x7FFFFFF0));
    files.push_back(bytes);
    Document wide;
    wide.layers = {rawLayer(1, 1, {{0, 0}})};
    // Only the rectangle grows to 30,000 × 30,000; the channel keeps the data of a single pixel.
    wide.layers[0].right = wide.layers[0].bottom = 30000;
    wide.layers[0].channels[0].compression = 1;
    files.push_back(wide.bytes());
    Document composite;
    composite.width = composite.height = 30000;
    composite.channels = 56;
    composite.compositeCompression = 1;
    // The table of packed row lengths alone would take 30,000 rows × 56 channels × 2 bytes =
    // 3,360,000 bytes, and 64 are there.
    composite.composite = QByteArray(64, '\0');
    files.push_back(composite.bytes());
    for (const QByteArray& file : files) {
        // Measures the largest single allocation, not their sum. The result is dropped: this test
        // does not ask whether the file is refused or read, only what trying costs.
        const size_t largest = largestAllocationDuring([&] { readDocument(file); });
        // The bound is 65,536 bytes, far below the sizes the files claim but roomy enough for the
        // reader's ordinary work.
        EXPECT_LE(largest, size_t(64) * 1024);
    }
}
#endif

// The header probe answers the checked header values without reading further, and refuses what
// the document reader refuses.
TEST(PhotoshopReader, HeaderProbe)
{
    Document file;
    file.width = 640;
    file.height = 480;
    file.depth = 16;
    file.channels = 4;
    file.layers = {namedLayer("A")};
    // Only the 26 header bytes are handed over, so a probe that went on to the colour mode data or
    // the layers would run out of input.
    QVPhotoshopDocumentReader reader(file.bytes().left(26));
    const auto header = reader.readHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 640u);
    EXPECT_EQ(header->height, 480u);
    EXPECT_EQ(header->depth, 16);
    EXPECT_EQ(header->numberOfChannels, 4);
    // The fixture's colour mode was left as it is by default; 3 is RGB.
    EXPECT_EQ(header->colorMode, 3u);

    file.colorMode = 9;
    // This time the whole file is there, so the refusal can only come from the header's value. It
    // is reported through error() just as for a full reading, although document() is not called.
    QVPhotoshopDocumentReader lab(file.bytes());
    EXPECT_FALSE(lab.readHeader());
    ASSERT_TRUE(lab.error());
    EXPECT_EQ(lab.error()->underlying->message, QVPhotoshopDocumentReader::kColorModeReason);
}
