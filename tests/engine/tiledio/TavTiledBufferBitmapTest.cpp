#include "TiledIOTestSupport.h"

#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavStorageBitmapCodec.h"

#include <QByteArrayView>

using namespace tiledio;

namespace {

void loadPositions(TavTiledBuffer& buffer, int w, int h)
{
    const auto pixels = rgbaBytes(w, h, positionColor);
    ASSERT_TRUE(buffer.loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(
        QByteArrayView(pixels.data(), qsizetype(pixels.size())), 5, TavSize(w, h), w * 4, 4, TavPoint(0, 0)));
}

// The bitmap of a storage holding the rect's pixels as the buffer has them, zero outside it.
QByteArray expectedBitmap(TavTiledBuffer& buffer, const TavRect& rect)
{
    const int w = int(rect.size.width), h = int(rect.size.height);
    const auto pixels = rgbaBytes(w, h, [&](int x, int y) {
        const int dx = int(rect.origin.x) + x, dy = int(rect.origin.y) + y;
        return dx < 0 || dy < 0 ? 0u : pixelAt(buffer, dx, dy);
    });
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(w, h), std::nullopt, 5);
    storage->allocRAM();
    for (int y = 0; y < h; ++y) std::memcpy(storage->data8() + size_t(y) * size_t(storage->bytesPerRow()), pixels.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    storage->markNotPlain();
    const QByteArray bmp = TavStorageBitmapCodec::BMPData(*storage);
    storage->cleanup();
    return bmp;
}

}  // namespace

TEST(TiledBitmap, RectsOverPlainAndMissingTilesMatchTheStorageForm)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 600));
    loadPositions(*b.tiles, 700, 512);   // tiles of row 1 stay plain transparent
    for (const TavRect& rect : {TavRect(500, 10, 30, 20), TavRect(690, 500, 20, 30), TavRect(1000, 590, 40, 30),
                                TavRect(-5, -3, 10, 6)}) {
        const QByteArray bmp = b.tiles->BMPDataInRect(rect);
        EXPECT_EQ(bmp, expectedBitmap(*b.tiles, rect)) << rect.origin.x << "," << rect.origin.y;
    }
    // The top-left pixel is the first pixel of the last file row.
    const QByteArray bmp = b.tiles->BMPDataInRect(TavRect(3, 4, 5, 6));
    uint32_t first = 0;
    std::memcpy(&first, bmp.constData() + 70 + 5 * (5 * 4), 4);
    EXPECT_EQ(first, positionColor(3, 4));
}

TEST(TiledBitmap, ATileThatCannotBeReadFailsTheBitmapInsteadOfWritingZeros)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 600));
    loadPositions(*b.tiles, 700, 512);
    const TavRect rect(500, 10, 30, 20);
    const QByteArray expected = expectedBitmap(*b.tiles, rect);
    for (const auto& tile : b.tiles->allStorages()) tile->moveToVRAM();

    TavPixelMemory::setFailAllocationsForTesting(true);
    const QByteArray refused = b.tiles->BMPDataInRect(rect);
    TavPixelMemory::setFailAllocationsForTesting(false);
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(b.tiles->BMPDataInRect(rect), expected);
}

TEST(TiledBitmap, CapturedPixelsGiveTheTilesBitmapAfterTheTilesChange)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 600));
    loadPositions(*b.tiles, 700, 512);   // tiles of row 1 stay plain transparent
    Buffer mono = makeBuffer(TavRect(0, 0, 512, 512), 1);
    struct Case {
        TavTiledBuffer& tiles;
        TavRect rect;
    };
    for (const Case& c : {Case{*b.tiles, TavRect(0, 0, 1024, 600)}, Case{*b.tiles, TavRect(500, 10, 30, 20)},
                          Case{*b.tiles, TavRect(1000, 590, 40, 30)}, Case{*b.tiles, TavRect(-5, -3, 10, 6)},
                          Case{*mono.tiles, TavRect(0, 0, 3, 2)}}) {
        const QByteArray expected = c.tiles.BMPDataInRect(c.rect);
        const TavTiledBuffer::CapturedPixels pixels = c.tiles.capturePixelsInRect(c.rect);
        ASSERT_FALSE(pixels.isNull());
        EXPECT_EQ(pixels.bytesPerRow % 4, 0u);
        // The capture holds its own pixels: later edits of the tiles do not reach it.
        c.tiles.fillWithColor(TavColor(0.2, 0.4, 0.6, 1.0));
        EXPECT_EQ(TavTiledBuffer::BMPDataForCapturedPixels(pixels), expected) << c.rect.origin.x << "," << c.rect.size.width;
        c.tiles.clear();
        loadPositions(*b.tiles, 700, 512);
    }
    EXPECT_TRUE(b.tiles->capturePixelsInRect(TavRect::null()).isNull());
    EXPECT_TRUE(TavTiledBuffer::BMPDataForCapturedPixels({}).isEmpty());
}

TEST(TiledBitmap, CapturesTakeOverSparesOfTheirSizeThatNothingElseHolds)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 600));
    loadPositions(*b.tiles, 700, 512);
    // Spares of 30 x 20 pixels, scribbled over; one is still held elsewhere.
    TavTiledBuffer::SparePixels spares{b.tiles->capturePixelsInRect(TavRect(500, 10, 30, 20)), b.tiles->capturePixelsInRect(TavRect(0, 0, 30, 20))};
    for (const auto& spare : spares) std::memset(spare.bytes.get(), 0xA5, spare.byteCount());
    const TavTiledBuffer::CapturedPixels held = spares[0];
    const uint8_t* const unheld = spares[1].bytes.get();

    // The same bytes over plain, missing and loaded tiles: what the spare held does not show.
    const TavRect rect(690, 500, 40, 15);
    const TavTiledBuffer::CapturedPixels pixels = b.tiles->capturePixelsInRect(rect, &spares);
    EXPECT_EQ(pixels.bytes.get(), unheld);
    ASSERT_EQ(spares.size(), 1u);
    EXPECT_EQ(spares[0].bytes, held.bytes);
    EXPECT_EQ(TavTiledBuffer::BMPDataForCapturedPixels(pixels), b.tiles->BMPDataInRect(rect));
    // No spare of the size is free: fresh memory.
    EXPECT_NE(b.tiles->capturePixelsInRect(rect, &spares).bytes, held.bytes);
}

