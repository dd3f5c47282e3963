#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavStorageManager.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The block-size code sits in the high nibble of the frame's sixth byte.
int blockSizeCode(const QByteArray& frame) { return (uint8_t(frame[5]) >> 4) & 0x7; }

QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& b : bytes) b = char(generator.bounded(256));
    return bytes;
}

TEST(LZ4Frames, FramesStartWithTheMagicAndUseTheSmallestFittingBlockSize)
{
    struct Case { qsizetype size; int code; };
    for (const Case c : {Case{0, 4}, Case{10 * 1024, 4}, Case{65537, 5}, Case{300 * 1024, 6},
                         Case{(4 << 20) - 1, 7}, Case{4 << 20, 7}}) {
        const QByteArray input(c.size, 'a');
        const std::optional<QByteArray> frame = zip::compressLZ4(input);
        ASSERT_TRUE(frame.has_value()) << c.size;
        EXPECT_EQ(frame->left(4), QByteArray("\x04\x22\x4D\x18", 4));
        EXPECT_EQ(blockSizeCode(*frame), c.code) << c.size;
        EXPECT_EQ(zip::decompressLZ4(*frame, false), input) << c.size;
    }
    EXPECT_EQ(zip::compressLZ4(QByteArray())->size(), 11);
}

TEST(LZ4Frames, LargeInputsRoundTripThroughThePieces)
{
    const QByteArray input = noise(10 << 20);
    const std::optional<QByteArray> frame = zip::compressLZ4(input);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(blockSizeCode(*frame), 7);
    EXPECT_EQ(zip::decompressLZ4(*frame, false), input);
}

TEST(LZ4Frames, DamagedInputIsRefused)
{
    const QByteArray frame = *zip::compressLZ4(noise(100000));
    // Without checksums only the frame's structure can show damage: a bad header checksum, or a
    // block that claims more bytes than a block may hold.
    QByteArray badHeader = frame;
    badHeader[6] = char(badHeader[6] ^ 0xFF);
    QByteArray badBlock = frame;
    badBlock[9] = char(0x7F);
    QByteArray wrongMagic = frame;
    wrongMagic[0] = 0;
    EXPECT_FALSE(zip::decompressLZ4(QByteArray("\x04\x22\x4D", 3), false).has_value());
    EXPECT_FALSE(zip::decompressLZ4(wrongMagic, false).has_value());
    EXPECT_FALSE(zip::decompressLZ4(frame.left(frame.size() - 10), false).has_value());
    EXPECT_FALSE(zip::decompressLZ4(badHeader, false).has_value());
    EXPECT_FALSE(zip::decompressLZ4(badBlock, false).has_value());
    // Bytes after the end mark are not part of the frame.
    EXPECT_EQ(zip::decompressLZ4(frame + QByteArray("trailing"), false)->size(), 100000);
}

TEST(LZ4Frames, DecodingStopsAtTheExpectedSizeAndChargesWhatItKeeps)
{
    const QByteArray frame = *zip::compressLZ4(QByteArray(1 << 20, 'z'));
    EXPECT_EQ(zip::decompressLZ4(frame, false, 1000)->size(), 1000);

    TavStorageManager& manager = TavStorageManager::sharedInstance();
    const uint64_t reserved = manager.reserved();
    ASSERT_TRUE(zip::decompressLZ4(frame, true).has_value());
    EXPECT_EQ(manager.reserved(), reserved + (1 << 20));
    manager.reserveSubtractMemory(1 << 20);
}

}  // namespace
