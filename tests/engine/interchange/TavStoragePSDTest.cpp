/*
 * Builds storages from raw Photoshop rows, given as plain arguments, as a configuration or as a
 * reader's dictionary of a layer or mask. The source format, size, row length and channel count
 * must agree with the bytes; otherwise an error comes back without a storage. Accepted pixels are
 * widened to RGBA, converted from CMYK where needed, and reduced when a side exceeds the maximum.
 * Format tables and the reading of layer files from the temporary folder are covered as well.
 */
#include "InterchangeFixtures.h"

#include "engine/storage/TavPhotoshopFormats.h"
#include "engine/storage/TavStoragePSD.h"
#include "util/TavDirectoryUtility.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace interchange;
using PSD = TavStoragePSD;

namespace {

// Shortens the long factory call: moving to video memory and brush patterns stay off, and by
// default the result is forced to RGBA with no practical size limit. The row length is in bytes
// and covers all channels of a row.
TavStorageResult convert(const QByteArray& bytes, int64_t format, int w, int h, int rowBytes, int channels,
                         int maxSize = INT32_MAX, bool force32RGBA = true)
{
    return PSD::createWithRawBytesSrcFormatSizeBytesPerRowChannelsMoveToVRamForce32RGBABrushPatternMaxSize(
        bytes, format, TavSize(w, h), rowBytes, channels, false, force32RGBA, false, maxSize);
}

}  // namespace

TEST(PhotoshopFormats, TablesOfModesAndWidening)
{
    // Only the alpha flag widens a format: 10 with four channels becomes 5 with alpha but stays 10
    // without it. Format 5 already has alpha and is kept.
    const struct {
        int64_t format;
        int channels;
        bool alpha;
        int64_t result;
    } widen[] = {{10, 4, true, 5}, {10, 4, false, 10}, {11, 5, true, 12}, {1, 2, true, 9}, {19, 5, true, 20}, {5, 4, true, 5}};
    for (const auto& c : widen)
        EXPECT_EQ(TavPhotoshopFormats::fixedFormatWithSrcFormatAndChannelsAndAlpha(c.format, c.channels, c.alpha), c.result);
    // Depth and alpha choose among the formats of a mode: mode 3 gives 5 for 8 bits with alpha and
    // 7 for 16 bits. Mode 4 with 32 bits or with only three channels expects 5, as does mode 2.
    const struct {
        unsigned mode;
        int channels, depth;
        bool alpha;
        int64_t result;
    } modes[] = {{3, 3, 16, false, 14}, {3, 4, 16, true, 7}, {3, 4, 8, true, 5}, {3, 4, 32, false, 13},
                 {1, 2, 32, false, 18}, {1, 1, 8, false, 1},  {1, 3, 8, false, 5}, {4, 5, 16, true, 20},
                 {4, 4, 8, false, 11},  {4, 4, 32, false, 5}, {4, 3, 8, false, 5}, {2, 3, 8, false, 5}};
    for (const auto& c : modes)
        EXPECT_EQ(TavPhotoshopFormats::formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(c.mode, c.channels,
                                                                                              c.depth, c.alpha),
                  c.result)
            << c.mode << " " << c.channels << " " << c.depth;
}

TEST(PSDStorage, RGBBecomesOpaqueRGBAAndLargeImagesAreReduced)
{
    // Two pixels of three bytes; the missing fourth channel is filled with 255.
    const QByteArray rgb("\x10\x20\x30\x40\x50\x60", 6);
    TavStorageResult r = convert(rgb, 10, 2, 1, 6, 3);
    ASSERT_TRUE(r.storage);
    EXPECT_EQ(pixelsOf(*r.storage), (std::vector<uint8_t>{0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60, 255}));
    r.storage->cleanup();

    // The longer side is brought down to 64 and the other follows in proportion: 100 x 50 becomes
    // 64 x 32. A side of exactly 64 is within the limit and nothing changes.
    for (const auto& [w, h, rw, rh] : {std::tuple{100, 50, 64, 32}, std::tuple{50, 100, 32, 64}, std::tuple{64, 64, 64, 64}}) {
        TavPSDStorageConfiguration c;
        c.srcFormat = 1;
        c.size = TavSize(w, h);
        c.bytesPerRow = w;
        c.channels = 1;
        c.force32RGBA = true;
        c.maxSize = 64;
        const QByteArray grey(w * h, '\x80');
        r = PSD::createWithBytesPSDStorageConfiguration(grey, c);
        ASSERT_TRUE(r.storage);
        EXPECT_EQ(r.storage->size(), TavSize(rw, rh));
        // The call writes the reduced size back into the configuration, which is why each pass
        // builds a new one.
        EXPECT_EQ(c.size, TavSize(rw, rh));
        EXPECT_EQ(pixelsOf(*r.storage)[0], 0x80);
        r.storage->cleanup();
    }
}

