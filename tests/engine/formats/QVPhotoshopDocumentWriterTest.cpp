/*
 * Checks the Photoshop document writer from single blocks up to whole files on disk. Layer
 * builders from the fixtures are turned into layer records, the records go to block writers whose
 * bytes are compared with hand-built ones, and whole documents are written and read back, once by
 * the project's own reader and once by a Python library. Seeded random bytes serve as pixels, so a
 * run can be repeated and incompressible data is at hand where raw channels or a large file are
 * needed. One shared document feeds both read-back tests. The last tests make writes fail and look
 * at what is left in the folder.
 */
#include "engine/storage/QVPhotoshopDocumentBuilder.h"
#include "engine/formats/QVImageResourceWriters.h"
#include "engine/formats/QVLayerExtraDataWriters.h"
#include "engine/formats/QVLayerInfoWriter.h"
#include "engine/formats/QVPhotoshopDocumentReader.h"
#include "engine/formats/QVPhotoshopDocumentWriter.h"
#include "tests/engine/formats/PsdFixtures.h"
#include "tests/engine/formats/PsdWriterFixtures.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

using namespace psdFixture;
using namespace psdWriterFixture;

namespace {

// Layers are listed topmost first, the reverse of the order the file stores them in. The four
// image channels are red, green, blue and alpha, so the composite source given to the writer needs
// four planes.
QVPhotoshopDocumentBuilder documentBuilder(uint16_t width, uint16_t height, const QVLayerBuilder::List& layers)
{
    QVPhotoshopDocumentBuilder builder;
    builder.width = width;
    builder.height = height;
    builder.numberOfChannelsInImage = 4;
    builder.depth = 8;
    builder.colorMode = QVPhotoshopDocument::kRGBColorMode;
    builder.resolution = 72;
    builder.layerBuilders = layers;
    return builder;
}

QList<int16_t> channelIds(const QVLayer& layer)
{
    QList<int16_t> ids;
    for (const QVLayerChannel& channel : layer.channels) ids.append(channel.channelId);
    return ids;
}

// Random bytes: PackBits cannot make them smaller.
QByteArray noise(qsizetype size, uint32_t seed)
{
    // The seed alone decides the bytes, so two calls with the same size and seed give equal
    // planes. Callers pass different seeds where a mix-up of planes has to show.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) byte = char(random.bounded(256));
    return bytes;
}

}  // namespace

TEST(PhotoshopBuilders, RecordsFlagsChannelsAndGroupOrder)
{
    // Flags and blend keys, one record each.
    auto unknownBlend = builderNamed(QStringLiteral("unknown"));
    // No blend key belongs to 999, and the record must then fall back to "norm" rather than carry
    // an empty or broken key.
    unknownBlend->blendingMode = 999;
    auto hidden = builderNamed(QStringLiteral("hidden"), false);
    hidden->blendingMode = 4;
    const auto hiddenGroup = groupWith(QStringLiteral("group"), {}, false, false);
    const QVLayerBuilder::List flagCases{unknownBlend, hidden, hiddenGroup};
    const QList<QVRLEOptimizedLayer> unknownRecords = unknownBlend->createLayers();
    EXPECT_EQ(unknownRecords.first().layer.blendModeKey, QStringLiteral("norm"));
    EXPECT_EQ(unknownRecords.first().layer.flags, 0x08);
    const QVLayer hiddenLayer = hidden->createLayers().first().layer;
    // Hiding a layer adds bit 0x02 to the 0x08 that a visible one has, which gives 0x0A.
    EXPECT_EQ(hiddenLayer.flags, 0x0A);
    EXPECT_EQ(hiddenLayer.blendModeKey, QStringLiteral("mul "));

    // An empty group is two records, its end below it; a hidden group carries 0x1A, its visible end 0x18.
    const QVPhotoshopDocument emptyGroup = documentBuilder(4, 4, {hiddenGroup}).createDocument();
    // An ASSERT, because the lines below index both records.
    ASSERT_EQ(emptyGroup.layers.size(), 2);
    EXPECT_EQ(emptyGroup.layers[0].layer.type, QVLayer::kFolderEnd);
    EXPECT_EQ(emptyGroup.layers[0].layer.flags, 0x18);
    EXPECT_EQ(emptyGroup.layers[1].layer.type, QVLayer::kOpenFolder);
    EXPECT_EQ(emptyGroup.layers[1].layer.flags, 0x1A);

    // Nested groups, file order: every end closes the innermost open group.
    const auto nested = groupWith(QStringLiteral("outer"), {groupWith(QStringLiteral("inner"), {builderNamed("a")}, true), builderNamed("b")}, false);
    // The list reads top to bottom: outer (inner (a), b), bottom. The file runs from the bottom
    // up, so a group's end record comes first, then its members from the lowest, then the record
    // with the group's name. The first end thus belongs to outer and the second, met while outer
    // is still open, to inner. Type 2 is a closed group, type 1 an open one.
    const QVPhotoshopDocument nestedDocument = documentBuilder(4, 4, {nested, builderNamed("bottom")}).createDocument();
    QStringList order;
    for (const auto& record : nestedDocument.layers) order.append(QStringLiteral("%1:%2").arg(record.layer.name).arg(record.layer.type));
    EXPECT_EQ(order, QStringList({"bottom:0", "</Layer set>:3", "b:0", "</Layer set>:3", "a:0", "inner:2", "outer:1"}));
}

