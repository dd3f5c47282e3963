#include "engine/formats/QVAdobeBrushesSectionParser.h"
#include "engine/formats/QVPhotoshopToolPresetsReader.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "tests/engine/formats/AdobePresetFixtures.h"
#include "tests/engine/formats/FormatsTestSupport.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantList>

#include <gtest/gtest.h>

using namespace adobePresetFixtures;

namespace {

struct Handed {
    QVariantMap dictionary;
    QByteArray pixels;
};

template <typename Reader>
struct Read {
    QVariantMap result;
    QList<Handed> handed;
    bool damaged = false;
};

template <typename Reader, typename Result>
Read<Reader> readWith(const QByteArray& file, const Result& (Reader::*result)())
{
    Read<Reader> read;
    Reader reader(file);
    reader.setTempDataBlock([&](const QVariantMap& dictionary, const QByteArray& pixels) { read.handed.append({dictionary, pixels}); });
    read.result = (reader.*result)();
    read.damaged = reader.isDamaged();
    return read;
}
Read<AbrReader> readBrushes(const QByteArray& file) { return readWith(file, &AbrReader::brushes); }
Read<QVPhotoshopToolPresetsReader> readTools(const QByteArray& file) { return readWith(file, &QVPhotoshopToolPresetsReader::tools); }

QVariantList samplesOf(const QVariantMap& result) { return result.value(interchange::kSamples).toList(); }

// A descriptor with its version: one "Nm  " text item.
QByteArray namedDescriptor(const QString& name)
{
    return DescriptorBytes().u32(16).descriptor("null", 1).item("Nm  ", "TEXT").unicode(name).bytes();
}

const Tip kGrey8{"tip-a", 2, 2, 8, QByteArray("\x01\x02\x03\x04", 4)};
const QByteArray kPattern = patternRecord({3, 1, 1, QStringLiteral("Tex"), "tex", {}, {patternChannelArray({8, QByteArray(1, '\x11'), 0}, 1, 1)}});

}  // namespace

TEST(AdobeBrushFiles, Versions1And2ListEveryRecord)
{
    // Version 1 computed records are 14 bytes whatever their size says.
    const auto version1 = readBrushes(brushFileVersion1Or2(1, {computedBrushRecord(999, 1), sampledBrushRecord(kGrey8, 1)}));
    const auto version2 = readBrushes(brushFileVersion1Or2(2, {computedBrushRecord(30, 2), sampledBrushRecord(kGrey8, 2)}));
    for (const auto* read : {&version1, &version2}) {
        const QVariantList samples = samplesOf(read->result);
        ASSERT_EQ(samples.size(), 2);
        EXPECT_TRUE(samples[0].toMap().isEmpty());
        const QVariantMap tip = samples[1].toMap();
        EXPECT_EQ(tip.value(interchange::kWidth).toInt(), 2);
        EXPECT_EQ(tip.value(interchange::kColorModel).toInt(), 1);
        EXPECT_FALSE(tip.value(interchange::kContainsAlpha).toBool());
        EXPECT_FALSE(tip.contains(interchange::kIdentifier));
        EXPECT_TRUE(tip.value(interchange::kTempName).toString().startsWith(QStringLiteral("brushData/")));
        ASSERT_EQ(read->handed.size(), 1);
        EXPECT_EQ(read->handed.first().pixels, kGrey8.samples);
        EXPECT_FALSE(read->result.contains(interchange::kDescription));
        EXPECT_FALSE(read->damaged);
    }
    EXPECT_TRUE(readBrushes(DescriptorBytes().u16(5).u16(1).bytes()).result.isEmpty()) << "version 5";
}