TEST(PSDStorage, CMYKWithoutInkIsWhite)
{
    // Four 16-bit samples of 65535 (no ink) and a fifth, alpha, of 65535.
    const QByteArray cmyk(2 * 2 * 10, '\xFF');
    // A pixel is five samples of two bytes, so a row of two pixels takes 20 bytes and both rows
    // 40.
    const TavStorageResult r = convert(cmyk, 20, 2, 2, 20, 5);
    ASSERT_TRUE(r.storage) << (r.error ? r.error->message.toStdString() : "");
    for (uint8_t v : pixelsOf(*r.storage)) EXPECT_GE(v, 254);
    r.storage->cleanup();
}

// Layered documents may give a CMYK layer many extra channels after its four inks; the colours
// come from the inks alone, however many channels follow them.
TEST(PSDStorage, CMYKColoursIgnoreHowManyExtraChannelsFollowTheInks)
{
    // 255 is no ink and 0 is full ink: bare paper, the first ink alone, a mixture, and a mixture
    // under full black.
    const uint8_t inks[][4] = {{255, 255, 255, 255}, {0, 255, 255, 255}, {255, 128, 40, 255}, {200, 100, 50, 0}};
    const auto layer = [&](int extras) {
        QByteArray bytes;
        for (const auto& pixel : inks) {
            bytes.append(reinterpret_cast<const char*>(pixel), 4);
            // The filler differs with the number of extras, so an extra channel that leaked into
            // the colours would not match the reference.
            bytes.append(QByteArray(extras, char(0x30 + extras)));
        }
        return bytes;
    };
    // The reference has the four inks only, with 16-byte rows for four pixels.
    const TavStorageResult reference = convert(layer(0), 11, 4, 1, 16, 4);
    ASSERT_TRUE(reference.storage);
    const std::vector<uint8_t> expected = pixelsOf(*reference.storage);
    reference.storage->cleanup();
    for (const int extras : {1, 7, 8, 12, 27}) {
        const int channels = 4 + extras;
        const TavStorageResult r = convert(layer(extras), 11, 4, 1, 4 * channels, channels);
        ASSERT_TRUE(r.storage) << extras << " extra channels";
        // The comparison includes alpha, so in format 11 the first extra channel is not taken for
        // opacity either.
        EXPECT_EQ(pixelsOf(*r.storage), expected) << extras << " extra channels";
        r.storage->cleanup();
    }
}

TEST(PSDStorage, RefusesBytesTooShortForTheirRows)
{
    // 23 bytes, one fewer than the 4 rows of 6 bytes in the first case. The next two cases need no
    // more than 15 and 18 bytes, so there the length suffices and the row length or channel count
    // is what gets refused.
    const QByteArray rgb(6 * 4 - 1, '\x20');
    const struct {
        const char* what;
        int w, h, rowBytes, channels;
    } cases[] = {{"one byte short", 2, 4, 6, 3},
                 {"rows shorter than pixels", 2, 3, 5, 3},
                 {"fewer channels than the format", 2, 3, 6, 2},
                 {"empty", 0, 3, 6, 3},
                 {"over the pixel budget", 20000, 20000, 6, 3}};
    for (const auto& c : cases) {
        const TavStorageResult r = convert(rgb, 10, c.w, c.h, c.rowBytes, c.channels);
        EXPECT_FALSE(r.storage) << c.what;
        EXPECT_TRUE(r.error) << c.what;
    }
}