TEST(PhotoshopBuilders, ChannelsLocksAndComponents)
{
    struct Case {
        const char* name;
        QByteArray plane;
        bool packed;
    };
    // At 16 × 8 a raw channel takes 2 + 128 = 130 bytes. The flat plane packs each row into 2
    // bytes, so it needs 2 + 16 + 8 × 2 = 34. Noise can grow to 17 bytes a row, 154 in all, so
    // packing it would lose.
    const int w = 16, h = 8;
    const Case cases[] = {
        {"noise stays raw", noise(w * h, 7), false},
        {"a flat plane is packed", QByteArray(w * h, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<PlanarSource>(w, h, QList<QByteArray>{c.plane, c.plane, c.plane, c.plane});
        const QVRLEOptimizedLayer record = pixelBuilder(QStringLiteral("L"), source, w, h)->createLayers().first();
        EXPECT_EQ(channelIds(record.layer), QList<int16_t>({-1, 0, 1, 2}));
        // Index 1 is red, because transparency, id -1, is stored ahead of the colours.
        const QVLayerChannel& red = record.layer.channels[1];
        if (c.packed) {
            // Each row's packed length takes two bytes, and the table of these lengths is part of
            // the channel. An empty table is how a record tells that the channel is raw.
            ASSERT_EQ(record.RLELengthsForChannels[1].size(), 2 * h);
            EXPECT_EQ(red.channelDataLength, 2 + 2 * h + h * TavPackBits::encode(reinterpret_cast<const uint8_t*>(c.plane.constData()), w, 1, nullptr));
        } else {
            EXPECT_EQ(red.channelDataLength, uint32_t(w * h + 2));
            EXPECT_TRUE(record.RLELengthsForChannels[1].isEmpty());
        }
    }

    // A layer with area but an empty mask: channel −2 of length 2.
    auto masked = pixelBuilder(QStringLiteral("M"), PlanarSource::filled(w, h, {1, 2, 3, 4}), w, h);
    masked->numberOfColorChannels = 4;
    masked->maskBuilder = std::make_shared<QVMaskBuilder>();
    masked->maskBuilder->enabled = false;
    const QVLayer maskedLayer = masked->createLayers().first().layer;
    EXPECT_EQ(channelIds(maskedLayer), QList<int16_t>({-1, 0, 1, 2, -2}));
    EXPECT_EQ(maskedLayer.channels.last().channelDataLength, 2u);
    ASSERT_TRUE(maskedLayer.mask);
    EXPECT_EQ(maskedLayer.mask->flags, QVLayerMask::kDisabledFlag);

    // The five locks, one bit each.
    const std::pair<bool QVLayerBuilder::*, uint32_t> locks[] = {{&QVLayerBuilder::isTransparencyLocked, 0x01},
                                                                 {&QVLayerBuilder::isPixelDataLocked, 0x02},
                                                                 {&QVLayerBuilder::isPositionLocked, 0x04},
                                                                 {&QVLayerBuilder::isNestingLocked, 0x08},
                                                                 {&QVLayerBuilder::areAllSettingsLocked, 0x80000000u}};
    for (const auto& [lock, bit] : locks) {
        // A new builder for each lock, so that comparing the whole flags value also proves that
        // the other four bits stay clear.
        auto builder = builderNamed(QStringLiteral("locked"));
        (*builder).*lock = true;
        EXPECT_EQ(builder->createLayers().first().layer.protectionFlags, bit);
    }

    // In CMYK the transparency is component 4, the inks 0 to 3.
    auto cmykSource = PlanarSource::filled(w, h, {1, 2, 3, 4, 5});
    // The source notes which components it was asked for, in order. The channel ids alone would
    // not show a wrong mapping: id -1 must fetch component 4 here, whereas for RGB the
    // transparency is component 3. The exact list also shows that no plane is fetched twice while
    // the records are made.
    auto cmyk = pixelBuilder(QStringLiteral("C"), cmykSource, w, h);
    cmyk->colorMode = QVPhotoshopDocument::kCMYKColorMode;
    cmyk->numberOfColorChannels = 4;
    EXPECT_EQ(channelIds(cmyk->createLayers().first().layer), QList<int16_t>({-1, 0, 1, 2, 3}));
    EXPECT_EQ(cmykSource->askedComponents, QList<int>({4, 0, 1, 2, 3}));
}

TEST(PhotoshopLayerWriters, RecordsAndExtraData)
{
    // One visible RGB layer with pixels and no mask.
    const QString name = QStringLiteral("Layer 1");
    const QList<QVRLEOptimizedLayer> layers = pixelBuilder(name, PlanarSource::filled(4, 2, {1, 2, 3, 4}), 4, 2)->createLayers();
    auto records = QVLayerRecordsWriter::createWithLayers(layers);
    // For the seven-letter name this is 4 + 28 + 8 + 16 + 16 + 30 = 102 bytes. The first two terms
    // are the 32 bytes that lie ahead of the legacy name, the 8 are that name with its length
    // byte, and the last term is the Unicode name block: 16 bytes, then two for each UTF-16 unit.
    const uint64_t extra = 4 + 28 + 8 + 16 + 16 + (16 + 2 * name.size());
    EXPECT_EQ(records->writers().first()->blockLength(), extra);
    const QByteArray record = writtenBytes(*records);
    // The fixed part of a record is 34 bytes: 16 for the rectangle, 2 for the channel count, 12
    // for the blend and flag bytes and 4 for the extra length. With four channel entries of 6
    // bytes the extra data starts at 58, which is where the offsets below come from: 18 for the
    // first entry, 42 for the blend signature, 54 for the extra length.
    ASSERT_EQ(uint64_t(record.size()), 34 + 6 * 4 + extra);
    EXPECT_EQ(record.mid(16, 2), be16(4));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(record.mid(18 + 6 * c, 2), be16(uint16_t(c - 1))) << "channel ids -1, 0, 1, 2";
    EXPECT_EQ(record.mid(42, 12), QByteArray("8BIMnorm") + char(255) + char(0) + char(0x08) + char(0));
    EXPECT_EQ(record.mid(54, 4), be32(uint32_t(extra)));
    EXPECT_EQ(record.mid(58 + 32, 8), QByteArray("\x07Layer 1"));
    EXPECT_TRUE(record.endsWith(unicodeNameBlock(name)));
    // Channel data follows all the records, and a reader finds each channel by adding up the
    // lengths announced there. The sum in the records must therefore equal both what this writer
    // promises and what it really writes.
    auto channels = QVLayerChannelsWriter::createWithLayersEnumerator(std::make_shared<QVChannelsEnumerator>(layers, 3));
    uint64_t channelTotal = 0;
    for (const QVLayerChannel& channel : layers.first().layer.channels) channelTotal += channel.channelDataLength;
    EXPECT_EQ(channels->blockLength(), channelTotal);
    EXPECT_EQ(uint64_t(writtenBytes(*channels).size()), channelTotal);

    // Group and group end dividers.
    EXPECT_EQ(writtenBytes(*QVLayerSectionDeviderWriter::createWithLayerTypeAndBlendModeKey(1, QStringLiteral("pass"))), block("lsct", be32(1) + "8BIMpass" + be32(0)));
    EXPECT_EQ(writtenBytes(*QVLayerSectionDeviderWriter::createWithLayerTypeAndBlendModeKey(3, QStringLiteral("pass"))), sectionBlock(3));

    // Names: the legacy name is ASCII, at most 255 bytes, padded to 4; the whole name goes to "luni".
    struct NameCase {
        const char* title;
        QString name;
        QByteArray legacy;
        bool unicode;
    };
    const QString longName(300, QLatin1Char('n'));
    // The length byte counts towards the padding. "Layer 1" takes 1 + 7 = 8 bytes and needs none,
    // the empty name grows from 1 to 4, the cut name takes 1 + 255 = 256, and the accented one
    // goes from 1 + 5 = 6 to 8, with one question mark for each letter outside ASCII. Its literal
    // is given an explicit size because it contains zero bytes.
    const NameCase names[] = {
        {"seven letters", name, QByteArray("\x07Layer 1"), true},
        {"empty", QString(), QByteArray(4, '\0'), false},
        {"300 letters", longName, char(255) + QByteArray(255, 'n'), true},
        {"non-ASCII", QStringLiteral("Ébène"), QByteArray("\x05?b?ne\0\0", 8), true},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(writtenBytes(*QVLayerNameWriter::createWithName(c.name)), c.legacy);
        // The layer has just a name, which keeps the search for "luni" below independent of pixels
        // and masks. An empty name must leave that block out altogether.
        QVLayer layer;
        layer.name = c.name;
        const QByteArray extraData = writtenBytes(*QVLayerExtraFieldWriter::createWithLayer(layer));
        EXPECT_EQ(extraData.contains("luni"), c.unicode);
        if (c.unicode) {
            EXPECT_TRUE(extraData.endsWith(unicodeNameBlock(c.name)));
        }
    }

    // An odd content length gets one zero byte, and the length field holds the even value.
    // Three raw channels of one pixel, 3 bytes each, make the content odd.
    auto onePixel = pixelBuilder(QStringLiteral("ab"), PlanarSource::filled(1, 1, {1, 2, 3}), 1, 1);
    // Leaves out channel -1. With it there would be four channels of 2 + 1 bytes, 12 in all, and
    // the content would be even, so the padding would go untested.
    onePixel->containsAlpha = false;
    const QList<QVRLEOptimizedLayer> oddLayers = onePixel->createLayers();
    auto info = QVLayerInfoWriter::createWithLayersContainsAlphaColorMode(oddLayers, true, 3);
    // Guards the set-up: were the content even, the + 1 and the final zero expected below would
    // not apply.
    ASSERT_EQ(info->contentLength() % 2, 1u);
    const QByteArray infoBytes = writtenBytes(*info);
    EXPECT_EQ(infoBytes.left(4), be32(uint32_t(info->contentLength() + 1)));
    EXPECT_EQ(uint64_t(infoBytes.size()), info->blockLength());
    EXPECT_EQ(infoBytes.back(), '\0');
}

namespace {

// A random tree of layers, groups and masks, some of them empty, with names of every kind.
QVLayerBuilder::List randomLayers(QRandomGenerator& random, int depth, uint16_t side)
{
    static const QString names[] = {QString(), QStringLiteral("Layer 1"), QStringLiteral("Ünïcødé ✓"), QString(300, QLatin1Char('x')), QStringLiteral("odd")};
    QVLayerBuilder::List layers;
    // The upper bound of bounded() is exclusive, so a level has one to three entries.
    const int count = int(random.bounded(1, 4));
    for (int i = 0; i < count; ++i) {
        const QString name = names[random.bounded(5)];
        // Groups are made at depths 0 and 1 only, so the recursion ends at depth 2 whatever the
        // generator gives.
        if (depth < 2 && random.bounded(3) == 0) {
            // C++ does not fix the order in which these arguments are evaluated, so the same seed
            // may give another tree elsewhere. The test may rely on properties that hold for each
            // tree, not on a particular one.
            layers.append(groupWith(name, randomLayers(random, depth + 1, side), random.bounded(2) == 0, random.bounded(2) == 0));
            continue;
        }
        QVLayerBuilder::Ptr layer = builderNamed(name);
        // One layer in four keeps no pixels, so that records with an empty rectangle are covered
        // too.
        if (random.bounded(4) != 0) {
            const int w = int(random.bounded(1, side)), h = int(random.bounded(1, side));
            QList<QByteArray> planes;
            // Noise or a flat plane is picked per channel, which mixes raw and packed channels
            // within one layer.
            for (int c = 0; c < 4; ++c) planes.append(random.bounded(2) ? noise(qsizetype(w) * h, random.generate()) : QByteArray(qsizetype(w) * h, char(c)));
            // The left edge may lie outside the canvas: with w = 23 it can be as low as 0 - 11 =
            // -11. The right and bottom edges may pass the canvas as well.
            layer = pixelBuilder(name, std::make_shared<PlanarSource>(w, h, planes), w, h, int(random.bounded(side)) - w / 2, int(random.bounded(side)));
        }
        layer->isVisible = random.bounded(2) == 0;
        layer->selected = random.bounded(2) == 0;
        layer->identifier = random.bounded(1u << 31);
        if (random.bounded(3) == 0) {
            layer->numberOfColorChannels = 4;
            layer->maskBuilder = std::make_shared<QVMaskBuilder>();
            layer->maskBuilder->enabled = random.bounded(2) == 0;
            // Half of the masks stay without a rectangle and a generator, which gives the mask
            // channel that holds no pixels.
            if (random.bounded(2)) {
                const int w = int(random.bounded(1, side)), h = int(random.bounded(1, side));
                layer->maskBuilder->right = w;
                layer->maskBuilder->bottom = h;
                layer->maskBuilder->layerGenerator = std::make_shared<PlanarSource>(w, h, QList<QByteArray>{noise(qsizetype(w) * h, random.generate())});
            }
        }
        layers.append(layer);
    }
    return layers;
}

// Every writer below this one, this one included.
void collectWriters(const QVDocumentBlockWriter::Ptr& writer, QVDocumentBlockWriter::List& all)
{
    // Parents come before their children in the list. Descent works by type: a writer that matches
    // none of the casts counts as a leaf. A new kind of writer that contains others needs its own
    // line here, or its parts are no longer checked one by one.
    all.append(writer);
    QVDocumentBlockWriter::List children;
    if (auto info = std::dynamic_pointer_cast<QVLayerInfoWriter>(writer)) children = info->writers();
    if (auto records = std::dynamic_pointer_cast<QVLayerRecordsWriter>(writer)) children = records->writers();
    if (auto extra = std::dynamic_pointer_cast<QVLayerExtraFieldWriter>(writer)) children = extra->writers();
    for (const auto& child : children) collectWriters(child, all);
}

}  // namespace

TEST(PhotoshopLayerWriters, EveryWriterIsAsLongAsItAnnounces)
{
    // A fixed seed and the round number in the trace let a failing round be found again.
    QRandomGenerator random(106);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QVPhotoshopDocumentBuilder builder = documentBuilder(24, 24, randomLayers(random, 0, 24));
        // Sizes 0 to 4 cover no profile, odd lengths that need a padding byte and even ones that
        // do not.
        builder.colorProfileData = QByteArray(int(random.bounded(0, 5)), 'p');
        const QVPhotoshopDocument document = builder.createDocument();
        QVDocumentBlockWriter::List writers{QVResolutionInformationWriter::createWithResolution(int32_t(random.bounded(1, 1000))),
                                            QVLayerStateInformationWriter::create(), QVSelectionsWriter::createWithLayers(document.layers),
                                            QVColorProfileWriter::createWithColorProfile(builder.colorProfileData), QVGlobalMaskWriter::create()};
        // Adds the whole tree of layer writers to the five stand-alone ones, so a wrong length is
        // caught in the block that causes it and not just in the total around it.
        collectWriters(QVLayerInfoWriter::createWithLayersContainsAlphaColorMode(document.layers, false, 3), writers);
        for (const QVDocumentBlockWriter::Ptr& writer : writers) {
            const QByteArray bytes = writtenBytes(*writer);
            // Lengths are written ahead of the data they describe, so a single byte of difference
            // would shift everything a reader finds afterwards. The type name in the message tells
            // which writer is off.
            ASSERT_EQ(uint64_t(bytes.size()), writer->blockLength()) << typeid(*writer).name();
        }
    }
}

namespace {

// The image resources of a written file: id and data, in file order, and the section's length.
struct Resources {
    // As stored in the file, so it counts the block headers and padding bytes but not its own four
    // bytes.
    uint32_t sectionLength = 0;
    QList<std::pair<uint16_t, QByteArray>> blocks;
    QByteArray padding;  // the bytes between each block's data and the next block, joined
};

// Walks the blocks by their own length fields. The file must have at least 34 bytes and an empty
// colour mode section, or the start position is wrong.
Resources resourcesOf(const QByteArray& file)
{
    Resources resources;
    qsizetype pos = 26 + 4;  // header, empty colour mode data
    resources.sectionLength = qFromBigEndian<uint32_t>(file.constData() + pos);
    pos += 4;
    const qsizetype end = pos + resources.sectionLength;
    while (pos < end) {
        EXPECT_EQ(file.mid(pos, 4), QByteArray("8BIM"));
        const uint16_t id = qFromBigEndian<uint16_t>(file.constData() + pos + 4);
        EXPECT_EQ(file.mid(pos + 6, 2), be16(0)) << "an empty name";
        const uint32_t length = qFromBigEndian<uint32_t>(file.constData() + pos + 8);
        resources.blocks.append({id, file.mid(pos + 12, length)});
        // A block is 4 bytes of signature, 2 of id, 2 of empty name and 4 of length, then the
        // data. Data of odd length is followed by one byte that the length leaves out: a 3-byte
        // profile moves the position by 15, and the padding byte makes it 16.
        pos += 12 + length;
        if (length % 2) resources.padding += file.at(pos++);
    }
    // Shows that the last block ends exactly where the section length says, neither short of it
    // nor past it.
    EXPECT_EQ(pos, end);
    return resources;
}

}  // namespace

TEST(PhotoshopFileWriter, HeaderResourcesAndComposite)
{
    auto selectedLayer = builderNamed(QStringLiteral("s"));
    selectedLayer->selected = true;
    // Four different bytes, so that a wrong byte order shows in the selection block.
    selectedLayer->identifier = 0x01020304;
    struct Case {
        const char* name;
        QVLayerBuilder::List layers;
        QByteArray profile;
        QList<uint16_t> ids;
        QByteArray selection;
    };
    const Case cases[] = {
        {"no profile, nothing selected", {builderNamed("a")}, {}, {1005, 1024, 1069}, be16(0)},
        {"one selected layer", {builderNamed("a"), selectedLayer}, {}, {1005, 1024, 1069}, be16(1) + be32(0x01020304)},
        {"an odd profile", {builderNamed("a")}, QByteArray("abc"), {1005, 1024, 1069, 1039}, be16(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVPhotoshopDocumentBuilder builder = documentBuilder(1, 1, c.layers);
        builder.resolution = 300;
        builder.colorProfileData = c.profile;
        const QByteArray file = writtenFile(builder.createDocument(), PlanarSource::filled(1, 1, {'R', 'G', 'B', 'A'}));
        ASSERT_GT(file.size(), 34);
        EXPECT_EQ(file.left(26), QByteArray("8BPS") + be16(1) + QByteArray(6, '\0') + be16(4) + be32(1) + be32(1) + be16(8) + be16(3));
        const Resources resources = resourcesOf(file);
        QList<uint16_t> ids;
        for (const auto& block : resources.blocks) ids.append(block.first);
        // Block 1039, the colour profile, is there only when the builder has profile data, and it
        // comes last. The indices used below depend on this order.
        EXPECT_EQ(ids, c.ids);
        // The resolution is a 16.16 fixed-point number: 300 is 0x012C, and shifted up by 16 bits
        // it becomes 0x012C0000.
        EXPECT_EQ(resources.blocks[0].second, be32(0x012C0000) + be16(1) + be16(1) + be32(0x012C0000) + be16(1) + be16(1)) << "300 dpi";
        EXPECT_EQ(resources.blocks[1].second, be16(0));
        EXPECT_EQ(resources.blocks[2].second, c.selection);
        if (c.profile.isEmpty()) {
            // Each block costs 12 bytes besides its data: 12 + 16 = 28 for the resolution and 12 +
            // 2 = 14 for each of the other two. A selection longer than its 2-byte count adds the
            // rest, so one selected layer gives 56 + 4 = 60.
            EXPECT_EQ(resources.sectionLength, uint32_t(28 + 14 + 14 + c.selection.size() - 2));
        } else {
            EXPECT_EQ(resources.blocks[3].second, c.profile) << "the length field keeps the unpadded length";
            // The data of the other three blocks is even, so the single joined byte can come only
            // from the profile.
            EXPECT_EQ(resources.padding, QByteArray(1, '\0'));
        }
        // The 1 × 1 composite: packed, four rows of 2 bytes, each a literal header and the byte.
        EXPECT_TRUE(file.endsWith(be16(1) + be16(2) + be16(2) + be16(2) + be16(2) + QByteArray("\0R\0G\0B\0A", 8)));
    }
}

namespace {

// A background, an open pass-through group holding a half-transparent layer with a non-ASCII
// name and a hidden Multiply layer with a disabled mask, and a closed empty group.
struct RoundTripDocument {
    QVPhotoshopDocument document;
    // Kept beside the document, because the merged picture is handed to the writer as a separate
    // generator.
    std::shared_ptr<PlanarSource> composite;
    // Holds pixel layers only. A lookup by the name of a group or a group end gives a null
    // pointer, which the round-trip test uses to skip the pixel comparison.
    QMap<QString, std::shared_ptr<PlanarSource>> sources;  // by layer name
    std::shared_ptr<PlanarSource> mask;

    RoundTripDocument()
    {
        // Each plane gets its own seed, and the calls below use ranges that do not overlap, so
        // swapped channels or layers cannot compare equal.
        const auto planes = [](int w, int h, uint32_t seed) {
            QList<QByteArray> list;
            for (int c = 0; c < 4; ++c) list.append(noise(qsizetype(w) * h, seed + uint32_t(c)));
            // At 12 × 10 the flat half fills five whole rows: 2 + 20 + 5 × 2 + 5 × 13 = 97 bytes
            // packed against 122 raw. At 5 × 4 packing would need up to 26 against 22, so the
            // small layers bring raw channels into the same file.
            std::fill_n(list[1].data(), qsizetype(w) * h / 2, 'g');  // one channel partly flat, so that packing pays
            return std::make_shared<PlanarSource>(w, h, list);
        };
        sources[QStringLiteral("Background")] = planes(12, 10, 1);
        sources[QStringLiteral("Hälfte ✓")] = planes(5, 4, 10);
        sources[QStringLiteral("Multiply")] = planes(6, 3, 20);
        mask = std::make_shared<PlanarSource>(4, 2, QList<QByteArray>{noise(8, 30)});
        // Opaque, so that a reader taking the composite's white matte off keeps its colours.
        auto compositePlanes = planes(12, 10, 40)->planes();
        compositePlanes[3].fill(char(255));
        composite = std::make_shared<PlanarSource>(12, 10, compositePlanes);

        auto background = pixelBuilder(QStringLiteral("Background"), sources[QStringLiteral("Background")], 12, 10);
        background->isPositionLocked = true;
        auto half = pixelBuilder(QStringLiteral("Hälfte ✓"), sources[QStringLiteral("Hälfte ✓")], 5, 4, 3, 2);
        half->opacity = 128;
        half->isTransparencyLocked = true;
        // Position 6, 7 and size 6 × 3 give the rectangle 6, 7, 12, 10, which touches the lower
        // right corner of the canvas. The mask, 7, 8, 11, 10, lies inside it and measures 4 × 2,
        // matching the 8 bytes of its single plane.
        auto multiply = pixelBuilder(QStringLiteral("Multiply"), sources[QStringLiteral("Multiply")], 6, 3, 6, 7);
        multiply->isVisible = false;
        multiply->blendingMode = 4;
        multiply->numberOfColorChannels = 4;
        multiply->maskBuilder = std::make_shared<QVMaskBuilder>();
        multiply->maskBuilder->enabled = false;
        multiply->maskBuilder->left = 7;
        multiply->maskBuilder->top = 8;
        multiply->maskBuilder->right = 11;
        multiply->maskBuilder->bottom = 10;
        multiply->maskBuilder->layerGenerator = mask;
        auto group = groupWith(QStringLiteral("Open"), {half, multiply}, false);
        // Mode 28 is written as "pass", while the closed group keeps the default and is written as
        // "norm".
        group->blendingMode = 28;
        auto closed = groupWith(QStringLiteral("Closed"), {}, true);
        closed->areAllSettingsLocked = true;
        QVPhotoshopDocumentBuilder builder = documentBuilder(12, 10, {closed, group, background});
        document = builder.createDocument();
    }

    // The source's planes interleaved pixel by pixel, as the reader delivers a layer.
    static QByteArray interleaved(const PlanarSource& source)
    {
        // All planes must have the length of the first one, since each is read at the same index.
        const QList<QByteArray>& planes = source.planes();
        QByteArray pixels;
        for (qsizetype i = 0; i < planes.first().size(); ++i) {
            for (const QByteArray& plane : planes) pixels.append(plane.at(i));
        }
        return pixels;
    }
};

// The table below fills these members by position, so their order must not change without it.
struct ExpectedRecord {
    QString name;
    uint32_t type;
    int32_t left, top, right, bottom;
    uint8_t opacity;
    bool visible;
    uint32_t locks;
    QString blendModeKey;
};

// In file order, lowest layer first: the end of Open, then Multiply and the half-transparent
// layer, then Open itself. Closed is empty, so its end record stands right below it. Records of
// groups and group ends have an empty rectangle.
const QList<ExpectedRecord> kRoundTripRecords = {
    {"Background", 0, 0, 0, 12, 10, 255, true, 0x04, "norm"},  {"</Layer set>", 3, 0, 0, 0, 0, 255, true, 0, "norm"},
    {"Multiply", 0, 6, 7, 12, 10, 255, false, 0, "mul "},       {"Hälfte ✓", 0, 3, 2, 8, 6, 128, true, 0x01, "norm"},
    {"Open", 1, 0, 0, 0, 0, 255, true, 0, "pass"},              {"</Layer set>", 3, 0, 0, 0, 0, 255, true, 0, "norm"},
    {"Closed", 2, 0, 0, 0, 0, 255, true, 0x80000000u, "norm"},
};

}  // namespace

TEST(PhotoshopFileWriter, RoundTripThroughTheReader)
{
    const RoundTripDocument written;
    const QByteArray file = writtenFile(written.document, written.composite);
    QVPhotoshopDocumentReader reader(file);
    // Pixels do not come with the returned document. The reader hands each block to the callback
    // under a temporary name, and the layer, mask or document that owns it carries the same name.
    // The callback has to be set before document() is called, and the map must outlive that call.
    QMap<QString, QByteArray> blocks;
    reader.setTempDataBlock(
        [&](const QVariantMap& dictionary, const QByteArray& pixels) { blocks.insert(dictionary.value(QStringLiteral("tempName")).toString(), pixels); });
    const QVPhotoshopDocument* read = reader.document();
    ASSERT_TRUE(read) << (reader.error() && reader.error()->underlying ? reader.error()->underlying->message.toStdString() : "");
    // The loop indexes the table of expected records, so differing counts must stop the test here.
    ASSERT_EQ(read->layers.size(), kRoundTripRecords.size());
    for (qsizetype i = 0; i < read->layers.size(); ++i) {
        const QVLayer& layer = read->layers[i].layer;
        const ExpectedRecord& expected = kRoundTripRecords[i];
        SCOPED_TRACE(expected.name.toStdString());
        EXPECT_EQ(layer.name, expected.name);
        EXPECT_EQ(layer.type, expected.type);
        EXPECT_EQ(QList<int32_t>({layer.left, layer.top, layer.right, layer.bottom}),
                  QList<int32_t>({expected.left, expected.top, expected.right, expected.bottom}));
        EXPECT_EQ(layer.opacity, expected.opacity);
        EXPECT_EQ(layer.isVisible(), expected.visible);
        EXPECT_EQ(layer.protectionFlags, expected.locks);
        EXPECT_EQ(layer.blendModeKey, expected.blendModeKey);
        if (const auto source = written.sources.value(layer.name)) {
            EXPECT_EQ(blocks.value(layer.tempName), RoundTripDocument::interleaved(*source));
        }
        // A mask on any other layer is as much an error as a missing one on Multiply.
        EXPECT_EQ(layer.mask.has_value(), expected.name == QStringLiteral("Multiply"));
        if (layer.mask) {
            EXPECT_FALSE(layer.mask->isEnabled());
            EXPECT_EQ(QList<int32_t>({layer.mask->left, layer.mask->top, layer.mask->right, layer.mask->bottom}), QList<int32_t>({7, 8, 11, 10}));
            EXPECT_EQ(blocks.value(layer.mask->tempName), written.mask->planes().first());
        }
    }
    // The merged picture is delivered through the same callback, under the name kept in the
    // document itself.
    EXPECT_EQ(blocks.value(read->tempName), RoundTripDocument::interleaved(*written.composite));
}

namespace {

// Lists the file's layers the way the peer library reads them: one line per layer, topmost
// first, then the composite.
const char* const kPeerScript = R"(
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
def walk(layers, depth):
    for layer in reversed(list(layers)):
        line = [str(depth), layer.name, layer.kind, str(layer.visible), str(layer.opacity), layer.blend_mode.name, ','.join(map(str, layer.bbox))]
        if layer.is_group():
            line.append('open' if layer._record.tagged_blocks.get_data(b'lsct').kind == 1 else 'closed')
        else:
            line.append(layer.topil().tobytes().hex())
        if layer.mask is not None:
            line += ['mask', str(layer.mask.disabled), layer.mask.topil().tobytes().hex()]
        print('|'.join(line))
        if layer.is_group():
            walk(layer, depth + 1)
walk(psd, 0)
print('composite|' + psd.topil().tobytes().hex())
)";

// The interpreter that has the peer library; empty when none has.
QString peerPython()
{
    // The system interpreter is tried first, then whichever python3 the search path gives.
    for (const QString& program : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(program, {QStringLiteral("-c"), QStringLiteral("import psd_tools")});
        // A program that cannot be started makes waitForFinished() return false, so a missing
        // interpreter just leads on to the next one. If the minute runs out, the process is killed
        // when the probe is destroyed.
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) return program;
    }
    return {};
}

}  // namespace

TEST(PhotoshopFileWriter, PeerLibraryReadsTheSameLayersAndPixels)
{
    const QString python = peerPython();
    // The library is optional: without it the test is reported as skipped, not as failed.
    if (python.isEmpty()) GTEST_SKIP() << "python3 with psd_tools is not installed";
    const RoundTripDocument written;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("peer.psd"));
    QVPhotoshopDocumentWriter writer(written.document);
    writer.setLayerGenerator(written.composite);
    // The writer answers with an optional error, so an empty result means success.
    ASSERT_FALSE(writer.writeDocumentToFileAtPath(path).has_value());

    QProcess peer;
    // With -c the path that follows the script becomes sys.argv[1].
    peer.start(python, {QStringLiteral("-c"), QString::fromLatin1(kPeerScript), path});
    ASSERT_TRUE(peer.waitForFinished(120000));
    ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    // Trimming removes the last line break, which would otherwise add an empty entry to the list.
    const QStringList lines = QString::fromUtf8(peer.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    // The name must be a key of the sources, because the pointer found is dereferenced at once.
    const auto hex = [&](const QString& name) { return QString::fromLatin1(RoundTripDocument::interleaved(*written.sources[name]).toHex()); };
    // The bounds of Open are those of its visible child alone, 3, 2, 8, 6. Were the hidden
    // Multiply layer counted, they would reach to 12, 10. The children stand at depth 1, right
    // after their group, and the mask fields appear only for Multiply.
    const QStringList expected{
        QStringLiteral("0|Closed|group|True|255|NORMAL|0,0,0,0|closed"),
        QStringLiteral("0|Open|group|True|255|PASS_THROUGH|3,2,8,6|open"),
        QStringLiteral("1|Hälfte ✓|pixel|True|128|NORMAL|3,2,8,6|") + hex(QStringLiteral("Hälfte ✓")),
        QStringLiteral("1|Multiply|pixel|False|255|MULTIPLY|6,7,12,10|") + hex(QStringLiteral("Multiply")) + QStringLiteral("|mask|True|") +
            QString::fromLatin1(written.mask->planes().first().toHex()),
        QStringLiteral("0|Background|pixel|True|255|NORMAL|0,0,12,10|") + hex(QStringLiteral("Background")),
        QStringLiteral("composite|") + QString::fromLatin1(RoundTripDocument::interleaved(*written.composite).toHex()),
    };
    // The loop below indexes the output lines by the expected count, so a mismatch ends the test
    // and prints all that the script gave.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].toStdString(), expected[i].toStdString());
}

namespace {

// Accepts the first mebibyte, then refuses every write.
class FailingDevice : public QIODevice {
public:
    static constexpr qint64 kLimit = qint64(1) << 20;

protected:
    // The device is for writing only, so a read is answered with an error.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        // A write that would cross the limit is refused whole and not counted. With 1,048,000
        // bytes taken, a write of 1,000 fails, while one of 500 would still fit. A result of -1 is
        // how a QIODevice reports an error, as opposed to a short write.
        if (m_written + size > kLimit) return -1;
        m_written += size;
        return size;
    }

private:
    qint64 m_written = 0;
};

// A document far larger than a mebibyte.
QVPhotoshopDocument largeDocument()
{
    const int side = 1024;
    QList<QByteArray> planes;
    // Noise keeps the channels raw, about 4 MiB together. Flat planes would pack each row of 1,024
    // bytes into 8 runs of 2 bytes, about 74 KB for the whole layer, and the device would never
    // reach its limit.
    for (uint32_t c = 0; c < 4; ++c) planes.append(noise(side * side, c));
    return documentBuilder(side, side, {pixelBuilder(QStringLiteral("big"), std::make_shared<PlanarSource>(side, side, planes), side, side)})
        .createDocument();
}

}  // namespace

