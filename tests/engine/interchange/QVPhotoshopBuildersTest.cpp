/*
 * Checks how a tree of layer builders becomes layer records, and how the writer turns those
 * records into a file. Builders are listed top first while createDocument answers the records
 * bottom first, so indices in the expectations run opposite to the lists in the setup. The written
 * file is walked by a small reader of its own, which compares its position with the section
 * lengths the file announces. The fixture supplies one document with a group, a mask and pixel
 * layers to both the successful and the failing writes.
 */
#include "engine/storage/QVPhotoshopDocumentBuilder.h"
#include "engine/formats/QVPhotoshopDocumentWriter.h"
#include "tests/engine/formats/PsdWriterFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using psdWriterFixture::blendMap;
using psdWriterFixture::PlanarSource;

// Sets no bounds and no generator, so used alone it gives a layer without pixels, which is what
// groups, dividers and empty layers need.
QVLayerBuilder::Ptr builderNamed(const QString& name, bool visible = true)
{
    auto builder = QVLayerBuilder::createWithBlendingModeMap(blendMap());
    builder->name = name;
    builder->isVisible = visible;
    builder->containsAlpha = true;
    builder->numberOfColorChannels = 3;
    builder->blendingMode = 1;
    return builder;
}

QVLayerBuilder::Ptr pixelBuilder(const QString& name, int w, int h)
{
    auto builder = builderNamed(name);
    builder->right = w;
    builder->bottom = h;
    builder->layerGenerator = PlanarSource::filled(w, h, {10, 20, 30, char(255)});
    return builder;
}

// The divider goes in as the last child. Because records come out in reverse, it lands beneath the
// children and is met before them when reading bottom first.
QVLayerBuilder::Ptr groupWith(const QString& name, const QVLayerBuilder::List& children, bool closed)
{
    auto group = builderNamed(name);
    auto divider = builderNamed(QStringLiteral("</Layer set>"));
    group->setLayerBuildersClosedFolder(children + QVLayerBuilder::List{divider}, closed);
    return group;
}

