/*
 * Loads masks and layer dictionaries into tiled buffers, taking layer bytes from a file named in
 * the dictionary or from temporary data kept by the shared storage manager. The dictionary loader
 * returns an optional error, so an empty result means success. Each failure is followed by a pixel
 * check that the buffer kept its former content. Masks turn red into opaque grey and also fill the
 * area around them with a default colour.
 */
#include "TiledIOTestSupport.h"

#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavStoragePSD.h"
#include "util/TavDirectoryUtility.h"

#include <QFile>

#include <limits>

using namespace tiledio;

namespace {

// A 2 x 2 RGBA mask source: red values 10, 20, 30 and one transparent pixel.
std::shared_ptr<TavStorage2> maskSource()
{
    auto s = TavStorage2::createWithSizeColorFormat(TavSize(2, 2), std::nullopt, 5);
    s->allocRAM();
    // The 9s in green and blue show that only red counts, and the last pixel has red 40 under
    // alpha 0, so a loader that ignored alpha would give 40.
    const uint32_t pixels[4] = {rgba(10, 0, 0, 255), rgba(20, 9, 9, 255), rgba(30, 0, 0, 255), rgba(40, 0, 0, 0)};
    // Rows are copied one by one, 2 pixels * 4 bytes = 8, because the storage's row stride may be
    // larger than that.
    for (int y = 0; y < 2; ++y) std::memcpy(s->data8() + size_t(y) * size_t(s->bytesPerRow()), pixels + 2 * y, 8);
    s->markNotPlain();
    return s;
}

// Describes a three-channel layer without alpha, which takes w * h * 3 bytes. The caller adds
// where the bytes come from, as layerDataPath or tempName.
QVariantMap rgbLayer(int w, int h)
{
    return {{"numberOfChannels", 3}, {"containsAlpha", false}, {"width", w}, {"height", h},
            {"psdColorMode", 3},     {"psdNumberOfChannels", 3}};
}

// The QFile destructor closes and flushes the file on return, so the bytes are on disk before the
// path is used. The caller removes the file. EXPECT is used since gtest's ASSERT macros need a
// void function.
QString writeLayerFile(const QString& name, const QByteArray& bytes)
{
    const QString path = TavDirectoryUtility::temporaryDirectory() + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

}  // namespace

TEST(TiledMask, MaskPixelsAreOpaqueGreyWithTheDefaultOutside)
{
    struct Case {
        int defaultColor;
        uint32_t outside;
        uint32_t away;   // a pixel of a tile the mask does not meet
    };
    // Defaults 255 and 0 also reach the tile the mask misses. Default 1 fills only the rest of the
    // mask's own tile and leaves the other at 0.
    for (const Case& c : {Case{255, rgba(255, 255, 255, 255), rgba(255, 255, 255, 255)},
                          Case{0, rgba(0, 0, 0, 255), rgba(0, 0, 0, 255)}, Case{1, rgba(1, 1, 1, 255), 0u}}) {
        Buffer b = makeBuffer(TavRect(0, 0, 1024, 512));
        const auto source = maskSource();
        b.tiles->loadPSDMaskStorageAtOriginWithDefaultColor(*source, TavPoint(5, 6), c.defaultColor);
        source->cleanup();
        EXPECT_EQ(pixelAt(*b.tiles, 5, 6), rgba(10, 10, 10, 255));
        EXPECT_EQ(pixelAt(*b.tiles, 6, 6), rgba(20, 20, 20, 255));
        EXPECT_EQ(pixelAt(*b.tiles, 6, 7), rgba(255, 255, 255, 255)) << "transparent source pixels count as 255";
        // One column left of the mask, in the same tile.
        EXPECT_EQ(pixelAt(*b.tiles, 4, 6), c.outside);
        EXPECT_EQ(pixelAt(*b.tiles, 700, 300), c.away) << c.defaultColor;
    }
}

TEST(TiledPSD, LayersLoadFromTheirDataFilesAndReportWhatFails)
{
    // Channels are interleaved pixel by pixel, and as there is no alpha both pixels become opaque.
    const QByteArray rgb("\x0A\x14\x1E\x28\x32\x3C", 6);   // two pixels: (10, 20, 30), (40, 50, 60)
    QVariantMap layer = rgbLayer(2, 1);
    layer["layerDataPath"] = writeLayerFile("layer-rgb.raw", rgb);
    Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
    EXPECT_FALSE(b.tiles->loadPSDDictionarySrcFormatAtRect(layer, 10, TavRect(3, 4, 2, 1)).has_value());
    EXPECT_EQ(pixelAt(*b.tiles, 3, 4), rgba(10, 20, 30, 255));
    EXPECT_EQ(pixelAt(*b.tiles, 4, 4), rgba(40, 50, 60, 255));

    // A missing, short or foreign file leaves the layer as it was and gives the reason.
    const QString shortFile = writeLayerFile("layer-short.raw", rgb.left(5));
    for (const QString& path : {TavDirectoryUtility::temporaryDirectory() + "/missing.raw", shortFile,
                                QString("/etc/hostname")}) {
        layer["layerDataPath"] = path;
        const std::optional<TavError> error = b.tiles->loadPSDDictionarySrcFormatAtRect(layer, 10, TavRect(3, 4, 2, 1));
        EXPECT_TRUE(error.has_value()) << path.toStdString();
        // The pixel from the first, successful load is still there after each failure.
        EXPECT_EQ(pixelAt(*b.tiles, 3, 4), rgba(10, 20, 30, 255));
    }
    QFile::remove(TavDirectoryUtility::temporaryDirectory() + "/layer-rgb.raw");
    QFile::remove(shortFile);
}

TEST(TiledPSD, LayerRectanglesThatAreNoPixelCountsAreRefused)
{
    QVariantMap layer = rgbLayer(2, 1);
    // Six bytes are exactly right for 2 x 1, so a failure can only come from the rectangle.
    layer["layerDataPath"] = writeLayerFile("layer-sized.raw", QByteArray(6, '\x20'));
    Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf, 0x1p62, 0x1p63, 1e300}) {
        // One bad number at a time, as width, height or x, with the other three valid.
        for (const TavRect rect : {TavRect(3, 4, bad, 1), TavRect(3, 4, 2, bad), TavRect(bad, 4, 2, 1)}) {
            EXPECT_TRUE(b.tiles->loadPSDDictionarySrcFormatAtRect(layer, 10, rect).has_value())
                << rect.origin.x << " " << rect.size.width << " x " << rect.size.height;
            EXPECT_EQ(pixelAt(*b.tiles, 3, 4), 0u);
        }
    }
    QFile::remove(TavDirectoryUtility::temporaryDirectory() + "/layer-sized.raw");
}