TEST(AdobeBrushFiles, Version6SectionsGiveTipsPatternsAndTheDescription)
{
    Tip packed16{"tip-16", 2, 1, 16, QByteArray("\xAB\xCD\x01\x02", 4), true};
    Tip raw16 = packed16;
    raw16.identifier = "tip-16-raw";
    raw16.packBits = false;
    Tip oneBit{"bits", 8, 1, 1, QByteArray(1, '\xF0')};
    const QByteArray tips = tipSectionRecord(packed16, 1) + tipSectionRecord(raw16, 1) + tipSectionRecord(oneBit, 1);
    const auto read = readBrushes(brushFileVersion6(1, tips, lengthPrefixedRecords({kPattern}), namedDescriptor(QStringLiteral("Set"))));
    const QVariantList samples = samplesOf(read.result);
    // The one-bit tip is handed on but not listed; the pattern follows the tips, read for brushes.
    ASSERT_EQ(samples.size(), 3);
    EXPECT_EQ(samples[0].toMap().value(interchange::kIdentifier).toString(), QStringLiteral("tip-16"));
    EXPECT_EQ(samples[0].toMap().value(interchange::kBytesPerRow).toInt(), 4);
    EXPECT_TRUE(samples[2].toMap().value(interchange::kForBrush).toBool());
    ASSERT_EQ(read.handed.size(), 4);
    EXPECT_EQ(read.handed[0].pixels, packed16.samples);
    EXPECT_EQ(read.handed[1].pixels, raw16.samples);
    EXPECT_EQ(read.handed[2].dictionary.value(interchange::kBitsPerComponent).toInt(), 1);
    EXPECT_EQ(read.result.value(interchange::kDescription).toMap().value(QStringLiteral("Name")).toString(), QStringLiteral("Set"));
    EXPECT_FALSE(read.damaged);

    // Subversion 2 records, the second of length 1,001 and so padded by 3; a "patt" section of
    // size 0: the reader is still in step for "desc".
    const QByteArray tip2 = tipSectionRecord(kGrey8, 2);
    EXPECT_EQ(tip2.size(), 4 + 1 + 5 + 264 + 16 + 2 + 1 + 4 + 8 + 3);
    const QByteArray odd = tipSectionRecord({"odd", 706, 1, 8, QByteArray(706, '\x09')}, 2);
    ASSERT_EQ(odd.size(), 4 + 1001 + 3);
    const auto subversion2 = readBrushes(brushFileVersion6(2, tip2 + odd, {}, namedDescriptor(QStringLiteral("Two"))));
    EXPECT_EQ(samplesOf(subversion2.result).size(), 2);
    EXPECT_EQ(subversion2.result.value(interchange::kDescription).toMap().value(QStringLiteral("Name")).toString(), QStringLiteral("Two"));
    EXPECT_FALSE(subversion2.damaged);
}

TEST(AdobeBrushFiles, BrushesAreParsedOnce)
{
    AbrReader reader(brushFileVersion1Or2(2, {sampledBrushRecord(kGrey8, 2)}));
    int handed = 0;
    reader.setTempDataBlock([&](const QVariantMap&, const QByteArray&) { ++handed; });
    const QVariantMap& first = reader.brushes();
    EXPECT_EQ(&reader.brushes(), &first);
    EXPECT_EQ(handed, 1);
}

TEST(AdobeBrushFiles, ToolPresetFilesGiveResourcesAndTools)
{
    Tip oneBit{"bits", 8, 1, 1, QByteArray(1, '\xF0')};
    const QByteArray file = toolPresetFile({
        section("tppa", lengthPrefixedRecords({kPattern, kPattern}, {1002, 1000})),
        section("abcd", QByteArray(12, '\x5A')),
        section("tpbd", tipSectionRecord(kGrey8, 1) + tipSectionRecord(oneBit, 1)),
        toolPresetTools({{QStringLiteral("Pencil") + QChar(0), namedDescriptor(QStringLiteral("p"))}, {QStringLiteral("Ink"), namedDescriptor(QStringLiteral("i"))}}),
    });
    const auto read = readTools(file);
    const QVariantList resources = read.result.value(interchange::kResources).toList();
    ASSERT_EQ(resources.size(), 3);
    EXPECT_EQ(resources[0].toMap().value(interchange::kName).toString(), QStringLiteral("Tex"));
    EXPECT_FALSE(resources[1].toMap().value(interchange::kForBrush).toBool());
    EXPECT_EQ(resources[2].toMap().value(interchange::kIdentifier).toString(), QStringLiteral("tip-a"));
    EXPECT_EQ(read.handed.size(), 4);
    const QVariantList tools = read.result.value(interchange::kDescription).toList();
    ASSERT_EQ(tools.size(), 2);
    EXPECT_EQ(tools[0].toMap().value(interchange::kName).toString(), QStringLiteral("Pencil") + QChar(0));
    EXPECT_FALSE(tools[1].toMap().value(interchange::kSettings).toMap().isEmpty());
    EXPECT_FALSE(read.damaged);

    EXPECT_TRUE(readTools(QByteArray("8BTP")).result.isEmpty()) << "only the signature";
    EXPECT_TRUE(readTools(QByteArray("8BPS....")).result.isEmpty()) << "another kind of file";
}