// A big-endian reader over a written file that checks every length the file announces.
class PsdReader {
public:
    explicit PsdReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    uint32_t u(int width)
    {
        uint32_t v = 0;
        // Each byte pushes the earlier ones up by eight bits, so 01 2C gives 0x012C, which is 300.
        for (int i = 0; i < width; ++i) v = (v << 8) | uint8_t(m_bytes.at(m_pos++));
        return v;
    }
    QByteArray bytes(qsizetype n)
    {
        // Near the end mid() answers fewer bytes than asked, yet the position still moves by n. An
        // overlong length therefore shows up as a position that differs from size().
        const QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }
    void skip(qsizetype n) { m_pos += n; }
    qsizetype pos() const { return m_pos; }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

struct ReadRecord {
    QString blendKey;
    uint8_t opacity, flags;
    QList<std::pair<int16_t, uint32_t>> channels;
};

// Walks the whole file: header, resources, records, channel data and the packed composite, each
// section exactly as long as announced. Answers the records, bottom first.
QList<ReadRecord> readWholeFile(const QByteArray& file, uint16_t height, uint16_t width)
{
    // Fatal gtest assertions need a function returning void, so the checks here are all EXPECT and
    // the walk goes on after a mismatch.
    PsdReader r(file);
    EXPECT_EQ(r.bytes(4), QByteArray("8BPS"));
    EXPECT_EQ(r.u(2), 1u);
    r.skip(6);
    EXPECT_EQ(r.u(2), 4u);
    EXPECT_EQ(r.u(4), height);
    EXPECT_EQ(r.u(4), width);
    EXPECT_EQ(r.u(2), 8u);
    r.u(2);
    // The colour mode data is empty, so its zero length is followed directly by the image
    // resources.
    EXPECT_EQ(r.u(4), 0u);
    const uint32_t resources = r.u(4);
    r.skip(resources);
    const uint32_t section = r.u(4);
    const qsizetype sectionEnd = r.pos() + section;
    const uint32_t info = r.u(4);
    const qsizetype infoEnd = r.pos() + info;
    // The count is a signed field. A negative value would run the loop zero times and answer no
    // records.
    const int count = int16_t(r.u(2));
    QList<ReadRecord> records;
    uint64_t channelBytes = 0;
    for (int i = 0; i < count; ++i) {
        ReadRecord record;
        // The layer's rectangle, four coordinates of four bytes each, is passed over unchecked.
        r.skip(16);
        const int channels = int(r.u(2));
        for (int c = 0; c < channels; ++c) {
            // Signed as well, since 0xFFFF is the alpha channel -1 and 0xFFFE the mask channel -2.
            const auto id = int16_t(r.u(2));
            const uint32_t length = r.u(4);
            record.channels.append({id, length});
            // Pixel data follows only after the last record, so the lengths are summed here and
            // skipped in one step after the loop.
            channelBytes += length;
        }
        EXPECT_EQ(r.bytes(4), QByteArray("8BIM"));
        record.blendKey = QString::fromLatin1(r.bytes(4));
        record.opacity = uint8_t(r.u(1));
        r.u(1);
        record.flags = uint8_t(r.u(1));
        r.u(1);
        // The length is read before the skip moves the position, so the jump starts right behind
        // the length field and covers the mask, the blending ranges, the name and any tagged
        // blocks.
        r.skip(r.u(4));
        records.append(record);
    }
    r.skip(qsizetype(channelBytes));
    // One byte may remain, because the layer info is padded to an even length.
    EXPECT_LE(infoEnd - r.pos(), 1) << "the channel data fills the layer info";
    r.skip(infoEnd - r.pos());
    EXPECT_EQ(r.u(4), 0u) << "global mask";
    EXPECT_EQ(r.pos(), sectionEnd);
    EXPECT_EQ(r.u(2), 1u) << "the composite is packed";
    uint64_t packed = 0;
    // The packed composite starts with a two-byte length for every row of its four channels. For 6
    // rows that makes 24 lengths, which add up to the size of the data behind them.
    for (int row = 0; row < 4 * height; ++row) packed += r.u(2);
    r.skip(qsizetype(packed));
    EXPECT_EQ(r.pos(), r.size()) << "the file ends with the composite";
    return records;
}

TEST(QVPhotoshopBuildersTest, GroupsBecomeFolderRecordsClosedByTheirDividerBottomFirst)
{
    for (const bool closed : {true, false}) {
        QVPhotoshopDocumentBuilder document;
        document.layerBuilders = {groupWith(QStringLiteral("Group"), {pixelBuilder("Top", 4, 4), pixelBuilder("Bottom", 4, 4)}, closed),
                                  builderNamed(QStringLiteral("Hidden"), false)};
        const QVPhotoshopDocument made = document.createDocument();
        QStringList names;
        QList<uint32_t> types;
        QList<uint8_t> flags;
        for (const auto& record : made.layers) {
            names << record.layer.name;
            types << record.layer.type;
            flags << record.layer.flags;
        }
        // Reading the setup from its end: the hidden layer first, then the group's divider, its
        // children from the bottom up and finally the group itself.
        EXPECT_EQ(names, QStringList({"Hidden", "</Layer set>", "Bottom", "Top", "Group"}));
        // Type 3 marks the divider and 0 an ordinary layer. Only the group's own record tells
        // closed (2) from open (1).
        EXPECT_EQ(types, QList<uint32_t>({0, 3, 0, 0, closed ? 2u : 1u}));
        // 0x08 is set in all five records. The hidden layer adds 0x02, while the divider and the
        // group add 0x10.
        EXPECT_EQ(flags, QList<uint8_t>({0x0A, 0x18, 0x08, 0x08, 0x18}));
    }
}

TEST(QVPhotoshopBuildersTest, BlendNumbersTakeTheirKeyFromTheMapElseNormal)
{
    // Keys are exactly four characters, so the trailing space in "mul " belongs to the key.
    // Numbers 31 to 33 have no entry in the map and fall back to normal.
    const std::pair<int64_t, const char*> cases[] = {{1, "norm"}, {4, "mul "}, {15, "hLit"}, {28, "pass"}, {31, "norm"}, {32, "norm"}, {33, "norm"}};
    for (const auto& [number, key] : cases) EXPECT_EQ(QVLayerBuilder::blendModeKeyForNumber(blendMap(), number), QLatin1String(key)) << number;
    // Every number from 1 to 28 has exactly one key.
    QSet<int> numbers;
    // The set drops duplicates, so 28 distinct numbers from 28 entries mean that no two keys share
    // a number.
    for (const QVariant& value : blendMap()) numbers.insert(value.toInt());
    EXPECT_EQ(numbers.size(), 28);
    EXPECT_EQ(blendMap().size(), 28);
    EXPECT_EQ(QVLayerBuilder::blendModeKeyForNumber({}, 15), QStringLiteral("norm")) << "no map";
}

TEST(QVPhotoshopBuildersTest, ChannelsArePackedOnlyWhenThatIsSmallerAndEmptyLayersHaveEmptyChannels)
{
    auto flat = pixelBuilder(QStringLiteral("Flat"), 64, 2);
    QList<QByteArray> noisy;
    for (int c = 0; c < 4; ++c) {
        QByteArray plane(64 * 2, 0);
        // Neighbouring bytes differ by 37, or by 214 where the remainder wraps, so no run of equal
        // bytes exists and packing can only add to the size.
        for (qsizetype i = 0; i < plane.size(); ++i) plane[i] = char((i * 37 + c * 11) % 251);
        noisy.append(plane);
    }
    auto noise = builderNamed(QStringLiteral("Noise"));
    noise->right = 64;
    noise->bottom = 2;
    noise->layerGenerator = std::make_shared<PlanarSource>(64, 2, noisy);
    auto empty = builderNamed(QStringLiteral("Empty"));
    // With a mask the count includes the mask's channel: 4 here gives ids -1, 0, 1, 2 and -2,
    // whereas 3 without a mask gives -1 to 2.
    empty->numberOfColorChannels = 4;
    empty->maskBuilder = std::make_shared<QVMaskBuilder>();
    empty->maskBuilder->enabled = false;

    const auto flatRecord = flat->createLayers().first();
    ASSERT_EQ(flatRecord.layer.channels.size(), 4);
    EXPECT_EQ(flatRecord.layer.channels[0].channelId, -1);
    // Raw, a channel takes 64 * 2 = 128 bytes plus a two-byte compression marker, 130 in all.
    // Equal bytes pack far below that.
    EXPECT_LT(flatRecord.layer.channels[1].channelDataLength, 64u * 2 + 2);
    EXPECT_EQ(flatRecord.RLELengthsForChannels[1].size(), 4);

    const auto noiseRecord = noise->createLayers().first();
    EXPECT_EQ(noiseRecord.layer.channels[1].channelDataLength, 64u * 2 + 2) << "raw";
    EXPECT_TRUE(noiseRecord.RLELengthsForChannels[1].isEmpty());

    const auto emptyRecord = empty->createLayers().first();
    QList<int16_t> ids;
    for (const auto& channel : emptyRecord.layer.channels) {
        ids << channel.channelId;
        // Just the compression marker, with no pixel bytes behind it.
        EXPECT_EQ(channel.channelDataLength, 2u);
    }
    EXPECT_EQ(ids, QList<int16_t>({-1, 0, 1, 2, -2}));
    ASSERT_TRUE(emptyRecord.layer.mask.has_value());
    EXPECT_EQ(emptyRecord.layer.mask->flags, QVLayerMask::kDisabledFlag);
}

class QVPhotoshopWriterTest : public ::testing::Test {
protected:
    QVPhotoshopDocument document()
    {
        QVPhotoshopDocumentBuilder builder;
        builder.width = 8;
        builder.height = 6;
        builder.numberOfChannelsInImage = 4;
        builder.depth = 8;
        builder.colorMode = 3;
        builder.resolution = 300;
        // The accented name and the nameless layer below vary the length of the extra data, which
        // the reader skips purely by its announced size.
        auto masked = pixelBuilder(QStringLiteral("Layer ünïcode"), 5, 3);
        masked->numberOfColorChannels = 4;
        masked->maskBuilder = std::make_shared<QVMaskBuilder>();
        masked->maskBuilder->right = 2;
        masked->maskBuilder->bottom = 2;
        masked->maskBuilder->layerGenerator = PlanarSource::filled(2, 2, {char(200)});
        builder.layerBuilders = {groupWith(QStringLiteral("G"), {masked, builderNamed(QString())}, true), pixelBuilder("B", 8, 6)};
        return builder.createDocument();
    }
    // gtest builds a new fixture for each test, so every test gets its own empty folder, removed
    // along with the fixture.
    QTemporaryDir folder;
};

TEST_F(QVPhotoshopWriterTest, WritesAFileWhoseSectionsAreAsLongAsTheyAnnounce)
{
    QVPhotoshopDocumentWriter writer(document());
    writer.setLayerGenerator(PlanarSource::filled(8, 6, {1, 2, 3, char(255)}));
    const QString path = folder.filePath(QStringLiteral("out.psd"));
    EXPECT_FALSE(writer.writeDocumentToFileAtPath(path).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto records = readWholeFile(file.readAll(), 6, 8);
    ASSERT_EQ(records.size(), 5);
    // Bottom first the records are B, the divider, the nameless layer, the masked layer and G,
    // which puts the masked one at index 3.
    EXPECT_EQ(records[3].channels.last().first, -2) << "the masked layer ends with its mask channel";
    for (const auto& record : records) EXPECT_EQ(record.blendKey, QStringLiteral("norm"));
}

TEST_F(QVPhotoshopWriterTest, AFailedWriteAnswersAnErrorAndLeavesNoFileBehind)
{
    // Into a folder that cannot be made: its place is taken by a file.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVPhotoshopDocumentWriter writer(document());
    writer.setLayerGenerator(PlanarSource::filled(8, 6, {1, 2, 3, 4}));
    const auto error = writer.writeDocumentToFileAtPath(blocker.fileName() + QStringLiteral("/out.psd"));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->underlying);

    // A composite that does not match the document leaves the previous file as it was.
    const QString path = folder.filePath(QStringLiteral("kept.psd"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    // 2 x 2 against a document of 8 x 6.
    writer.setLayerGenerator(PlanarSource::filled(2, 2, {1, 2, 3, 4}));
    EXPECT_TRUE(writer.writeDocumentToFileAtPath(path).has_value());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous"));
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // would also be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"blocker", "kept.psd"})) << "no temporary file left";

    // A layer whose pixels can no longer be read fails the write instead of saving zeros.
    QVPhotoshopDocument unreadable = document();
    for (auto& record : unreadable.layers) {
        // A source without any planes keeps the layer's size but has nothing to deliver. Layers
        // without width are left alone, as they have no pixels to read.
        if (record.layer.width() > 0) record.layer.source = std::make_shared<PlanarSource>(record.layer.width(), record.layer.height(), QList<QByteArray>{});
    }
    QVPhotoshopDocumentWriter failing(unreadable);
    failing.setLayerGenerator(PlanarSource::filled(8, 6, {1, 2, 3, 4}));
    EXPECT_TRUE(failing.writeDocumentToFileAtPath(path).has_value());
    // The earlier readAll left the position at the end of the file.
    ASSERT_TRUE(old.seek(0));
    EXPECT_EQ(old.readAll(), QByteArray("previous"));
}

}  // namespace
