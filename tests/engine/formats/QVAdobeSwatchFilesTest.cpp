/*
 * Runs colour swatch files and swatch exchange files, both built by the fixtures, through their
 * parsers and compares the map that each colour becomes. Both parsers are used in the same way:
 * construct over the bytes, call colorSwatches, then ask isDamaged. Colours and the damage flag
 * are checked separately, because a damaged file still gives the colours that were complete. The
 * two formats share the component keys but differ in details: the exchange parser names colour
 * models by string, gives float components and leaves the terminating zero on names. Colour book
 * lookups and the bounds-checked buffer readers are tested on their own.
 */
#include "engine/formats/QVAdobeColorsParser.h"
#include "engine/formats/QVAdobeSwatchExchangeParser.h"
#include "engine/formats/QVColorBookAdapter.h"
#include "engine/formats/TavDataZIP.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "tests/engine/formats/AdobePresetFixtures.h"

#include <QVariantList>

#include <gtest/gtest.h>

#include <limits>

using namespace adobePresetFixtures;

namespace {

// The zero character that ends names and group names from exchange files. It is appended to the
// expected strings, since QString compares it like any other character.
const QString kZero(QChar(0));

}  // namespace

TEST(AdobeColorSwatchFiles, ColorSwatchFilesGiveTheirRecords)
{
    // A record has four component slots whatever its colour space, and the space decides which of
    // them are reported. Space 0 gives the first three as W, X and Y, while space 8 gives only the
    // first, and gives it as Z.
    const ACORecord red{0, {65535, 0, 0, 0}, QStringLiteral("Red")};
    const ACORecord grey{8, {5000, 0, 0, 0}, QStringLiteral("Grey")};
    struct Case {
        const char* what;
        QByteArray file;
        QVariantList expected;
    };
    const QVariantMap namedRed{{interchange::kColorModel, 0}, {interchange::kValueType, interchange::kValueTypeInt16}, {interchange::kW, 65535},
                               {interchange::kX, 0}, {interchange::kY, 0}, {interchange::kName, QStringLiteral("Red")}};
    const QVariantMap namedGrey{{interchange::kColorModel, 8}, {interchange::kValueType, interchange::kValueTypeInt16}, {interchange::kZ, 5000},
                                {interchange::kName, QStringLiteral("Grey")}};
    const QVariantMap plainGrey{{interchange::kColorModel, 8}, {interchange::kValueType, interchange::kValueTypeInt16}, {interchange::kZ, 5000}};
    // Version 1 records carry no names, so the name key has to be absent, not present with an
    // empty string.
    QVariantMap plainRed = namedRed;
    plainRed.remove(interchange::kName);
    // When version 1 records are followed by more data, that data has to be a version 2 block,
    // whose named records then replace the plain ones. Bytes that are something else (here 7 and 1
    // as 16-bit numbers) make the result empty, even though the red record before them was
    // complete. Neither that case nor the unknown version 3 counts as damage.
    const std::vector<Case> cases{
        {"version 1 then the named version 2 block", acoVersion1({red, grey}) + acoVersion2({red, grey}), {namedRed, namedGrey}},
        {"version 1 alone has no names", acoVersion1({red, grey}), {plainRed, plainGrey}},
        {"version 2 alone", acoVersion2({grey}), {namedGrey}},
        {"CMYK keeps four components, other spaces none",
         acoVersion1({{2, {1, 2, 3, 4}, {}}, {9, {1, 2, 3, 4}, {}}}),
         {QVariantMap{{interchange::kColorModel, 2}, {interchange::kValueType, interchange::kValueTypeInt16}, {interchange::kW, 1},
                      {interchange::kX, 2}, {interchange::kY, 3}, {interchange::kZ, 4}},
          QVariantMap{{interchange::kColorModel, 9}, {interchange::kValueType, interchange::kValueTypeInt16}}}},
        {"version 1 followed by something else", acoVersion1({red}) + QByteArray("\x00\x07\x00\x01", 4), {}},
        {"version 3", DescriptorBytes().u16(3).u16(1).raw(QByteArray(10, '\0')).bytes(), {}},
    };
    for (const Case& c : cases) {
        QVAdobeColorsParser parser(c.file);
        const QVariantList swatches = parser.colorSwatches();
        // The sizes must agree before the loop runs, because it uses the same index into both
        // lists.
        ASSERT_EQ(swatches.size(), c.expected.size()) << c.what;
        for (qsizetype i = 0; i < swatches.size(); ++i) {
            const QVariantMap got = swatches[i].toMap(), expected = c.expected[i].toMap();
            // The loop below walks the expected keys only, so a surplus key such as an unwanted Z
            // would go unnoticed without this comparison. A QVariantMap returns its keys sorted,
            // so their order cannot differ.
            EXPECT_EQ(got.keys(), expected.keys()) << c.what << " #" << i;
            // Comparing as strings leaves open which integer type the parser stores: 65535 matches
            // whether it is kept as a 16-bit or a 32-bit number.
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) EXPECT_EQ(got.value(it.key()).toString(), it.value().toString()) << c.what << " " << it.key().toStdString();
        }
        EXPECT_FALSE(parser.isDamaged()) << c.what;
    }
}

