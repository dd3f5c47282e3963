/*
 * Checks how stored channel data becomes samples: byte swapping, interleaving, inflating, PackBits
 * rows and the prediction of the zip variants. The helpers are tested alone first, then together
 * through decodeChannelImageData, which takes the stored bytes, the compression, the width, the
 * height and the depth and returns the data with a damaged flag. The two results have to be read
 * together: damaged PackBits rows still come back completed to their full size, damaged zip and
 * short raw data come back empty, and an empty rectangle or an unknown compression is empty
 * without being damaged.
 */
#include "engine/formats/QVEndiannessConverter.h"
#include "engine/formats/QVHorizontalLineRLEDecoder.h"
#include "engine/formats/QVLayerAndMaskSectionParser.h"
#include "engine/formats/QVMultipleChannelsSerializer.h"
#include "engine/formats/TavBytes.h"
#include "engine/formats/TavDataZIP.h"
#include "tests/engine/formats/FormatsTestSupport.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

// The bytes are split off by shifting, most significant first, so the result does not depend on
// the byte order of the machine.
QByteArray bigEndian16(std::initializer_list<uint16_t> values)
{
    QByteArray out;
    for (uint16_t v : values) out.append(char(v >> 8)).append(char(v & 0xFF));
    return out;
}

TEST(ByteOrder, SamplesAreSwappedWholeAndTrailingBytesKept)
{
    QByteArray bytes = hexBytes("010203040506");
    // Six bytes hold one whole 32-bit sample, which is reversed; the remaining 05 06 are too few
    // for another and stay. The following steps work on the same buffer, so each expectation
    // builds on the one before.
    QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(reinterpret_cast<uint8_t*>(bytes.data()), 6, 32);
    EXPECT_EQ(bytes, hexBytes("040302010506"));
    QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(reinterpret_cast<uint8_t*>(bytes.data()), 6, 8);
    EXPECT_EQ(bytes, hexBytes("040302010506"));
    // With a length of 5 there are two 16-bit samples, 04 03 and 02 01, to swap. The fifth byte is
    // left over and the sixth lies outside the stated length.
    QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(reinterpret_cast<uint8_t*>(bytes.data()), 5, 16);
    EXPECT_EQ(bytes, hexBytes("030401020506"));
}

TEST(Interleaving, ChannelsBecomeTheSamplesOfEveryPixel)
{
    EXPECT_EQ(QVMultipleChannelsSerializer::serializeChannelsWithDepth({hexBytes("0102"), hexBytes("0304"), hexBytes("0506")}, 8),
              hexBytes("010305020406"));
    // Interleaving moves whole samples and keeps the byte order inside them: 0A 0B stays 0A 0B.
    EXPECT_EQ(QVMultipleChannelsSerializer::serializeChannelsWithDepth({hexBytes("0A0B0C0D"), hexBytes("1A1B1C1D")}, 16),
              hexBytes("0A0B1A1B0C0D1C1D"));
    // Six channels take the general path; a damaged (empty) channel gives zeros.
    const QList<QByteArray> six{hexBytes("01"), hexBytes("02"), QByteArray(), hexBytes("04"), hexBytes("05"), hexBytes("06")};
    // The third channel is empty, yet its place in the pixel is kept as 00, so the later channels
    // do not slide forward.
    EXPECT_EQ(QVMultipleChannelsSerializer::serializeChannelsWithDepth(six, 8), hexBytes("010200040506"));

    // Four channels take whole registers of samples, then the rest; a block of megabytes is
    // shared out in bands whose seams must not show.
    for (const int depth : {8, 16, 32})
        for (const qsizetype pixels : {qsizetype(37), qsizetype(700001)}) {
            // Both pixel counts are odd, so samples remain after the last whole register at every
            // depth.
            const int sampleSize = depth / 8;
            QList<QByteArray> rgba(4, QByteArray(pixels * sampleSize, Qt::Uninitialized));
            // The multiple of 7 alone would repeat every 256 bytes; at / 251 shifts it slowly, so
            // that a band copied from the wrong place is noticed. The term c * 64 sets the four
            // channels apart at equal offsets.
            for (int c = 0; c < 4; ++c)
                for (qsizetype at = 0; at < rgba[c].size(); ++at) rgba[c][at] = char(c * 64 + at * 7 + at / 251);
            const QByteArray block = QVMultipleChannelsSerializer::serializeChannelsWithDepth(rgba, depth);
            // The comparison below reads up to this size, so a shorter block has to end the test
            // here.
            ASSERT_EQ(block.size(), 4 * pixels * sampleSize);
            // Mismatches are counted and reported once, as the larger block has 2.8 million
            // samples to compare.
            qsizetype wrong = 0;
            for (qsizetype k = 0; k < pixels; ++k)
                for (int c = 0; c < 4; ++c)
                    wrong += std::memcmp(block.constData() + (4 * k + c) * sampleSize, rgba[c].constData() + k * sampleSize, size_t(sampleSize)) != 0;
            EXPECT_EQ(wrong, 0) << depth << "-bit samples, " << pixels << " pixels";
        }
}

