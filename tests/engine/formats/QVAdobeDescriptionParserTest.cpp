/*
 * Builds descriptor bytes with DescriptorBytes, runs them through the parser and compares the
 * QVariant maps and lists that come out. Data given to createWithData is read from its start
 * through serializedDescription, and here begins with the 32-bit value 16 ahead of the descriptor.
 * A parser over a caller's stream shares that stream's position, so parseDescriptor, parseList and
 * parseDescriptorItem begin wherever the caller has got to. Enum mappers, the key mapper and the
 * key length limit are set before the first parse call. The later tests feed empty, cut and deeply
 * nested input and fix what is kept of it.
 */
#include "engine/formats/QVAdobeDescriptionParser.h"
#include "engine/formats/QVMapResources.h"
#include "engine/formats/TavBytes.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "tests/engine/formats/AdobePresetFixtures.h"
#include "tests/engine/formats/FormatsTestSupport.h"

#include <QVariantList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>

namespace {

// The numbers expected for mapped enumerations, such as 4 for Mltp, come from the named resource,
// so changing its entries changes what the cases below must expect.
std::shared_ptr<QVAdobeDescriptionEnumMapper> mapperOf(const QString& name)
{
    return QVAdobeDescriptionEnumMapper::createWithEnumMap(mapResources::propertyListNamed(name));
}

// The value of one item of the type, read from its value bytes.
QVariant itemValue(const QByteArray& type, const DescriptorBytes& value, std::shared_ptr<QVAdobeDescriptionEnumMapper> blendMapper = nullptr)
{
    auto stream = streamOver(value.bytes());
    auto parser = QVAdobeDescriptionParser::createWithInputStream(*stream);
    // The mapper is registered for BlnM alone, the enumeration type that the enum cases write
    // first. With a null mapper nothing is registered, which is what the case without mapper
    // relies on.
    if (blendMapper) parser->registerEnumMapperForKey(blendMapper, QStringLiteral("BlnM"));
    const QVariant result = parser->parseDescriptorItem(QString::fromLatin1(type));
    // The parser keeps its own byte count, and it has to agree with the stream for whichever type
    // was read. Raw data of three bytes, for example, moves both by 7: a 4-byte length and the
    // data.
    EXPECT_EQ(parser->readedBytes(), stream->position()) << type.constData();
    return result;
}

// The unit is a QVariant because it has two forms: a number when the code is in the table (#Pxl
// gives 5), and the code itself as a string when it is not (#Foo).
QVariantMap unit(QVariant unitType, double value) { return {{interchange::kUnitType, unitType}, {interchange::kValue, value}}; }

TEST(AdobeDescriptionParser, ItemValuesByType)
{
    const auto blendModes = mapperOf(mapResources::kBlendingModeEnumMap);
    // Holds Nrml but not Mltp, so the lookup fails inside a registered mapper. That gives "0",
    // while having no mapper at all gives the readable "enum BlnM Mltp".
    const auto noBlendModes = QVAdobeDescriptionEnumMapper::createWithEnumMap({{QStringLiteral("Nrml"), 1}});
    struct Case {
        const char* what;
        QByteArray type;
        DescriptorBytes value;
        std::shared_ptr<QVAdobeDescriptionEnumMapper> mapper;
        QVariant expected;
    };
    // Mapped enumerations come back as strings of digits, not as integers. Raw data comes back as
    // Base64: the bytes 01 FF 80 split into the 6-bit groups 0, 31, 62, 0, which are "Af+A". The
    // long case writes -5 as its unsigned 32-bit pattern and must get the sign back. An unknown
    // type gives an empty string, not an invalid QVariant.
    const Case cases[] = {
        {"unit in the table", "UntF", DescriptorBytes().raw("#Pxl").f64(12.5), nullptr, unit(5, 12.5)},
        {"unit outside the table", "UntF", DescriptorBytes().raw("#Foo").f64(-1), nullptr, unit(QStringLiteral("#Foo"), -1)},
        {"mapped enumeration", "enum", DescriptorBytes().key("BlnM").key("Mltp"), blendModes, QStringLiteral("4")},
        {"enumeration without mapper", "enum", DescriptorBytes().key("BlnM").key("Mltp"), nullptr, QStringLiteral("enum BlnM Mltp")},
        {"enumeration the map lacks", "enum", DescriptorBytes().key("BlnM").key("Mltp"), noBlendModes, QStringLiteral("0")},
        {"long enumeration codes", "enum", DescriptorBytes().key("BlnM").key("linearBurn"), blendModes, QStringLiteral("6")},
        {"text keeps its terminator", "TEXT", DescriptorBytes().unicode(QStringLiteral("Hi") + QChar(0)), nullptr, QString(QStringLiteral("Hi") + QChar(0))},
        {"raw data", "tdta", DescriptorBytes().u32(3).raw("\x01\xFF\x80"), nullptr, QStringLiteral("Af+A")},
        {"empty raw data", "tdta", DescriptorBytes().u32(0), nullptr, QStringLiteral("")},
        {"long", "long", DescriptorBytes().u32(quint32(-5)), nullptr, QVariant(qint32(-5))},
        {"double", "doub", DescriptorBytes().f64(2.25), nullptr, QVariant(2.25)},
        {"bool", "bool", DescriptorBytes().raw("\x01"), nullptr, QVariant::fromValue(quint8(1))},
        {"unknown type", "Whut", DescriptorBytes().u32(7), nullptr, QStringLiteral("")},
    };
    for (const Case& c : cases) {
        const QVariant value = itemValue(c.type, c.value, c.mapper);
        EXPECT_EQ(value, c.expected) << c.what;
        // QVariant compares numbers by value across types, so an int 1 would pass the check above
        // for the bool case, which promises a quint8. Comparing the type ids closes that gap.
        EXPECT_EQ(value.typeId(), c.expected.typeId()) << c.what;
    }
}

TEST(AdobeDescriptionParser, KeysClassIdAndRepeatedItems)
{
    // The descriptor announces four items and both nineChars items count towards that number, yet
    // the map ends up with three keys besides the class id, because the later 10 replaces the 9.
    // The blanks that pad "Nm  " to four characters stay part of the key.
    const QByteArray data = DescriptorBytes()
                                .u32(16)
                                .descriptor("BrTl", 4)
                                .item("Nm  ", "TEXT").unicode(QStringLiteral("Round"))
                                .item("nineChars", "long").u32(9)
                                .item("Objc", "Objc").descriptor("emptyClass", 0)
                                .item("nineChars", "long").u32(10)
                                .bytes();
    auto parser = QVAdobeDescriptionParser::createWithData(data);
    const QVariantMap description = parser->serializedDescription();
    const QVariantMap expected{{interchange::kClassId, QStringLiteral("BrTl")},
                               {QStringLiteral("Nm  "), QStringLiteral("Round")},
                               {QStringLiteral("nineChars"), qint32(10)},
                               {QStringLiteral("Objc"), QVariantMap{{interchange::kClassId, QStringLiteral("emptyClass")}}}};
    EXPECT_EQ(description, expected);
    // The count includes the 4 bytes of the leading 16, so it equals the size of the whole data.
    EXPECT_EQ(parser->readedBytes(), quint64(data.size()));
    // A stream that was read exactly to its end counts as closed, not as failed.
    EXPECT_EQ(parser->inputStream().streamStatus(), TavInputStream::Status::Closed);
    EXPECT_FALSE(parser->inputStream().failed());
}

TEST(AdobeDescriptionParser, KeyMapper)
{
    // A key's entry can be a name, or a map from type to name, or for a type a further map from
    // class id to name. The 5 under "Odd " is none of these, so that key has to come back
    // unchanged.
    const QVariantMap keyMap{
        {QStringLiteral("K"), QVariantMap{{QStringLiteral("VlLs"), QStringLiteral("Brushes")},
                                          {QStringLiteral("Objc"), QVariantMap{{QStringLiteral("cmpt"), QStringLiteral("Computed")}}}}},
        {QStringLiteral("Nm  "), QStringLiteral("Name")},
        {QStringLiteral("Odd "), 5},
    };
    const QVAdobeDescriptorKeyMapper mapper(keyMap);
    struct Case {
        const char* key;
        const char* type;
        std::optional<QString> classId;
        const char* expected;
    };
    // With K, Objc and cmpt the lookup goes from K's map to its Objc map and there finds Computed.
    // Where a step finds nothing, as with the class id "other", a missing class id or the type
    // long, the answer is the original key and not an empty name.
    const Case cases[] = {
        {"K", "VlLs", std::nullopt, "Brushes"},
        {"K", "Objc", QStringLiteral("cmpt"), "Computed"},
        {"K", "Objc", QStringLiteral("other"), "K"},
        {"K", "Objc", std::nullopt, "K"},
        {"K", "long", std::nullopt, "K"},
        {"Nm  ", "TEXT", std::nullopt, "Name"},
        {"Odd ", "long", std::nullopt, "Odd "},
        {"None", "long", std::nullopt, "None"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapper.mapKeyTypeClassId(QString::fromLatin1(c.key), QString::fromLatin1(c.type), c.classId), QString::fromLatin1(c.expected))
            << c.key << " " << c.type;

    // The parser names items through the mapper: a list and a descriptor under the same key.
    const QByteArray data = DescriptorBytes()
                                .u32(16)
                                .descriptor("null", 2)
                                .item("K", "VlLs").u32(1).raw("long").u32(3)
                                .item("K", "Objc").descriptor("cmpt", 0)
                                .bytes();
    auto parser = QVAdobeDescriptionParser::createWithData(data);
    // Without the mapper both items would be named K and the second would replace the first. The
    // class id cmpt stands after the key and type in the data, so the name Computed can be settled
    // only once the value's class id is known.
    parser->setKeyMapper(QVAdobeDescriptorKeyMapper::createWithKeyMap(keyMap));
    const QVariantMap description = parser->serializedDescription();
    EXPECT_EQ(description.value(QStringLiteral("Brushes")), QVariantList{qint32(3)});
    EXPECT_EQ(description.value(QStringLiteral("Computed")).toMap().value(interchange::kClassId), QStringLiteral("cmpt"));
}

TEST(AdobeDescriptionParser, TextLayerDescriptorsAreCountedAndKeysLimited)
{
    // Two descriptors with a field of the caller's between them, as a type layer stores them.
    const DescriptorBytes text = DescriptorBytes().descriptor("TxLr", 1).item("Txt ", "TEXT").unicode(QStringLiteral("Hello"));
    // The nested descriptor's key is too long: it ends at its length, and its parent reads its
    // next item from there.
    const DescriptorBytes warp = DescriptorBytes()
                                     .descriptor("warp", 2)
                                     .item("Chld", "Objc").descriptor("null", 1).u32(50)
                                     .item("Next", "long").u32(7);
    // The six bytes in the middle belong to the caller. The parser must stop exactly at the end of
    // the first descriptor, or the read of 6 below would start in the wrong place.
    auto stream = streamOver(text.bytes() + hexBytes("0001" "00000010") + warp.bytes());
    auto parser = QVAdobeDescriptionParser::createWithInputStream(*stream);
    // The limit applies to the lengths that precede keys: the 50 in the nested descriptor and the
    // 21 further down both exceed it.
    parser->setMaxLength(20);
    EXPECT_EQ(parser->parseDescriptor()->value(QStringLiteral("Txt ")), QStringLiteral("Hello"));
    bytes::readBytes(*stream, 6);
    const std::optional<QVariantMap> warpDescriptor = parser->parseDescriptor();
    ASSERT_TRUE(warpDescriptor);
    // Chld is missing because its descriptor gave null, while the parent carries on. No key bytes
    // follow the length 50, so the bytes right after it are the start of Next, and reading on from
    // there stays in step.
    EXPECT_EQ(*warpDescriptor, (QVariantMap{{interchange::kClassId, QStringLiteral("warp")}, {QStringLiteral("Next"), qint32(7)}}));
    // The six bytes the caller read itself are not in the parser's count, though they moved the
    // shared stream.
    EXPECT_EQ(parser->readedBytes(), quint64(text.bytes().size() + warp.bytes().size()));
    EXPECT_FALSE(stream->failed());

    // An over-long key at the top ends the descriptor with null.
    auto longKey = streamOver(DescriptorBytes().descriptor("TxLr", 1).u32(21).raw(QByteArray(21, 'k')).bytes());
    // 21 is the first length above the limit. The key bytes are present in full, so it is the
    // limit and not the end of the data that refuses them.
    auto limited = QVAdobeDescriptionParser::createWithInputStream(*longKey);
    limited->setMaxLength(20);
    EXPECT_EQ(limited->parseDescriptor(), std::nullopt);
}

TEST(AdobeDescriptionParser, StreamsWithoutBytesGiveEmptyDescriptions)
{
    EXPECT_TRUE(QVAdobeDescriptionParser::createWithData(QByteArray())->serializedDescription().isEmpty());
    // The stream holds a complete descriptor but is not opened here, so the empty result comes
    // from the stream's state. The parser does not open a stream that it is handed.
    TavInputStream unopened(DescriptorBytes().u32(16).descriptor("null", 0).bytes());
    const auto parser = QVAdobeDescriptionParser::createWithInputStream(unopened);
    EXPECT_TRUE(parser->serializedDescription().isEmpty());
    EXPECT_EQ(parser->readedBytes(), 0u);
}

TEST(AdobeDescriptionParser, DamagedInputKeepsWhatWasComplete)
{
    // A list that claims 2^31 elements in 40 bytes: four whole elements, then the end.
    const QByteArray hugeList = DescriptorBytes().u32(0x80000000u).raw("long").u32(1).raw("long").u32(2).raw("long").u32(3).raw("long").u32(4).raw("long").bytes();
    // 4 bytes of count, four elements of 8 bytes (type and value) and a lone type code of 4 make 4
    // + 32 + 4 = 40. The fifth element therefore has a type but no value.
    ASSERT_EQ(hugeList.size(), 40);
    auto listStream = streamOver(hugeList);
    auto listParser = QVAdobeDescriptionParser::createWithInputStream(*listStream);
    QVariant list;
#if TAV_COUNTS_ALLOCATIONS
    // Reserving room for the claimed 2^31 elements would show up as one huge allocation. The bound
    // holds only if the list grows with the elements that are really there.
    EXPECT_LT(largestAllocationDuring([&] { list = listParser->parseList(); }), 4096u);
#else
    list = listParser->parseList();
#endif
    EXPECT_EQ(list, (QVariantList{qint32(1), qint32(2), qint32(3), qint32(4)}));
    // The kept elements do not hide the damage: the failure stays readable on the stream.
    EXPECT_TRUE(listStream->failed());

    // Raw data longer than what remains ends the descriptor; the items before it stay.
    const QByteArray cut = DescriptorBytes()
                               .u32(16)
                               .descriptor("null", 3)
                               .item("frst", "long").u32(1)
                               .item("data", "tdta").u32(1000).raw("abc")
                               .item("last", "long").u32(3)
                               .bytes();
    // The raw data claims 1000 bytes, so the bytes of the item after it lie inside the claimed
    // range. There is no telling where that item starts, and it is not recovered.
    auto cutParser = QVAdobeDescriptionParser::createWithData(cut);
    EXPECT_EQ(cutParser->serializedDescription(), (QVariantMap{{interchange::kClassId, QStringLiteral("null")}, {QStringLiteral("frst"), qint32(1)}}));

    // A list cut short keeps its complete elements inside its descriptor; a descriptor cut short is
    // left out of its list.
    const QByteArray brushes = DescriptorBytes()
                                   .u32(16)
                                   .descriptor("null", 1)
                                   .item("Brsh", "VlLs").u32(2)
                                   .raw("Objc").descriptor("brushPreset", 1).item("Dmtr", "long").u32(30)
                                   .raw("Objc").descriptor("brushPreset", 2).item("Dmtr", "long").u32(40).key("Spcn")
                                   .bytes();
    auto brushesParser = QVAdobeDescriptionParser::createWithData(brushes);
    const QVariantList kept = brushesParser->serializedDescription().value(QStringLiteral("Brsh")).toList();
    // The second brush announces two items and ends after the key Spcn. Its complete Dmtr of 40
    // goes with it, unlike the outermost descriptor above, which kept its first item.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].toMap().value(QStringLiteral("Dmtr")), qint32(30));
}

TEST(AdobeDescriptionParser, NestingIsCutAtTheLimit)
{
    // 10,000 descriptors, each the only item of the one before.
    constexpr int kChain = 10'000;
    DescriptorBytes chain;
    chain.u32(16);
    for (int i = 0; i < kChain; ++i) chain.descriptor("null", 1).item("deep", "Objc");
    // An empty descriptor closes the chain, so the data is well formed to the end and only the
    // nesting limit can shorten the result.
    chain.descriptor("null", 0);
    auto parser = QVAdobeDescriptionParser::createWithData(chain.bytes());
    QVariantMap level = parser->serializedDescription();
    // Counting starts at 1 for the outermost descriptor, and the loop adds one for each "deep" it
    // steps into. It ends at the innermost kept level, which has no such key.
    int depth = 1;
    while (level.contains(QStringLiteral("deep"))) {
        level = level.value(QStringLiteral("deep")).toMap();
        ++depth;
    }
    EXPECT_EQ(depth, QVAdobeDescriptionParser::kMaximumNesting);

    // Lists count as levels too.
    DescriptorBytes lists;
    for (int i = 0; i < kChain; ++i) lists.u32(1).raw("VlLs");
    auto listStream = streamOver(lists.u32(0).bytes());
    QVariant list = QVAdobeDescriptionParser::createWithInputStream(*listStream)->parseList();
    int listDepth = 0;
    // Counting starts at 0 here because the loop body runs once for the outermost list as well.
    // Taking value(0) of an empty list gives an invalid QVariant, whose type ends the loop.
    for (; list.typeId() == QMetaType::QVariantList; ++listDepth) list = list.toList().value(0);
    EXPECT_EQ(listDepth, QVAdobeDescriptionParser::kMaximumNesting);
}

}  // namespace