TEST(AdobeColorSwatchFiles, AVersion2NameCountIncludesTheTerminator)
{
    const QByteArray file = acoVersion2({{0, {1, 2, 3, 0}, QStringLiteral("Teal")}, {0, {4, 5, 6, 0}, QStringLiteral("Next")}});
    QVAdobeColorsParser parser(file);
    const QVariantList swatches = parser.colorSwatches();
    ASSERT_EQ(swatches.size(), 2);
    // Count 5: 8 bytes of name, then the 2-byte zero, so the next record starts in step.
    EXPECT_EQ(swatches[0].toMap().value(interchange::kName).toString(), QStringLiteral("Teal"));
    EXPECT_EQ(swatches[1].toMap().value(interchange::kName).toString(), QStringLiteral("Next"));
    // If the terminator were left unread, the second record would start 2 bytes early: the zero
    // would be taken as its colour space and the real colour space, 0, as W. W would then be 0 and
    // not 4.
    EXPECT_EQ(swatches[1].toMap().value(interchange::kW).toInt(), 4);
    // The last name's terminator has to be consumed too, although no record follows it.
    EXPECT_EQ(parser.currentOffset(), uint64_t(file.size()));
}

TEST(AdobeColorSwatchFiles, SwatchExchangeFilesGiveTheirColoursWithGroups)
{
    // Only Orange stands between a group start and a group end. Ink and Mid follow the end, so
    // they show whether the group's name is dropped there.
    const QByteArray file = aseFile({aseGroupStart(QStringLiteral("Warm")), aseColor(QStringLiteral("Orange"), "RGB ", {1.0f, 0.5f, 0.0f}, 1),
                                     aseGroupEnd(), aseColor(QStringLiteral("Ink"), "CMYK", {0.1f, 0.2f, 0.3f, 0.4f}),
                                     aseColor(QStringLiteral("Mid"), "Gray", {0.5f})});
    QVAdobeSwatchExchangeParser parser(file);
    const QVariantList swatches = parser.colorSwatches();
    ASSERT_EQ(swatches.size(), 3);
    const QVariantMap orange = swatches[0].toMap();
    EXPECT_EQ(orange.value(interchange::kColorModel).toString(), QStringLiteral("RGB "));
    EXPECT_EQ(orange.value(interchange::kValueType).toString(), interchange::kValueTypeFloat32);
    // 1, 0.5 and 0 are exact in 32-bit floats, so they can be compared exactly as doubles. 0.4 and
    // its like are not, which is why Ink is compared as a float further down.
    EXPECT_EQ(orange.value(interchange::kW).toDouble(), 1.0);
    EXPECT_EQ(orange.value(interchange::kX).toDouble(), 0.5);
    EXPECT_EQ(orange.value(interchange::kY).toDouble(), 0.0);
    EXPECT_FALSE(orange.contains(interchange::kZ));
    EXPECT_EQ(orange.value(interchange::kName).toString(), QStringLiteral("Orange") + kZero);
    EXPECT_EQ(orange.value(interchange::kGroupName).toString(), QStringLiteral("Warm") + kZero);
    EXPECT_EQ(orange.value(interchange::kColorType).toInt(), 1);

    const QVariantMap ink = swatches[1].toMap();
    // Outside a group the key is absent, so callers can test for it and need not compare with an
    // empty name.
    EXPECT_FALSE(ink.contains(interchange::kGroupName));
    EXPECT_FLOAT_EQ(ink.value(interchange::kZ).toFloat(), 0.4f);
    const QVariantMap mid = swatches[2].toMap();
    // A single grey component goes to Z, as it does for colour space 8 in the colour swatch files.
    EXPECT_FLOAT_EQ(mid.value(interchange::kZ).toFloat(), 0.5f);
    for (const QString& key : {interchange::kW, interchange::kX, interchange::kY}) EXPECT_FALSE(mid.contains(key)) << key.toStdString();
    EXPECT_EQ(parser.header(), QStringLiteral("ASEF"));
    EXPECT_EQ(parser.version(), 1.0f);
    EXPECT_FALSE(parser.isDamaged());
}

