/*
 * Normalises metadata dictionaries for the current document, writes them into encoded images and
 * reads them back. The resolution comes from a source shared by the whole process, so results
 * depend on whether one is installed at the time of the call. The round trip normalises first,
 * then encodes, appends and reads, and compares the values that should survive. Input that is not
 * an image must pass through unchanged or read as nothing.
 */
#include "util/TavExifDictionary.h"
#include "util/TavImageEncoders.h"
#include "util/TavImageMetadata.h"

#include <QBuffer>
#include <QColorSpace>

#include <gtest/gtest.h>

namespace {

const QString kTIFF = QStringLiteral("{TIFF}");

// Installs a document resolution for one test.
class ActiveResolution {
public:
    explicit ActiveResolution(int dpi) { exif::setActiveImageResolutionSource([dpi] { return dpi; }); }
    // Clears the shared source even when a failed assertion leaves the test early; otherwise the
    // resolution would leak into later tests. It does not restore an earlier source, so two of
    // these objects must not overlap.
    ~ActiveResolution() { exif::setActiveImageResolutionSource(nullptr); }
};

TavBitmapImage smallImage()
{
    QImage bitmap(8, 6, QImage::Format_RGBA8888);
    bitmap.fill(qRgba(200, 100, 50, 255));
    return TavBitmapImage(bitmap);
}

} // namespace

TEST(TavExifDictionary, NormalisedForTheDocument)
{
    {
        const ActiveResolution active(300);
        EXPECT_EQ(exif::imageDPIForActiveImage(), 300);
        // The resolution appears twice, at the top level and in the TIFF part, and the software
        // name is added even to an empty dictionary.
        const QVariantMap expected{{"DPIHeight", 300},
                                   {"DPIWidth", 300},
                                   {"{TIFF}", QVariantMap{{"XResolution", 300}, {"YResolution", 300}, {"Software", "Tavlora"}}}};
        EXPECT_EQ(exif::validateDictionaryWithExifData({}), expected);
    }
    // The source went away with the block above. Without one the resolution reads as -1, and the
    // dictionary gets no resolution entries instead of wrong ones.
    EXPECT_EQ(exif::imageDPIForActiveImage(), -1);
    EXPECT_EQ(exif::validateDictionaryWithExifData({}), (QVariantMap{{"{TIFF}", QVariantMap{{"Software", "Tavlora"}}}}));
    {
        // A source that answers 0 counts as having no resolution.
        const ActiveResolution unset(0);
        EXPECT_EQ(exif::imageDPIForActiveImage(), -1);
    }

    // The orientation stands in two places, and both must be reset to 1. If one kept its old
    // value, a viewer could turn the picture again.
    const QVariantMap camera{{"Orientation", 6},
                             {"{MakerApple}", QVariantMap{{"1", 2}}},
                             {"ProfileName", "Display"},
                             {"{Exif}", QVariantMap{{"ColorSpace", 1}}},
                             {"{TIFF}", QVariantMap{{"Orientation", 8}, {"Make", "Camera"}}}};
    const QVariantMap normalised = exif::validateDictionaryWithExifData(camera);
    EXPECT_EQ(normalised.value("Orientation"), 1);
    EXPECT_FALSE(normalised.contains("{MakerApple}"));
    EXPECT_FALSE(normalised.contains("ProfileName"));
    // Entries that need no change, such as the camera make, survive. No source is installed here,
    // so no resolution is added.
    EXPECT_EQ(normalised.value(kTIFF).toMap(), (QVariantMap{{"Orientation", 1}, {"Make", "Camera"}, {"Software", "Tavlora"}}));
    // Orientation is only ever reset, never added.
    EXPECT_FALSE(exif::validateDictionaryWithExifData({{"ProfileName", "P"}}).contains("Orientation"));
    EXPECT_FALSE(exif::validateDictionaryWithExifData({}).value(kTIFF).toMap().contains("Orientation"));
    EXPECT_EQ(exif::validateDictionaryWithExifData({{"ProfileName", "P"}}).value("ProfileName"), "P");
}