TEST(TiledPSD, TemporaryLayersAreUsedOnceAndMasksFollowTheMaskRules)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    // Temporary layers are kept between startTemp and endTemp. The manager is shared by the whole
    // process, so the session is closed at the end of the test.
    manager.startTemp();
    QVariantMap layer = rgbLayer(1, 1);
    layer["tempName"] = "layer 1";
    manager.addTempStoragWithDictAndData(layer, QByteArray("\x64\x00\x00", 3));
    QVariantMap empty = rgbLayer(1, 1);
    empty["tempName"] = "empty";
    manager.addTempStoragWithDictAndData(empty, QByteArray());

    Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
    // The copy keeps tempName, which is how the loader finds the bytes: the dictionary itself
    // holds none.
    QVariantMap mask = layer;
    mask["masking"] = true;
    mask["defaultColor"] = 255;
    EXPECT_FALSE(b.tiles->loadPSDDictionarySrcFormatAtRect(mask, 10, TavRect(8, 8, 1, 1)).has_value());
    // 0x64 is 100 in red, spread to all channels by the mask rule; the default 255 fills the rest
    // of the tile.
    EXPECT_EQ(pixelAt(*b.tiles, 8, 8), rgba(100, 100, 100, 255));
    EXPECT_EQ(pixelAt(*b.tiles, 0, 0), rgba(255, 255, 255, 255));

    Buffer plain = makeBuffer(TavRect(0, 0, 512, 512));
    // The mask load used up the kept bytes, so they are added again under the same name.
    manager.addTempStoragWithDictAndData(layer, QByteArray("\x64\x00\x00", 3));
    EXPECT_FALSE(plain.tiles->loadPSDDictionarySrcFormatAtRect(layer, 10, TavRect(8, 8, 1, 1)).has_value());
    // Without the masking key the same bytes stay a colour: red 100, not grey.
    EXPECT_EQ(pixelAt(*plain.tiles, 8, 8), rgba(100, 0, 0, 255));
    // An empty layer loads nothing and is no failure; a name nothing was kept under is one.
    EXPECT_FALSE(plain.tiles->loadPSDDictionarySrcFormatAtRect(empty, 10, TavRect(8, 8, 1, 1)).has_value());
    QVariantMap unknown = layer;
    unknown["tempName"] = "never kept";
    EXPECT_TRUE(plain.tiles->loadPSDDictionarySrcFormatAtRect(unknown, 10, TavRect(8, 8, 1, 1)).has_value());
    // Neither the empty layer nor the unknown name disturbed the pixel already loaded.
    EXPECT_EQ(pixelAt(*plain.tiles, 8, 8), rgba(100, 0, 0, 255));
    manager.endTemp();
}