// Sizes no image has: not numbers, infinite, beyond int64_t, or so large that a pixel count
// wraps around. Each is refused with an error before any integer arithmetic on it.
TEST(PSDStorage, SizesThatAreNoPixelCountsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const QByteArray rgb(64, '\x20');
    // Converting NaN or a value outside the integer's range is undefined in C++, so the check has
    // to come first. 2^62 still fits int64_t, but 2^62 x 4 is 2^64, which wraps to 0 and would
    // look like a tiny image.
    for (const double bad : {nan, inf, -inf, 0x1p62, 0x1p63, 0x1p64, 1e300}) {
        for (const TavSize size : {TavSize(bad, 4), TavSize(4, bad)}) {
            TavPSDStorageConfiguration c;
            c.srcFormat = 10;
            c.size = size;
            c.bytesPerRow = 12;
            c.channels = 3;
            c.force32RGBA = true;
            c.maxSize = INT32_MAX;
            const TavStorageResult r = PSD::createWithBytesPSDStorageConfiguration(rgb, c);
            EXPECT_FALSE(r.storage) << size.width << " x " << size.height;
            EXPECT_TRUE(r.error) << size.width << " x " << size.height;

            // The dictionary can carry the size under bounds, with capitalised keys, and that way
            // in must refuse the same sizes.
            const QVariantMap layer{{"numberOfChannels", 4},
                                    {"bounds", QVariantMap{{"Width", size.width}, {"Height", size.height}}},
                                    {"psdColorMode", 3},
                                    {"psdNumberOfChannels", 3}};
            const TavStorageResult fromDict = PSD::storageFromDictPSD(layer, rgb);
            EXPECT_FALSE(fromDict.storage) << "bounds " << size.width << " x " << size.height;
            EXPECT_TRUE(fromDict.error) << "bounds " << size.width << " x " << size.height;
        }
    }
}

TEST(PSDStorage, ReaderDictionariesOfLayersAndMasks)
{
    // An RGB layer with alpha: four 8-bit channels.
    QVariantMap layer{{"numberOfChannels", 4}, {"width", 2}, {"height", 1}, {"psdColorMode", 3}, {"psdNumberOfChannels", 3}};
    // The layer has four channels and its document three, so the last is alpha: bytes 4 and 8 are
    // kept as opacity instead of being replaced by 255.
    TavStorageResult r = PSD::storageFromDictPSD(layer, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    ASSERT_TRUE(r.storage);
    EXPECT_EQ(r.storage->name(), QString("PSD 2x1"));
    EXPECT_EQ(pixelsOf(*r.storage), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    r.storage->cleanup();

    const QVariantMap mask{{"numberOfChannels", 1}, {"width", 2}, {"height", 1}, {"isMask", true}, {"psdColorMode", 3}};
    // A mask's single channel is repeated as grey with full alpha, even though its document is in
    // mode 3: 0 becomes opaque black and 255 opaque white.
    r = PSD::storageFromDictPSD(mask, QByteArray("\x00\xFF", 2));
    ASSERT_TRUE(r.storage);
    EXPECT_EQ(pixelsOf(*r.storage), (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
    r.storage->cleanup();

    // Two pixels of four channels need 8 bytes, so 7 are refused.
    EXPECT_FALSE(PSD::storageFromDictPSD(layer, QByteArray(7, '\0')).storage);
}

TEST(PSDStorage, LayerDataIsReadOnlyFromOurTemporaryFolder)
{
    const QString inside = TavDirectoryUtility::temporaryDirectory() + "/layer0.raw";
    QFile file(inside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pixels");
    file.close();
    EXPECT_EQ(PSD::readPSDDataFromPath(inside).data, QByteArray("pixels"));

    QTemporaryDir elsewhere;
    // This copy exists and is readable, so it can be refused only for where it lies.
    const QString outside = elsewhere.path() + "/layer1.raw";
    QFile::copy(inside, outside);
    // The link's own path lies inside the folder while its target does not, so comparing the path
    // text is not enough: the link has to be resolved first.
    ASSERT_TRUE(QFile::link(outside, TavDirectoryUtility::temporaryDirectory() + "/link.raw"));
    for (const QString& path : {outside, TavDirectoryUtility::temporaryDirectory() + "/link.raw",
                                TavDirectoryUtility::temporaryDirectory() + "/../x/layer1.raw",
                                TavDirectoryUtility::temporaryDirectory() + "/missing.raw"}) {
        // A missing file inside the folder also gives an error, so empty data with an error does
        // not tell a forbidden path from an absent one.
        const auto result = PSD::readPSDDataFromPath(path);
        EXPECT_TRUE(result.data.isEmpty()) << path.toStdString();
        EXPECT_TRUE(result.error) << path.toStdString();
    }
    // The folder outlives this test, and a link left behind would make QFile::link fail on the
    // next run. Removing the link leaves its target alone.
    QFile::remove(inside);
    QFile::remove(TavDirectoryUtility::temporaryDirectory() + "/link.raw");
}