TEST(PhotoshopFileWriter, FailedWritesAnswerAnErrorAndLeaveNoFile)
{
    // A device that fails after a mebibyte.
    FailingDevice device;
    TavOutputStream stream(device);
    QVPhotoshopDocumentWriter failing(largeDocument());
    // The composite is complete and matches the canvas, so that the device is what stops this
    // write.
    failing.setLayerGenerator(PlanarSource::filled(1024, 1024, {1, 2, 3, 4}));
    const auto deviceError = failing.writeDocumentToStream(stream);
    ASSERT_TRUE(deviceError.has_value());
    // The error must carry the lower-level one that caused it, not just say that the write failed.
    EXPECT_TRUE(deviceError->underlying);

    // A picture wider than the format allows is refused before anything is written.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // One pixel more than the 30,000 a side may have in this format. The height of 1 keeps the
    // document tiny.
    QVPhotoshopDocumentBuilder wide = documentBuilder(30001, 1, {builderNamed(QStringLiteral("a"))});
    QVPhotoshopDocumentWriter tooWide(wide.createDocument());
    EXPECT_TRUE(tooWide.writeDocumentToFileAtPath(folder.filePath(QStringLiteral("wide.psd"))).has_value());
    // Hidden entries count too, so a temporary file with a dotted name would be noticed.
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // A layer whose pixels cannot be read fails the write, and the file at the path is kept.
    const QString keptPath = folder.filePath(QStringLiteral("kept.psd"));
    QFile kept(keptPath);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("previous");
    kept.close();
    // Claims 4 × 4 pixels but has no planes, so there is nothing to deliver when a component is
    // asked for.
    const auto unreadable = std::make_shared<PlanarSource>(4, 4, QList<QByteArray>{});
    QVPhotoshopDocumentWriter unreadableWriter(documentBuilder(4, 4, {pixelBuilder(QStringLiteral("a"), unreadable, 4, 4)}).createDocument());
    EXPECT_TRUE(unreadableWriter.writeDocumentToFileAtPath(keptPath).has_value());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.psd"})) << "no temporary file left";

}