// Damaged and hostile brush files: never a read beyond the data (the sanitizer watches), nothing
// of a record the data ends in is handed on, and names are never made from the file.
TEST(AdobeBrushFiles, DamagedAndHostileFiles)
{
    const QByteArray tips = tipSectionRecord(kGrey8, 1) + tipSectionRecord({"tip-b", 3, 1, 8, QByteArray("\x05\x06\x07", 3)}, 1);
    const QByteArray whole = brushFileVersion6(1, tips, lengthPrefixedRecords({kPattern}), namedDescriptor(QStringLiteral("Set")));
    const qsizetype firstTipEnd = 2 + 2 + 12 + tipSectionRecord(kGrey8, 1).size();
    for (int tenth = 1; tenth < 10; ++tenth) {
        const qsizetype cut = whole.size() * tenth / 10;
        const auto read = readBrushes(whole.left(cut));
        EXPECT_TRUE(read.damaged) << tenth;
        EXPECT_EQ(read.handed.size(), samplesOf(read.result).size()) << tenth;
        if (cut < firstTipEnd) EXPECT_TRUE(read.handed.isEmpty()) << tenth;
        for (const Handed& handed : read.handed) EXPECT_FALSE(handed.pixels.isEmpty()) << tenth;
    }

    // 65,535 × 65,535 raw samples stated in a 40-byte file: refused before anything is allocated.
    const QByteArray huge = brushFileVersion6(1, tipSectionRecord({"h", 65535, 65535, 8, QByteArray()}, 1), {}, {}).left(40);
#if TAV_COUNTS_ALLOCATIONS
    const size_t largest = largestAllocationDuring([&] { readBrushes(huge); });
    EXPECT_LT(largest, size_t(1) << 20);
#else
    readBrushes(huge);
#endif

    // Identifiers from the file never become names; equal identifiers keep their own pixels.
    const QByteArray named = tipSectionRecord({"../x", 1, 1, 8, QByteArray(1, '\x01')}, 1) + tipSectionRecord({"a/b", 1, 1, 8, QByteArray(1, '\x02')}, 1) +
                             tipSectionRecord({"", 1, 1, 8, QByteArray(1, '\x03')}, 1) + tipSectionRecord({"same", 1, 1, 8, QByteArray(1, '\x04')}, 1) +
                             tipSectionRecord({"same", 1, 1, 8, QByteArray(1, '\x05')}, 1);
    const QByteArray file = brushFileVersion6(1, named, {}, {});
    const auto handedOver = readBrushes(file);
    QSet<QString> names;
    for (const Handed& handed : handedOver.handed) names.insert(handed.dictionary.value(interchange::kTempName).toString());
    EXPECT_EQ(names.size(), 5);
    for (const QString& name : names) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("brushData/"))) << name.toStdString();
        EXPECT_EQ(name.count(QLatin1Char('/')), 1) << name.toStdString();
    }
    AbrReader withoutCallback(file);
    const QString temporary = QDir(TavDirectoryUtility::temporaryDirectory()).canonicalPath();
    QSet<QString> paths;
    for (const QVariant& sample : samplesOf(withoutCallback.brushes())) {
        const QString path = sample.toMap().value(interchange::kChannelsDataPath).toString();
        EXPECT_TRUE(QFileInfo(path).canonicalFilePath().startsWith(temporary + QStringLiteral("/brushData/"))) << path.toStdString();
        paths.insert(path);
    }
    EXPECT_EQ(paths.size(), 5);
    QVAdobeBrushesSectionParser::deleteTempFiles();
    for (const QString& path : paths) EXPECT_FALSE(QFileInfo::exists(path));
}