TEST(TiledBitmap, MonoBuffersWriteThePaletteForm)
{
    Buffer b = makeBuffer(TavRect(0, 0, 512, 512), 1);
    const QByteArray bmp = b.tiles->BMPDataInRect(TavRect(0, 0, 3, 2));
    ASSERT_EQ(bmp.size(), 1086);
    uint32_t offset = 0;
    std::memcpy(&offset, bmp.constData() + 10, 4);
    EXPECT_EQ(offset, 1078u);
    EXPECT_EQ(bmp.mid(1078), QByteArray(8, '\0'));
}

TEST(TiledBitmap, BitmapsLoadBackWhereTheyAreAsked)
{
    Buffer source = makeBuffer(TavRect(0, 0, 1024, 512));
    loadPositions(*source.tiles, 1024, 512);
    const QByteArray bmp = source.tiles->BMPDataInRect(TavRect(400, 100, 300, 50));

    Buffer target = makeBuffer(TavRect(0, 0, 1024, 512));
    EXPECT_FALSE(target.tiles->loadBMPDataAtOrigin(bmp, TavPoint(10, 20)).has_value());
    EXPECT_EQ(pixelAt(*target.tiles, 10, 20), positionColor(400, 100));
    EXPECT_EQ(pixelAt(*target.tiles, 309, 69), positionColor(699, 149));
    EXPECT_EQ(pixelAt(*target.tiles, 310, 69), 0u);

    // Refused bytes load nothing and say why.
    EXPECT_TRUE(target.tiles->loadBMPDataAtOrigin(bmp.left(bmp.size() - 1), TavPoint(0, 0)).has_value());
    EXPECT_EQ(pixelAt(*target.tiles, 10, 20), positionColor(400, 100));

    // A mono bitmap in an RGBA buffer is opaque grey.
    auto mono = TavStorage2::createWithSizeColorFormat(TavSize(2, 1), std::nullopt, 1);
    mono->allocRAM();
    mono->data8()[0] = 7;
    mono->data8()[1] = 200;
    mono->markNotPlain();
    const QByteArray monoBmp = TavStorageBitmapCodec::BMPData(*mono);
    mono->cleanup();
    EXPECT_FALSE(target.tiles->loadBMPDataAtOrigin(monoBmp, TavPoint(600, 0)).has_value());
    EXPECT_EQ(pixelAt(*target.tiles, 600, 0), rgba(7, 7, 7, 255));
    EXPECT_EQ(pixelAt(*target.tiles, 601, 0), rgba(200, 200, 200, 255));
    EXPECT_EQ(pixelAt(*target.tiles, 602, 0), 0u);
}

// Mono rows of odd width are padded: a rect across a tile edge writes the same bytes as the
// storage form, padding zero, rows bottom-up.
TEST(TiledBitmap, MonoRectsAcrossTilesMatchTheStorageForm)
{
    Buffer b = makeBuffer(TavRect(0, 0, 1024, 600), 1);
    std::vector<uint8_t> values(size_t(1024) * 600);
    for (size_t i = 0; i < values.size(); ++i) values[i] = uint8_t(i * 7 + 1);
    ASSERT_TRUE(b.tiles->loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(
        QByteArrayView(values.data(), qsizetype(values.size())), 1, TavSize(1024, 600), 1024, 1, TavPoint(0, 0)));
    const TavRect rect(509, 507, 7, 9);
    auto storage = TavStorage2::createWithSizeColorFormat(rect.size, std::nullopt, 1);
    storage->allocRAM();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x)
            storage->data8()[size_t(y) * size_t(storage->bytesPerRow()) + size_t(x)] = values[size_t(507 + y) * 1024 + size_t(509 + x)];
    storage->markNotPlain();
    const QByteArray expected = TavStorageBitmapCodec::BMPData(*storage);
    storage->cleanup();
    EXPECT_EQ(b.tiles->BMPDataInRect(rect), expected);
}

// A bitmap over several tile rows and columns, loaded at an odd origin, reads back whole: every
// row lands where it belongs, up to the last pixel.
TEST(TiledBitmap, WholeBitmapsRoundTripAtAnOddOrigin)
{
    Buffer source = makeBuffer(TavRect(0, 0, 1024, 1024));
    loadPositions(*source.tiles, 1024, 1024);
    const QByteArray bmp = source.tiles->BMPDataInRect(TavRect(0, 0, 1021, 1019));
    Buffer target = makeBuffer(TavRect(0, 0, 1536, 1536));
    EXPECT_FALSE(target.tiles->loadBMPDataAtOrigin(bmp, TavPoint(3, 5)).has_value());
    EXPECT_EQ(target.tiles->BMPDataInRect(TavRect(3, 5, 1021, 1019)), bmp);
    EXPECT_EQ(pixelAt(*target.tiles, 3 + 1020, 5 + 1018), positionColor(1020, 1018));
    EXPECT_EQ(pixelAt(*target.tiles, 3 + 1021, 5 + 1018), 0u);
}
