/*
 * Checks LZ4 compression by round trip and against fixed header bytes, covering both
 * self-describing frames and raw blocks whose decoded size the caller must supply. A decoder
 * answers with an optional, so an engaged but empty array means success on empty content, while no
 * value means refusal. Damaged input is made by altering or cutting output that was valid before.
 * The limit test also reads and restores the reserved-memory counter of the shared storage
 * manager, so its checks compare against a starting value rather than zero.
 */
#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavStorageManager.h"

#include <QRandomGenerator>

#include <lz4frame.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The block-size code sits in the high nibble of the frame's sixth byte.
int blockSizeCode(const QByteArray& frame) { return (uint8_t(frame[5]) >> 4) & 0x7; }

// The fixed seed gives the same bytes on every run. Random bytes hardly compress, so the output
// stays about as large as the input and a test can rely on its layout.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& b : bytes) b = char(generator.bounded(256));
    return bytes;
}

TEST(LZ4Frames, FramesStartWithTheMagicAndUseTheSmallestFittingBlockSize)
{
    // After the magic: the flag byte, the block descriptor and the header checksum.
    struct Case { qsizetype size; const char* header; };
    // Sizes sit on both sides of each block-size step: 65536 still fits a 64 KiB block (0x40),
    // 65537 needs 256 KiB (0x50), 262145 needs 1 MiB (0x60) and 1048577 needs 4 MiB (0x70). The
    // third byte is computed from the two before it, so it changes only with them.
    for (const Case c : {Case{0, "\x60\x40\x82"}, Case{10 * 1024, "\x60\x40\x82"}, Case{65536, "\x60\x40\x82"},
                         Case{65537, "\x60\x50\xFB"}, Case{262145, "\x60\x60\x51"},
                         Case{1048577, "\x60\x70\x73"}, Case{(4 << 20) - 1, "\x60\x70\x73"},
                         Case{4 << 20, "\x60\x70\x73"}}) {
        const QByteArray input(c.size, 'a');
        const std::optional<QByteArray> frame = zip::compressLZ4(input);
        ASSERT_TRUE(frame.has_value()) << c.size;
        EXPECT_EQ(frame->left(4), QByteArray("\x04\x22\x4D\x18", 4));
        EXPECT_EQ(frame->mid(4, 3), QByteArray(c.header, 3)) << c.size;
        EXPECT_EQ(zip::decompressLZ4(*frame, false), input) << c.size;
    }
    const QByteArray empty = *zip::compressLZ4(QByteArray());
    // Four magic bytes, three header bytes and a four-byte zero end mark. The explicit length 11
    // is needed because a plain string would stop at the first zero.
    EXPECT_EQ(empty, QByteArray("\x04\x22\x4D\x18\x60\x40\x82\x00\x00\x00\x00", 11));
    const std::optional<QByteArray> nothing = zip::decompressLZ4(empty, false);
    ASSERT_TRUE(nothing.has_value());
    EXPECT_TRUE(nothing->isEmpty());
}

TEST(LZ4Frames, LargeInputsRoundTripThroughThePieces)
{
    // 10 MiB is more than two of the largest 4 MiB blocks, so the frame needs at least three.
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
    // Bytes 7 to 10 hold the first block's size, lowest byte first. 0x7F in byte 9 makes it at
    // least 0x7F0000, about 8 million, where this frame's blocks hold at most 262144.
    badBlock[9] = char(0x7F);
    QByteArray wrongMagic = frame;
    wrongMagic[0] = 0;
    EXPECT_FALSE(zip::decompressLZ4(QByteArray("\x04\x22\x4D", 3), false).has_value());
    EXPECT_FALSE(zip::decompressLZ4(wrongMagic, false).has_value());
    // Losing ten bytes removes the four-byte end mark and the last six bytes of block data.
    EXPECT_FALSE(zip::decompressLZ4(frame.left(frame.size() - 10), false).has_value());
    EXPECT_FALSE(zip::decompressLZ4(badHeader, false).has_value());
    EXPECT_FALSE(zip::decompressLZ4(badBlock, false).has_value());
    // Bytes after the end mark are not part of the frame.
    EXPECT_EQ(zip::decompressLZ4(frame + QByteArray("trailing"), false)->size(), 100000);
}

TEST(LZ4Frames, AFrameWithChecksumsAndContentSizeIsRead)
{
    const QByteArray input = noise(300000);
    LZ4F_preferences_t prefs = LZ4F_INIT_PREFERENCES;
    prefs.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
    prefs.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    prefs.frameInfo.contentSize = uint64_t(input.size());
    // With linked blocks a block may refer back to data of the one before, so the decoder has to
    // keep that history. 300000 bytes span several of the default 64 KiB blocks, which makes the
    // link matter.
    prefs.frameInfo.blockMode = LZ4F_blockLinked;
    QByteArray frame(qsizetype(LZ4F_compressFrameBound(size_t(input.size()), &prefs)), Qt::Uninitialized);
    const size_t written = LZ4F_compressFrame(frame.data(), size_t(frame.size()), input.data(), size_t(input.size()), &prefs);
    ASSERT_FALSE(LZ4F_isError(written));
    // The buffer was sized for the worst case; without the cut, unwritten bytes would stand
    // between the frame and the appended text.
    frame.truncate(qsizetype(written));
    EXPECT_EQ(zip::decompressLZ4(frame + QByteArray("after"), false), input);
}

