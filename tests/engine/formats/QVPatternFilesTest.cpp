/*
 * Runs pattern records and whole pattern files through the parser and the reader and checks both
 * what they return and what they deliver on the way. A pattern's properties come back as a map,
 * while its pixels go to a block set beforehand, and a shared temporary name ties the two
 * together. The tests on single records also count the bytes read, because each following record
 * is found only if the one before was consumed exactly. The last test applies this to whole files
 * that hold an unknown compression, end too early or claim too many patterns.
 */
#include "engine/formats/QVPatternParser.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "tests/engine/formats/AdobePresetFixtures.h"
#include "tests/engine/formats/FormatsTestSupport.h"

#include <QVariantList>

#include <gtest/gtest.h>

using namespace adobePresetFixtures;

namespace {

// One call of the data block: the map and the pixels it was given.
struct Delivered {
    QVariantMap dictionary;
    QByteArray pixels;
};

// Reads one record through the parser and collects what it hands on.
struct ParsedRecord {
    QVariantMap pattern;
    uint64_t readBytes = 0;
    QList<Delivered> delivered;
};

ParsedRecord parseRecord(const QByteArray& record)
{
    ParsedRecord parsed;
    auto stream = streamOver(record);
    QVPatternParser parser(*stream);
    // The block has to be set before serializedPattern(), which calls it while parsing. It writes
    // to the local result by reference, and that outlives the parser.
    parser.setTempDataBlock([&](const QVariantMap& dictionary, const QByteArray& pixels) { parsed.delivered.append({dictionary, pixels}); });
    parsed.pattern = parser.serializedPattern();
    parsed.readBytes = parser.readBytes();
    return parsed;
}

// Takes ints so that values above 127, such as 0xAB, can be listed without a narrowing error.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values) bytes += char(value);
    return bytes;
}

}  // namespace

TEST(PatternFiles, RecordsDeliverTheirPixelsInterleavedInTheirMode)
{
    QByteArray table(768, '\0');
    // The table holds 256 entries of three bytes each. Entry 0 is 10, 20, 30 and entry 255 starts
    // at 255 * 3 = 765, so the indexes 0 and 255 used below reach both ends of it.
    table[0] = 10, table[1] = 20, table[2] = 30, table[765] = char(200), table[766] = char(210), table[767] = char(220);
    const QByteArray grey16 = bytesOf({0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF, 0x80, 0x01});
    struct Case {
        const char* what;
        PatternRecord record;
        QByteArray pixels;
        int colorModel;
        bool containsAlpha;
        int bitsPerComponent;
        int bytesPerRow;
    };
    // The channels come in one after another and leave pixel by pixel: 1 2, 3 4, 5 6 and 7 8
    // become 1 3 5 7, then 2 4 6 8. Only the second channel is PackBits, as each array states its
    // own compression. The indexed record gives RGB pixels, so 2 pixels take 6 bytes per row. Both
    // 16-bit records must give the same bytes in the same order, whether packed or not.
    const std::vector<Case> cases{
        {"RGB with transparency",
         {3, 2, 1, QStringLiteral("Rgba"), "rgba",
          {},
          {patternChannelArray({8, bytesOf({1, 2}), 0}, 2, 1), patternChannelArray({8, bytesOf({3, 4}), 1}, 2, 1),
           patternChannelArray({8, bytesOf({5, 6}), 0}, 2, 1)},
          patternChannelArray({8, bytesOf({7, 8}), 0}, 2, 1)},
         bytesOf({1, 3, 5, 7, 2, 4, 6, 8}), 3, true, 8, 8},
        {"indexed", {2, 2, 1, QStringLiteral("Idx"), "idx", table, {patternChannelArray({8, bytesOf({0, 255}), 0}, 2, 1)}},
         bytesOf({10, 20, 30, 200, 210, 220}), 3, false, 8, 6},
        {"16-bit grey raw", {1, 2, 2, QStringLiteral("G"), "g", {}, {patternChannelArray({16, grey16, 0}, 2, 2)}}, grey16, 1, false, 16, 4},
        {"16-bit grey PackBits", {1, 2, 2, QStringLiteral("G"), "g", {}, {patternChannelArray({16, grey16, 1}, 2, 2)}}, grey16, 1, false, 16, 4},
    };
    for (const Case& c : cases) {
        const ParsedRecord parsed = parseRecord(patternRecord(c.record));
        ASSERT_EQ(parsed.delivered.size(), 1) << c.what;
        EXPECT_EQ(parsed.delivered.first().pixels, c.pixels) << c.what;
        const QVariantMap& pattern = parsed.pattern;
        EXPECT_EQ(pattern.value(interchange::kColorModel).toInt(), c.colorModel) << c.what;
        EXPECT_EQ(pattern.value(interchange::kContainsAlpha).toBool(), c.containsAlpha) << c.what;
        EXPECT_EQ(pattern.value(interchange::kBitsPerComponent).toInt(), c.bitsPerComponent) << c.what;
        EXPECT_EQ(pattern.value(interchange::kBytesPerRow).toInt(), c.bytesPerRow) << c.what;
        // The name is how the owner of the map finds the pixels that were delivered separately, so
        // both sides must carry the same one.
        EXPECT_EQ(pattern.value(interchange::kTempName), parsed.delivered.first().dictionary.value(interchange::kTempName)) << c.what;
        // The whole record has to be consumed, since a byte too many or too few would shift the
        // record after it.
        EXPECT_EQ(parsed.readBytes, uint64_t(patternRecord(c.record).size())) << c.what;
    }
}

