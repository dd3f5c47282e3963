/*
 * Feeds hand-built gradient files to QVGradientReader and checks the maps that come back. Each
 * test assembles bytes with the fixture builders, and the fixture's read() writes them to a file,
 * runs the reader over it and returns the list along with the damage flag. Versions 3 and 5 are
 * read into the same keys, so the tests mostly differ in how stops are scaled, mapped or dropped.
 * The last test separates three outcomes: no list at all for a version that is not read, an empty
 * list for an empty file, and a partial list marked as damaged for data that ends early.
 */
#include "engine/formats/QVGradientReader.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "tests/engine/formats/AdobePresetFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

using namespace adobePresetFixtures;
namespace grd = interchange::gradient;

namespace {

// GoogleTest builds a new fixture object for each test, so every test has a temporary folder of
// its own, which goes away with the object.
class GradientFilesTest : public ::testing::Test {
protected:
    // Returns what the reader gives, keeping nullopt apart from an empty list. The file is closed
    // before the reader opens the path, because buffered bytes might otherwise not be on disk yet.
    // Repeated calls within a test reuse the one path, and truncating keeps bytes of a longer
    // earlier file from trailing a shorter one. The damage flag is asked for after gradients() has
    // run and overwrites whatever the caller's variable held.
    std::optional<QVariantList> read(const QByteArray& file, bool* damaged = nullptr)
    {
        const QString path = m_folder.filePath(QStringLiteral("gradients.grd"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        out.close();
        QVGradientReader reader(path);
        std::optional<QVariantList> gradients = reader.gradients();
        if (damaged) *damaged = reader.isDamaged();
        return gradients;
    }

    QTemporaryDir m_folder;
};

// The components are 16-bit and picked to show the scaling: 257, 514 and 771 are 1, 2 and 3 times
// 257, the factor between 255 and 65535, while 32768 falls between two 8-bit values.
const GRD3Gradient kVersion3Gradient{"Dusk",
                                     {{0, 50, 0, {65535, 32768, 0, 0}, 0}, {4096, 50, 0, {257, 514, 771, 0}, 1}},
                                     {{0, 50, 255}, {4096, 30, 128}}};

// Gives only the items, without their count, so a caller has to state 3 items next to these bytes.
QByteArray rgbColor(double red, double green, double blue)
{
    return DescriptorBytes().item("Rd  ", "doub").f64(red).item("Grn ", "doub").f64(green).item("Bl  ", "doub").f64(blue).bytes();
}

}  // namespace

TEST_F(GradientFilesTest, Version3GradientsNormaliseTheirStops)
{
    // The second gradient has neither name nor stops: it must still take its place in the list,
    // with an empty stop list.
    const auto gradients = read(grdVersion3({kVersion3Gradient, {"", {}, {}}}));
    ASSERT_TRUE(gradients);
    ASSERT_EQ(gradients->size(), 2);
    const QVariantMap dusk = gradients->first().toMap();
    EXPECT_EQ(dusk.value(grd::kVersion).toInt(), 3);
    EXPECT_EQ(dusk.value(interchange::kName).toString(), QStringLiteral("Dusk"));
    const QVariantList colorStops = dusk.value(grd::kColorStops).toList();
    ASSERT_EQ(colorStops.size(), 2);
    const QVariantMap first = colorStops[0].toMap();
    EXPECT_EQ(first.value(interchange::kW).toInt(), 255);
    // 32768 * 255 / 65535 is 127.5 and the fraction is dropped. Rounding up or taking the high
    // byte would both give 128.
    EXPECT_EQ(first.value(interchange::kX).toInt(), 127);
    EXPECT_EQ(first.value(interchange::kColorType).toInt(), 0);
    EXPECT_EQ(colorStops[1].toMap().value(interchange::kY).toInt(), 3);
    EXPECT_EQ(colorStops[1].toMap().value(interchange::kColorType).toInt(), 1);
    EXPECT_EQ(colorStops[1].toMap().value(grd::kOffset).toInt(), 4096);
    const QVariantList transparencyStops = dusk.value(grd::kTransparencyStops).toList();
    ASSERT_EQ(transparencyStops.size(), 2);
    EXPECT_EQ(transparencyStops[0].toMap().value(grd::kOpacity).toInt(), 100);
    // Opacity turns from 0..255 into whole percent: 128 * 100 / 255 is 50.2, so 50.
    EXPECT_EQ(transparencyStops[1].toMap().value(grd::kOpacity).toInt(), 50);
    EXPECT_EQ(transparencyStops[1].toMap().value(grd::kMidPoint).toInt(), 30);
    EXPECT_TRUE(gradients->at(1).toMap().value(grd::kColorStops).toList().isEmpty());
}

TEST_F(GradientFilesTest, Version5SolidStopsTakeTheirColourClasses)
{
    // The hue is a number with a unit tag in front, the other two are plain doubles. That is why
    // the hue comes back as a map holding its value, while kX below is read directly.
    const QByteArray hsb = DescriptorBytes().item("H   ", "UntF").raw("#Ang").f64(120).item("Strt", "doub").f64(40).item("Brgh", "doub").f64(80).bytes();
    const QByteArray grey = DescriptorBytes().item("Gry ", "doub").f64(40).bytes();
    const QByteArray book = DescriptorBytes().item("bookID", "long").u32(3000).item("bookKey", "tdta").u32(17).raw("TS 101 Signal Red").bytes();
    const QByteArray unknownBook = DescriptorBytes().item("bookID", "long").u32(3000).item("bookKey", "tdta").u32(4).raw("None").bytes();
    // The number after each class is the count of items in the colour bytes that follow and must
    // match them, or the reader would lose its place in the stops behind. The offsets differ, so a
    // surviving stop can be told by its position.
    const QList<QByteArray> stops{
        grd5ColorStop("RGBC", 3, rgbColor(255, 128, 0), "UsrS", 0),
        grd5ColorStop("HSBC", 3, hsb, "UsrS", 1000),
        grd5ColorStop("Grsc", 1, grey, "UsrS", 2000),
        grd5ColorStop("RGBC", 3, rgbColor(0, 0, 0), "FrgC", 3000),
        grd5ColorStop("BkCl", 2, book, "UsrS", 3500),
        grd5ColorStop("BkCl", 2, unknownBook, "UsrS", 3600),
        grd5ColorStop("XXXX", 0, {}, "UsrS", 3700),
    };
    const auto gradients = read(grdVersion5({grd5Solid(QStringLiteral("Sunrise"), stops, {grd5TransparencyStop(75.9, 0)})}));
    ASSERT_TRUE(gradients);
    ASSERT_EQ(gradients->size(), 1);
    const QVariantMap sunrise = gradients->first().toMap();
    EXPECT_EQ(sunrise.value(grd::kVersion).toInt(), 5);
    EXPECT_EQ(sunrise.value(grd::kType).toInt(), 0);
    EXPECT_EQ(sunrise.value(grd::kSmoothness).toInt(), 4096);
    const QVariantList colorStops = sunrise.value(grd::kColorStops).toList();
    // The unresolved book colour and the unlisted class are left out.
    ASSERT_EQ(colorStops.size(), 5);
    EXPECT_EQ(colorStops[0].toMap().value(interchange::kX).toDouble(), 128);
    const QVariantMap hsbStop = colorStops[1].toMap();
    EXPECT_EQ(hsbStop.value(interchange::kColorModel).toInt(), 1);
    EXPECT_EQ(hsbStop.value(interchange::kW).toMap().value(interchange::kValue).toDouble(), 120);
    EXPECT_EQ(hsbStop.value(interchange::kX).toDouble(), 40);
    const QVariantMap greyStop = colorStops[2].toMap();
    EXPECT_EQ(greyStop.value(interchange::kColorModel).toInt(), 8);
    EXPECT_EQ(greyStop.value(interchange::kW).toDouble(), 40);
    const QVariantMap foreground = colorStops[3].toMap();
    EXPECT_EQ(foreground.value(interchange::kColorType).toInt(), 1);
    // The file does carry RGB values for this stop, yet a stop of the foreground type must not
    // pass them on as a fixed colour.
    EXPECT_FALSE(foreground.contains(interchange::kW));
    const QVariantMap bookStop = colorStops[4].toMap();
    EXPECT_TRUE(bookStop.value(grd::kIsFromColorBook).toBool());
    EXPECT_EQ(bookStop.value(interchange::kColorModel).toInt(), 0);
    // The file holds just the book's number and the colour's key, so 215 can only come from
    // looking that key up.
    EXPECT_EQ(bookStop.value(interchange::kW).toInt(), 215);
    EXPECT_EQ(bookStop.value(grd::kOffset).toInt(), 3500);
    const QVariantList transparencyStops = sunrise.value(grd::kTransparencyStops).toList();
    ASSERT_EQ(transparencyStops.size(), 1);
    // 75.9 percent is cut to 75, not rounded to 76.
    EXPECT_EQ(transparencyStops[0].toMap().value(grd::kOpacity).toInt(), 75);
}

TEST_F(GradientFilesTest, Version5NoiseGradientsKeepTheirSettings)
{
    DescriptorBytes items;
    items.item("Nm  ", "TEXT").unicode(QStringLiteral("Static")).item("GrdF", "enum").key("GrdF").key("ClNs");
    // The false flag is given as an explicit one-byte array, since a QByteArray made from a C
    // string ends before its first zero byte and would add nothing.
    items.item("ShTr", "bool").raw("\x01").item("VctC", "bool").raw(QByteArray(1, '\0')).item("ClrS", "enum").key("ClrS").key("LbCl");
    items.item("RndS", "long").u32(77).item("Smth", "long").u32(2048);
    items.item("Mnm ", "VlLs").u32(2).raw("long").u32(0).raw("long").u32(10);
    // The 8 is the number of items put together above, from the name to the minimum list, and has
    // to change whenever one is added or removed.
    const auto gradients = read(grdVersion5({{8, items.bytes()}}));
    ASSERT_TRUE(gradients);
    ASSERT_EQ(gradients->size(), 1);
    const QVariantMap noise = gradients->first().toMap();
    EXPECT_EQ(noise.value(grd::kType).toInt(), 1);
    EXPECT_FALSE(noise.contains(grd::kColorStops));
    EXPECT_TRUE(noise.value(grd::kShouldAddTransparency).toBool());
    EXPECT_FALSE(noise.value(grd::kIsVectorColor).toBool());
    EXPECT_EQ(noise.value(interchange::kColorModel).toInt(), 7);
    EXPECT_EQ(noise.value(grd::kRandomSeed).toInt(), 77);
    EXPECT_EQ(noise.value(grd::kSmoothness).toInt(), 2048);
    EXPECT_EQ(noise.value(grd::kMinimumValues).toList().size(), 2);
    // No maximum list was written, so its key must be absent instead of holding an empty or
    // default list.
    EXPECT_FALSE(noise.contains(grd::kMaximumValues));
}

TEST_F(GradientFilesTest, VersionsAndDamage)
{
    EXPECT_FALSE(read(DescriptorBytes().raw("8BGR").u16(4).u16(0).bytes())) << "version 4";
    const auto empty = read(QByteArray());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());

    // Cut in the middle of the second gradient's first colour stop.
    const QByteArray whole = grdVersion3({kVersion3Gradient, kVersion3Gradient});
    const QByteArray first = grdVersion3({kVersion3Gradient});
    bool damaged = false;
    // Past the first gradient come 1 byte of name length, the 4 letters of "Dusk", 2 bytes of stop
    // count and then 7 bytes of the stop itself. The complete gradient is kept and the partial one
    // dropped.
    const auto cut = read(whole.left(first.size() + 1 + 4 + 2 + 7), &damaged);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 1);
    EXPECT_TRUE(damaged);
    // A count far beyond the data stops at its end.
    QByteArray hostile = first;
    // The signature takes bytes 0 to 3 and the version 4 and 5, so these two are the gradient
    // count, now 65535 with a single gradient behind it.
    hostile[6] = char(0xFF);
    hostile[7] = char(0xFF);
    const auto stopped = read(hostile, &damaged);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->size(), 1);
    EXPECT_TRUE(damaged);
}