TEST(Inflating, WholeStreamsAndDamage)
{
    QByteArray plain(100000, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(3);
    char value = 0;
    // A new value is drawn for about one byte in 64 and the last one repeated otherwise. The long
    // runs pack well, which the next check relies on: the output has to be over eight times the
    // size of its input.
    for (char& b : plain) b = random.bounded(64) == 0 ? (value = char(random.bounded(256))) : value;
    const QByteArray packed = zlibCompressed(plain);
    ASSERT_GT(plain.size(), 8 * packed.size());
    EXPECT_EQ(zip::unzip(packed), plain);

    QByteArray damaged = packed;
    // XOR with a value other than zero always changes the byte, so the stream is certain to differ
    // from the intact one.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    EXPECT_EQ(zip::unzip(damaged), std::nullopt);
    // Ten bytes are more than the four of the closing Adler-32 checksum, so the end of the
    // compressed data is missing too.
    EXPECT_EQ(zip::unzip(packed.left(packed.size() - 10)), std::nullopt);
    EXPECT_EQ(zip::unzip(hexBytes("0000")), std::nullopt);
    // No input at all is an empty result and not an error, unlike the two zero bytes above, which
    // are not a zlib header.
    EXPECT_EQ(zip::unzip(QByteArray()), QByteArray());
}

TEST(Inflating, AnExpectedSizeBoundsTheOutput)
{
    const QByteArray plain(1000, 'a');
    const QByteArray packed = zlibCompressed(plain);
    QByteArray out(1000, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const uint8_t*>(packed.constData());
    auto* at = reinterpret_cast<uint8_t*>(out.data());
    // The size has to match exactly. The same stream of 1000 bytes is complete for 1000, but
    // damaged for 999, where output is left over, and for 1001, where a byte is missing.
    EXPECT_EQ(zip::inflateIntoBuffer(in, size_t(packed.size()), at, 1000), zip::InflateResult::Complete);
    EXPECT_EQ(out, plain);
    EXPECT_EQ(zip::inflateIntoBuffer(in, size_t(packed.size()), at, 999), zip::InflateResult::Damaged);
    QByteArray larger(1001, Qt::Uninitialized);
    EXPECT_EQ(zip::inflateIntoBuffer(in, size_t(packed.size()), reinterpret_cast<uint8_t*>(larger.data()), 1001), zip::InflateResult::Damaged);
}

TEST(Inflating, AChannelAnnouncingMoreThanItsRectangleIsEmpty)
{
    // 1 MiB of zeros inflates from about a kilobyte; a channel of 64 × 64 must not grow past its 4096 bytes.
    const QByteArray packed = zlibCompressed(QByteArray(1 << 20, '\0'));
    // The rectangle allows 64 × 64 × 1 = 4096 bytes, while the stream would give 1048576. The
    // surplus makes the channel damaged, and the part that would have fitted is not handed out
    // either.
    const auto channel = QVLayerAndMaskSectionParser::decodeChannelImageData(packed, QVLayerAndMaskSectionParser::Zip, 64, 64, 8);
    EXPECT_TRUE(channel.damaged);
    EXPECT_TRUE(channel.data.isEmpty());
    // A rectangle of a gigabyte is never allocated for a stream that cannot fill it.
    const auto huge = QVLayerAndMaskSectionParser::decodeChannelImageData(packed, QVLayerAndMaskSectionParser::Zip, 32768, 32768, 8);
    // Here the mismatch is the other way round: the rectangle asks for 2^30 bytes and the stream
    // holds 2^20.
    EXPECT_TRUE(huge.damaged);
    EXPECT_TRUE(huge.data.isEmpty());
}

TEST(PackBitsRows, DecodeFromTheStream)
{
    // The table gives rows of 2 and 4 bytes. FE is -2 as a signed byte and repeats AA 1 + 2 = 3
    // times; 02 announces 2 + 1 = 3 literal bytes. The final 99 belongs to no row and must stay in
    // the stream.
    auto stream = streamOver(hexBytes("0002" "0004" "FEAA" "02010203" "99"));
    uint64_t readBytes = 0;
    const auto rows = QVHorizontalLineRLEDecoder().decodeRLEDataFromIputStreamNumberOfRowsReadBytes(*stream, 2, readBytes, 3);
    EXPECT_EQ(rows.data, hexBytes("AAAAAA010203"));
    EXPECT_FALSE(rows.damaged);
    // The count includes the table: 4 bytes of lengths and 2 + 4 bytes of rows.
    EXPECT_EQ(readBytes, 10u);
    EXPECT_EQ(stream->remaining(), 1u);

    // The header 80 is a no-op in PackBits: it takes up one of the row's four stored bytes and
    // produces nothing.
    auto noOp = streamOver(hexBytes("0004" "80" "0142" "43"));
    QVHorizontalLineRLEDecoder decoder;
    int processed = 0;
    // The block is given the decoded length, 2, and not the 4 bytes the row takes up in the
    // stream.
    decoder.setPostProcessingBlock([&](uint8_t*, size_t length) { processed = int(length); });
    const auto withNoOp = decoder.decodeRLEDataFromIputStreamNumberOfRowsReadBytes(*noOp, 1, readBytes, 2);
    EXPECT_EQ(withNoOp.data, hexBytes("4243"));
    EXPECT_EQ(processed, 2);

    // Rows whose total size wraps 64 bits are refused before anything is sized or written.
    auto wrapping = streamOver(hexBytes("0002" "0002" "FEAA" "FEAA"));
    // Two rows of 2^63 + 1 bytes make 2^64 + 2, which would wrap to 2 in 64 bits and pass for a
    // tiny buffer.
    const auto wrapped = QVHorizontalLineRLEDecoder().decodeRLEDataFromIputStreamNumberOfRowsReadBytes(*wrapping, 2, readBytes,
                                                                                                       (size_t(1) << 63) + 1);
    EXPECT_TRUE(wrapped.data.isEmpty());
    EXPECT_TRUE(wrapped.damaged);
}

TEST(PackBitsRows, RowsAreCutOrCompletedToTheirWidth)
{
    // All cases are 3 samples wide and 2 rows high at 8 bits. `stored` starts with the two row
    // lengths, and `rows` is the expected result, filled with zeros where data is missing.
    struct Case { const char* stored; const char* rows; };
    const Case cases[] = {
        {"0003" "0003" "FD11" "22" "FE3300", "111111" "333333"},  // a repeat reaching past the row's end
        {"0002" "0004" "0511" "02222222", "110000" "222222"},      // a literal reaching beyond its row stops there
        {"0003" "0002" "FE11" "22" "FF33", "111111" "333300"},    // one row leaves the next's header, the next is short
        {"0004" "0002" "00550055" "FF44", "555500" "444400"},      // rows shorter than their width
        {"0002" "0002" "FE11", "111111" "000000"},                // the table promises more than is stored
    };
    for (const Case& c : cases) {
        const QByteArray stored = hexBytes(c.stored);
        const auto rows = QVLayerAndMaskSectionParser::decodeChannelImageData(stored, QVLayerAndMaskSectionParser::PackBits, 3, 2, 8);
        // Comparing the hex text makes a failure print readable bytes.
        EXPECT_EQ(rows.data.toHex(), hexBytes(c.rows).toHex()) << c.stored;
        // Cut or completed rows are still returned in full size, so the flag is the only sign that
        // something was wrong.
        EXPECT_TRUE(rows.damaged) << c.stored;
    }
    // Rows stored whole at 16 bits come out little-endian.
    const auto wide = QVLayerAndMaskSectionParser::decodeChannelImageData(hexBytes("0005" "0301020300"), QVLayerAndMaskSectionParser::PackBits,
                                                                          2, 1, 16);
    // The header 03 copies four bytes, exactly the two samples of the row, so nothing is cut or
    // filled and the flag stays clear. Each pair is then swapped: 01 02 becomes 02 01.
    EXPECT_FALSE(wide.damaged);
    EXPECT_EQ(wide.data, hexBytes("0201" "0003"));
}

TEST(ZipWithPrediction, SixteenBitRowsAreSummedIntoLittleEndian)
{
    // Each sample is stored as the difference from its left neighbour, and the sum starts anew in
    // every row: 1, 1, 2 gives 1, 2, 4. In the second row 0xFF + 0xFFFF wraps to 0xFE, and adding
    // 3 gives 0x101, a carry from the low byte into the high one that summing the bytes separately
    // would lose.
    const QByteArray rows = bigEndian16({0x0001, 0x0001, 0x0002, 0x00FF, 0xFFFF, 0x0003});
    auto channel = QVLayerAndMaskSectionParser::decodeChannelImageData(zlibCompressed(rows), QVLayerAndMaskSectionParser::ZipWithPrediction,
                                                                       3, 2, 16);
    ASSERT_FALSE(channel.damaged);
    const auto* samples = reinterpret_cast<const uint8_t*>(channel.data.constData());
    const uint16_t expected[] = {1, 2, 4, 0xFF, 0xFE, 0x101};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(qFromLittleEndian<uint16_t>(samples + 2 * i), expected[i]) << i;

    // A row of one sample has no differences, so only the byte order changes.
    const auto single = QVLayerAndMaskSectionParser::decodeChannelImageData(zlibCompressed(bigEndian16({0x1234})),
                                                                            QVLayerAndMaskSectionParser::ZipWithPrediction, 1, 1, 16);
    EXPECT_EQ(single.data, hexBytes("3412"));
}

TEST(ZipWithPrediction, ThirtyTwoBitRowsAreRebuiltFromTheirPlanes)
{
    // The values include both zeros, a negative, a very small and a large number, so that sign,
    // exponent and mantissa bytes all vary.
    const float floats[2][3] = {{-1.5f, 0.0f, 1e-30f}, {3.25f, -0.0f, 65504.0f}};
    QByteArray stored;
    for (const auto& row : floats) {
        // Four planes of the big-endian bytes, most significant first, then the byte differences.
        QByteArray planes(12, '\0');
        for (int x = 0; x < 3; ++x) {
            const uint32_t bits = std::bit_cast<uint32_t>(row[x]);
            // For x = 0 in the first row, -1.5f has the bits BFC00000: BF goes to index 0, C0 to
            // index 3, and zeros to 6 and 9.
            for (int plane = 0; plane < 4; ++plane) planes[plane * 3 + x] = char(bits >> (24 - 8 * plane));
        }
        // Running from the end keeps the left neighbour unchanged until it has been used. The
        // differences run on across the borders of the planes, and only the first byte of the row
        // is stored whole.
        for (int i = 11; i > 0; --i) planes[i] = char(uint8_t(planes[i]) - uint8_t(planes[i - 1]));
        stored += planes;
    }
    const auto channel = QVLayerAndMaskSectionParser::decodeChannelImageData(zlibCompressed(stored),
                                                                             QVLayerAndMaskSectionParser::ZipWithPrediction, 3, 2, 32);
    ASSERT_FALSE(channel.damaged);
    ASSERT_EQ(channel.data.size(), 24);
    for (int i = 0; i < 6; ++i) {
        float value;
        std::memcpy(&value, channel.data.constData() + 4 * i, 4);
        // The bits are compared because 0.0f and -0.0f are equal as floats, which would hide a
        // lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(floats[i / 3][i % 3])) << i;
    }
}

TEST(ChannelImageData, RawAndDepthEightAndEmptyRectangles)
{
    const QByteArray bytes = hexBytes("010203040506");
    // At 8 bits the inflated bytes are expected back as they are. Summing them would have turned
    // the first row 01 02 03 into 01 03 06.
    const auto eight = QVLayerAndMaskSectionParser::decodeChannelImageData(zlibCompressed(bytes), QVLayerAndMaskSectionParser::ZipWithPrediction,
                                                                           3, 2, 8);
    EXPECT_EQ(eight.data, bytes);
    const auto raw = QVLayerAndMaskSectionParser::decodeChannelImageData(bytes, QVLayerAndMaskSectionParser::Raw, 3, 1, 16);
    EXPECT_EQ(raw.data, hexBytes("020104030605"));
    EXPECT_FALSE(raw.damaged);
    // Four 16-bit samples need 8 bytes and there are 6. Raw data is not completed with zeros as
    // PackBits rows are.
    const auto shortRaw = QVLayerAndMaskSectionParser::decodeChannelImageData(bytes, QVLayerAndMaskSectionParser::Raw, 4, 1, 16);
    EXPECT_TRUE(shortRaw.damaged);
    EXPECT_TRUE(shortRaw.data.isEmpty());
    // These bytes are not a zlib stream, yet a width of 0 leaves nothing to decode and so nothing
    // to call damaged.
    const auto empty = QVLayerAndMaskSectionParser::decodeChannelImageData(bytes, QVLayerAndMaskSectionParser::Zip, 0, 5, 8);
    EXPECT_TRUE(empty.data.isEmpty());
    EXPECT_FALSE(empty.damaged);
    // An unknown compression gives no data but leaves the flag clear, so a caller that needs
    // pixels has to check for empty data as well.
    const auto unknown = QVLayerAndMaskSectionParser::decodeChannelImageData(bytes, 7, 3, 2, 8);
    EXPECT_TRUE(unknown.data.isEmpty());
    EXPECT_FALSE(unknown.damaged);

    // Read from the stream: the stored length is consumed; one beyond the stream fails it.
    auto stream = streamOver(bytes + "tail");
    // Six of the ten bytes are the channel, so the four of "tail" must remain for whatever is read
    // next.
    const auto read = QVLayerAndMaskSectionParser::readChannelImageData(*stream, QVLayerAndMaskSectionParser::Raw, 6, 6, 1, 8);
    EXPECT_EQ(read.data, bytes);
    EXPECT_EQ(stream->remaining(), 4u);
    // The stated length 2^30 agrees with the rectangle of 2^15 × 2^15, so the missing bytes alone
    // cause the failure. Both the channel and the stream report it.
    const auto beyond = QVLayerAndMaskSectionParser::readChannelImageData(*stream, QVLayerAndMaskSectionParser::Raw, 1u << 30, 1u << 15, 1u << 15, 8);
    EXPECT_TRUE(beyond.damaged);
    EXPECT_TRUE(stream->failed());
}

// Hostile stored data of every kind: decoding stays inside its buffers (the sanitizers watch) and
// answers exactly the rectangle or nothing.
TEST(ChannelImageData, RandomStoredDataNeverOverrunsOrMissizes)
{
    QRandomGenerator random(11);
    for (int trial = 0; trial < 3000; ++trial) {
        QByteArray stored(qsizetype(random.bounded(64)), Qt::Uninitialized);
        for (char& b : stored) b = char(random.bounded(256));
        // Every third trial packs its bytes into a real zlib stream, often cut short, because
        // purely random bytes would seldom get past the header.
        if (trial % 3 == 0) stored = zlibCompressed(stored).left(qsizetype(random.bounded(80)));
        const auto compression = uint16_t(random.bounded(5));
        // Both ranges start at 0, so empty rectangles are among the trials.
        const auto width = uint32_t(random.bounded(9)), height = uint32_t(random.bounded(5));
        // Shifting 8 by 0, 1 or 2 gives the depths 8, 16 and 32.
        const int depth = 8 << random.bounded(3);
        const auto channel = QVLayerAndMaskSectionParser::decodeChannelImageData(stored, compression, width, height, depth);
        // Empty data is a valid answer for any input here; data of any other size than the
        // rectangle's is not.
        if (!channel.data.isEmpty()) {
            EXPECT_EQ(uint64_t(channel.data.size()), uint64_t(width) * height * uint64_t(depth / 8));
        }
    }
}

}  // namespace