TEST(AdobeColorSwatchFiles, ColourBooksResolveKnownKeysOnly)
{
    const auto books = QVColorBookAdapter::create();
    // The colour's name is known, but without a book identifier there is no answer. Both parts
    // have to match, as the two failing lookups at the end show from either side.
    EXPECT_FALSE(books->colorDescriptorForColorBookKeyBookIdentifier(QStringLiteral("TS 101 Signal Red"), QString()));
    const auto red = books->colorDescriptorForColorBookKeyBookIdentifier(QStringLiteral("TS 101 Signal Red"), QStringLiteral("3000"));
    ASSERT_TRUE(red);
    // Book colours use the numeric model, 0, as colour swatch files do, and not the string "RGB "
    // of exchange files.
    EXPECT_EQ(red->value(interchange::kColorModel).toInt(), 0);
    EXPECT_EQ(red->value(interchange::kW).toInt(), 215);
    EXPECT_FALSE(books->colorDescriptorForColorBookKeyBookIdentifier(QStringLiteral("No Such Colour"), QStringLiteral("3000")));
    EXPECT_FALSE(books->colorDescriptorForColorBookKeyBookIdentifier(QStringLiteral("TS 101 Signal Red"), QStringLiteral("9")));
}

// Damaged and hostile files: nothing is read beyond the data (the sanitizer watches), and what was
// complete before the damage is kept.
TEST(AdobeColorSwatchFiles, DamagedFilesKeepWhatWasCompleteAndReadNothingBeyondTheData)
{
    const QByteArray orange = aseColor(QStringLiteral("Orange"), "RGB ", {1.0f, 0.5f, 0.0f});
    const QByteArray lab = aseColor(QStringLiteral("Lab"), "LAB ", {50.0f, 10.0f, -10.0f}, 0);
    // A block type the parser does not know, with nine bytes of filler. It can be passed only by
    // its stored length, and the colours after it prove that the step was right.
    const QByteArray unknown = aseBlock(0x0007, QByteArray(9, '\x55'));
    struct Case {
        const char* what;
        bool exchange;
        QByteArray file;
        QStringList names;
        bool damaged;
    };
    // An exchange file too short for its header gives no colours and is not called damaged,
    // whereas a count or a block that promises more than the data holds is. Cutting 4 bytes off
    // the version 2 file removes the terminator and the last letter of "Two", and the whole second
    // record is dropped. The version 1 file claims 60000 records but has 10 bytes, which is one
    // record of a colour space and four components, so one nameless colour is kept.
    const std::vector<Case> cases{
        {"exchange file shorter than its header", true, QByteArray("ASEF\x00\x01", 6), {}, false},
        {"unknown block and Lab colour are stepped over", true, aseFile({unknown, lab, orange}), {QStringLiteral("Lab"), QStringLiteral("Orange")}, false},
        {"block count beyond the data", true, aseFile({orange}, 4000000000u), {QStringLiteral("Orange")}, true},
        {"block cut short", true, aseFile({orange, orange.left(orange.size() - 3)}), {QStringLiteral("Orange")}, true},
        // Version 2, one record: colour space 0, components 7 0 0 0, the separator, a name count of 0.
        {"name count 0", false, DescriptorBytes().u16(2).u16(1).u16(0).u16(7).u16(0).u16(0).u16(0).u16(0).u16(0).bytes(), {QString()}, false},
        {"colour records cut short", false, acoVersion2({{0, {}, QStringLiteral("One")}, {0, {}, QStringLiteral("Two")}}).chopped(4),
         {QStringLiteral("One")}, true},
        {"version 1 count beyond the data", false, DescriptorBytes().u16(1).u16(60000).bytes() + QByteArray(10, '\0'), {QString()}, true},
    };
    for (const Case& c : cases) {
        QStringList names;
        bool damaged = false;
        const auto nameOf = [](const QVariant& swatch) {
            QString name = swatch.toMap().value(interchange::kName).toString();
            // Exchange names still end in the zero character and colour swatch names do not, so
            // removing it when present lets both share one list of expected names. A swatch
            // without a name gives an empty string, which equals the QString() in the table.
            if (name.endsWith(QChar(0))) name.chop(1);
            return name;
        };
        if (c.exchange) {
            QVAdobeSwatchExchangeParser parser(c.file);
            for (const QVariant& swatch : parser.colorSwatches()) names.append(nameOf(swatch));
            damaged = parser.isDamaged();
        } else {
            QVAdobeColorsParser parser(c.file);
            for (const QVariant& swatch : parser.colorSwatches()) names.append(nameOf(swatch));
            damaged = parser.isDamaged();
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
    }

    // The Lab colour has no components but its colour type, read where the block ends.
    QVAdobeSwatchExchangeParser parser(aseFile({lab, orange}));
    // colorSwatches is called on this parser again below, and the second call has to give the
    // complete list once more.
    const QVariantMap labSwatch = parser.colorSwatches().first().toMap();
    EXPECT_FALSE(labSwatch.contains(interchange::kW));
    EXPECT_EQ(labSwatch.value(interchange::kColorType).toInt(), 0);
    EXPECT_EQ(parser.colorSwatches().last().toMap().value(interchange::kX).toDouble(), 0.5);
}

TEST(AdobeColorSwatchFiles, BufferReadersAnswerNothingOutsideTheBuffer)
{
    // Eight bytes: the numbers 1 to 4, then "AB" as big-endian UTF-16. The largest valid offset is
    // 7.
    const QByteArray data = QByteArray::fromHex("0102030400410042");
    EXPECT_EQ(zip::bigEndianUnsignedShortAtOffset(data, 0), uint16_t(0x0102));
    EXPECT_EQ(zip::bigEndianUnsignedIntegerAtOffset(data, 4), uint32_t(0x00410042));
    // The length counts bytes and not characters, so 4 bytes make the two letters.
    EXPECT_EQ(zip::UTF16StringFromBytesInRange(data, 4, 4), QStringLiteral("AB"));
    EXPECT_EQ(zip::ASCIIStringFromBytesInRange(data, 5, 1), QStringLiteral("A"));
    // The byte-order mark FF FE switches to little-endian, so 41 00 reads as "A", and the mark is
    // not part of the name.
    EXPECT_EQ(zip::swatchNameFromBytesInRange(QByteArray::fromHex("FFFE4100"), 0, 4), QStringLiteral("A"));
    // Offset 7 is inside the buffer, but a 16-bit number there would need a byte at offset 8. The
    // start being valid is not enough.
    EXPECT_FALSE(zip::bigEndianUnsignedShortAtOffset(data, 7));
    EXPECT_FALSE(zip::bigEndianUnsignedIntegerAtOffset(data, 5));
    EXPECT_FALSE(zip::bigEndianFloatAtOffset(data, -1));
    // A range that runs over the end is refused as a whole. It is not shortened to the "B" that is
    // still there.
    EXPECT_FALSE(zip::UTF16StringFromBytesInRange(data, 6, 4));
    // Adding the offset 2 to this length would overflow qsizetype, so a check written as offset
    // plus length against the size could not be relied on.
    EXPECT_FALSE(zip::ASCIIStringFromBytesInRange(data, 2, std::numeric_limits<qsizetype>::max()));
}