TEST(TavExifDictionary, ProfileNameOnlyWhenExifTellsTheColourSpace)
{
    // The name needs both entries: with either the profile name or the Exif colour space missing,
    // the result is a null string.
    EXPECT_EQ(exif::colorProfileNameWithExifData({{"ProfileName", "P"}, {"{Exif}", QVariantMap{{"ColorSpace", 1}}}}), "P");
    EXPECT_TRUE(exif::colorProfileNameWithExifData({{"ProfileName", "P"}}).isNull());
    EXPECT_TRUE(exif::colorProfileNameWithExifData({{"{Exif}", QVariantMap{{"ColorSpace", 1}}}}).isNull());
}

TEST(TavImageMetadata, WrittenMetadataReadsBack)
{
    const ActiveResolution active(300);
    // The orientation goes in as 3 and normalising resets it to 1, which is why 1 is expected
    // after reading.
    const QVariantMap metadata = exif::validateDictionaryWithExifData({{"Orientation", 3}, {"{Exif}", QVariantMap{{"ColorSpace", 1}}}});
    // Each format stores metadata in its own way, so the same dictionary makes the round trip
    // through all three.
    for (const auto& encoded : {TavJPEGDataFromImage(smallImage(), 0.75), TavPNGDataFromImage(smallImage()), TavTIFFDataFromImage(smallImage(), true)}) {
        ASSERT_TRUE(encoded);
        const QByteArray tagged = exif::appendExifDataToImageData(metadata, *encoded);
        const auto read = exif::exifWithImageData(tagged);
        ASSERT_TRUE(read);
        QBuffer source;
        source.setData(tagged);
        EXPECT_EQ(exif::exifWithImageSource(&source), read) << "a source reads as its data";
        const QVariantMap tiff = read->value(kTIFF).toMap();
        EXPECT_EQ(tiff.value("Software"), "Tavlora");
        // Compared as a number, so the test does not fix the type in which the resolution reads
        // back.
        EXPECT_EQ(tiff.value("XResolution").toDouble(), 300);
        EXPECT_EQ(read->value("Orientation"), 1);
        EXPECT_EQ(read->value("{Exif}").toMap().value("ColorSpace"), 1);
        EXPECT_EQ(read->value("DPIWidth").toInt(), 300);
        EXPECT_EQ(read->value("DPIHeight").toInt(), 300);
    }
}

TEST(TavImageMetadata, DataThatIsNoImageIsLeftAlone)
{
    const QByteArray text("plain text, not an image");
    EXPECT_EQ(exif::appendExifDataToImageData({{"Orientation", 1}}, text), text);
    // Empty input gives a null array, which is stricter than an array that merely has no bytes.
    EXPECT_TRUE(exif::appendExifDataToImageData({{"Orientation", 1}}, QByteArray()).isNull());
    // Text, a missing file and a null source all read as an empty optional, not as an empty
    // dictionary.
    EXPECT_FALSE(exif::exifWithImageData(text));
    EXPECT_FALSE(exif::exifWithFileURL(QStringLiteral("/nonexistent/file.png")));
    EXPECT_FALSE(exif::exifWithImageSource(nullptr));
    // A cut-off JPEG: the metadata cannot be written, the data comes back as it was.
    const QByteArray cut = TavJPEGDataFromImage(smallImage(), 0.75)->left(30);
    EXPECT_EQ(exif::appendExifDataToImageData({{"Orientation", 1}}, cut), cut);
}

TEST(TavImageMetadata, ProfileNameIsTheEmbeddedProfilesDescription)
{
    QImage bitmap = smallImage().bitmap();
    // The profile set on the bitmap has to travel inside the PNG for its name to be found. The
    // wording of the description is left open, so the test only asks that there is one.
    bitmap.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const auto png = TavPNGDataFromImage(TavBitmapImage(bitmap));
    ASSERT_TRUE(png);
    const auto read = exif::exifWithImageData(*png);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->value("ProfileName").toString().isEmpty());
}