TEST(PhotoshopFileWriter, AReadOnlyFolderKeepsItsFileAndGetsNoNewOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString readOnly = folder.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    QFile old(readOnly + QStringLiteral("/kept.psd"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    // The owner can still list and enter the folder but cannot create, rename or remove entries in
    // it.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(readOnly + QStringLiteral("/probe"));
    // Some users, such as root, are not bound by permission bits, and for them the errors expected
    // below would not occur. The probe file is removed and the permission given back before
    // skipping, so that the temporary folder can be deleted.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    QVPhotoshopDocumentWriter writer(documentBuilder(4, 4, {builderNamed(QStringLiteral("a"))}).createDocument());
    writer.setLayerGenerator(PlanarSource::filled(4, 4, {1, 2, 3, 4}));
    // The permissions of kept.psd itself are unchanged, so opening it in place would work and lose
    // the old bytes. The writer must answer with an error instead. The same writer is then used
    // for a new path, so the first failure may not affect the second call.
    EXPECT_TRUE(writer.writeDocumentToFileAtPath(old.fileName()).has_value());
    EXPECT_TRUE(writer.writeDocumentToFileAtPath(readOnly + QStringLiteral("/new.psd")).has_value());
    // Given back before the ASSERT below, which could leave the test early with a folder that
    // cannot be cleaned up.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QDir(readOnly).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.psd"}));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous"));
}