TEST(PatternFiles, NamesAbsentChannelsAndOtherVersions)
{
    PatternRecord unnamed{1, 1, 1, QString(), "u", {}, {patternChannelArray({8, bytesOf({9}), 0}, 1, 1)}};
    EXPECT_EQ(parseRecord(patternRecord(unnamed)).pattern.value(interchange::kName).toString(), QStringLiteral("Pattern"));

    // An array whose written flag is 0 takes 4 bytes, one whose length is 0 takes 8.
    PatternRecord absent = unnamed;
    absent.channelArrays = {absentChannelArray(), DescriptorBytes().u32(1).u32(0).bytes(), patternChannelArray({8, bytesOf({9}), 0}, 1, 1)};
    const ParsedRecord withAbsent = parseRecord(patternRecord(absent));
    // The skipped arrays add exactly their own 12 bytes and take no channel's place: the pixel 9
    // still comes from the array behind them.
    EXPECT_EQ(withAbsent.readBytes, parseRecord(patternRecord(unnamed)).readBytes + 4 + 8);
    ASSERT_EQ(withAbsent.delivered.size(), 1);
    EXPECT_EQ(withAbsent.delivered.first().pixels, bytesOf({9}));

    // Replaces the leading version number and keeps the rest of the record. The parser must stop
    // right after those 4 bytes and deliver nothing.
    const ParsedRecord version2 = parseRecord(DescriptorBytes().u32(2).raw(patternRecord(unnamed).mid(4)).bytes());
    EXPECT_TRUE(version2.pattern.isEmpty());
    EXPECT_EQ(version2.readBytes, 4u);
    EXPECT_TRUE(version2.delivered.isEmpty());
}

TEST(PatternFiles, DamagedAndHostilePatternFilesStayInStepOrStopAtTheEnd)
{
    const PatternRecord plain{3, 1, 1, QStringLiteral("A"), "a", {}, {patternChannelArray({8, bytesOf({1}), 0}, 1, 1)}};
    PatternRecord unknownCompression = plain;
    unknownCompression.name = QStringLiteral("B");
    // The first array has a compression of 7 and five data bytes for a single pixel, so its size
    // cannot be derived from the dimensions and only the stored length leads to the next array.
    unknownCompression.channelArrays = {patternChannelArray({8, bytesOf({1, 2, 3, 4, 5}), 7}, 1, 1), patternChannelArray({8, bytesOf({6}), 0}, 1, 1)};
    PatternRecord last = plain;
    last.name = QStringLiteral("C");
    const QList<QByteArray> records{patternRecord(plain), patternRecord(unknownCompression), patternRecord(last)};
    const QByteArray whole = patternFile(records);

    // Returns the names from the list and the damage flag, which is read once patterns() has
    // finished. The optional list collects the names passed to the data block, so the two routes
    // can be compared.
    const auto read = [](const QByteArray& file, QStringList* delivered = nullptr) {
        QVPatternReader reader(file);
        reader.setTempDataBlock([&](const QVariantMap& dictionary, const QByteArray&) {
            if (delivered) delivered->append(dictionary.value(interchange::kName).toString());
        });
        QStringList names;
        for (const QVariant& pattern : reader.patterns()) names.append(pattern.toMap().value(interchange::kName).toString());
        return std::make_pair(names, reader.isDamaged());
    };
    // The unknown channel is stepped over by its length: the pattern keeps its other channel and
    // the record after it reads in step.
    EXPECT_EQ(read(whole).first, (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(read(whole).second);

    // Cut at every tenth: the patterns complete before the cut, none after, and the damage.
    const qsizetype header = whole.size() - records[0].size() - records[1].size() - records[2].size();
    for (int tenth = 1; tenth < 10; ++tenth) {
        const qsizetype cut = whole.size() * tenth / 10;
        int complete = 0;
        // Adds up records for as long as they end at or before the cut. A record that ends exactly
        // at the cut counts as complete.
        qsizetype end = header;
        while (complete < 3 && end + records[complete].size() <= cut) end += records[complete++].size();
        QStringList delivered;
        const auto [names, damaged] = read(whole.left(cut), &delivered);
        EXPECT_EQ(names.size(), complete) << "cut at " << tenth << "/10";
        // Pixels may be handed on only for patterns that also appear in the list, so a record cut
        // short must not reach the block.
        EXPECT_EQ(delivered, names) << "cut at " << tenth << "/10";
        EXPECT_TRUE(damaged) << "cut at " << tenth << "/10";
    }

    // The count of four thousand million fits 32 unsigned bits but would be negative as a signed
    // number. The one real pattern must still be read, and reading must end with the data instead
    // of following the count.
    const auto [names, damaged] = read(patternFile({patternRecord(plain)}, 4000000000u));
    EXPECT_EQ(names, QStringList{"A"});
    EXPECT_TRUE(damaged);
}