TEST(LZ4Frames, AFrameAboveTheCallersLimitIsRefusedAndChargesOnlyWhatItKeeps)
{
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    const QByteArray frame = *zip::compressLZ4(QByteArray(1 << 20, 'z'));
    const uint64_t reserved = manager.reserved();
    EXPECT_FALSE(zip::decompressLZ4(frame, false, 1000).has_value());
    // The limit is inclusive: 1048575 refuses this frame of 1048576 bytes, and 1048576 accepts it.
    EXPECT_FALSE(zip::decompressLZ4(frame, false, (1 << 20) - 1).has_value());
    EXPECT_EQ(zip::decompressLZ4(frame, false, 1 << 20)->size(), 1 << 20);
    // A few kilobytes that claim gigabytes: refused at the limit, nothing of the excess charged.
    const QByteArray bomb = *zip::compressLZ4(QByteArray(64 << 20, '\0'));
    EXPECT_LT(bomb.size(), 1 << 20);
    EXPECT_FALSE(zip::decompressLZ4(bomb, true, 8 << 20).has_value());
    EXPECT_LE(manager.reserved(), reserved + (8 << 20));
    // A refused call may leave up to its limit charged, so the counter is put back before the
    // exact comparison below.
    manager.reserveSubtractMemory(manager.reserved() - reserved);

    ASSERT_TRUE(zip::decompressLZ4(frame, true).has_value());
    EXPECT_EQ(manager.reserved(), reserved + (1 << 20));
    // The decoded array is already gone but its charge is not; the caller has to give it back, or
    // later tests would start from a higher count.
    manager.reserveSubtractMemory(1 << 20);
}

TEST(LZ4RawBlocks, RoundTripAndRefuseDamage)
{
    for (const QByteArray& input : {QByteArray(), QByteArray("a"), noise(70000), QByteArray(1 << 20, 'q')}) {
        const QByteArray block = zip::compressLZ4NoHeaders(input);
        // Even empty input yields a block, since the format needs at least one token byte.
        ASSERT_FALSE(block.isEmpty()) << input.size();
        EXPECT_NE(block.left(4), QByteArray("\x04\x22\x4D\x18", 4));
        EXPECT_EQ(zip::decompressLZ4NoHeadersWithOriginalSize(block, input.size()), input) << input.size();
    }
    // Noise followed by a long run gives the block both a long literal stretch and a long match,
    // so damage can hit either kind.
    const QByteArray input = noise(70000) + QByteArray(70000, 'r');
    const QByteArray block = zip::compressLZ4NoHeaders(input);
    // Each damaged block is copied into a buffer of its own size, so a read past its end is caught.
    const auto decode = [](const QByteArray& bytes, qsizetype size) {
        // A QByteArray keeps a terminating zero after its data, which could hide a read one byte
        // too far; this allocation has no such spare byte.
        const std::unique_ptr<char[]> exact(new char[size_t(bytes.size())]);
        std::memcpy(exact.get(), bytes.data(), size_t(bytes.size()));
        return zip::decompressLZ4NoHeadersWithOriginalSize(QByteArrayView(exact.get(), bytes.size()), size);
    };
    // Damage anywhere decodes to the right size or to nothing, never outside the block.
    for (qsizetype at = 0; at < block.size(); at += 97) {
        QByteArray damaged = block;
        damaged[at] = char(~damaged[at]);
        const std::optional<QByteArray> decoded = decode(damaged, input.size());
        // A flipped literal byte still decodes, only to other content, so the size is all that can
        // be checked here.
        if (decoded) {
            EXPECT_EQ(decoded->size(), input.size());
        }
    }
    EXPECT_FALSE(decode(block.left(block.size() / 2), input.size()).has_value());
    // The stated size must match exactly: one byte more or one byte less is refused.
    EXPECT_FALSE(decode(block, input.size() + 1).has_value());
    EXPECT_FALSE(decode(block, input.size() - 1).has_value());
    EXPECT_FALSE(decode(QByteArray(100, char(0xFF)), input.size()).has_value());
    // The token 0xF0 announces a literal length continued in further bytes, but the block ends
    // there.
    EXPECT_FALSE(decode(QByteArray(1, char(0xF0)), 100).has_value());
    EXPECT_FALSE(zip::decompressLZ4NoHeadersWithOriginalSize(block, -1).has_value());
}

}  // namespace

namespace {

// Reading only a frame's beginning decodes no further than asked, whatever the frame holds.
TEST(LZ4Frames, BeginningOfAFrame)
{
    // 5 MiB fill one 4 MiB block and part of a second, so the counts cover nothing, a part of the
    // first block, exactly its end, and the whole content.
    const QByteArray input = noise(5 << 20);
    const QByteArray frame = *zip::compressLZ4(input);
    for (const qsizetype count : {qsizetype(0), qsizetype(70), qsizetype(4 << 20), qsizetype(5 << 20)})
        EXPECT_EQ(zip::decompressLZ4Beginning(frame, uint64_t(count)), input.left(count)) << count;
    const QByteArray small = *zip::compressLZ4(QByteArray("abc"));
    // Asking for more than the frame holds returns what there is, here 3 bytes of the 70
    // requested.
    EXPECT_EQ(zip::decompressLZ4Beginning(small, 70), QByteArray("abc"));
    EXPECT_FALSE(zip::decompressLZ4Beginning(QByteArray("BM not a frame"), 70).has_value());
}

}  // namespace
