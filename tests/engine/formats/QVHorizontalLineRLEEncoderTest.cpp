/*
 * Checks that packing rows, computing packed lengths and decoding all agree on one PackBits rule.
 * Fixed cases pin the exact packets, then thousands of random rows go through the encoder, the
 * length calculation and the decoder one at a time. The same rows, padded to one width, are next
 * treated as a whole channel with a length table in front. Finally part of them is copied into one
 * channel of a pixel storage, whose computed lengths must equal that table. The generator has a
 * fixed seed, so a failing row turns up again on the next run.
 */
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageChannels.h"
#include "engine/formats/QVHorizontalLineRLEDecoder.h"
#include "engine/formats/QVHorizontalLineRLEEncoder.h"
#include "tests/engine/formats/FormatsTestSupport.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The line size is passed as 16 bits, so a row may hold at most 65535 bytes.
QByteArray packedRow(const QByteArray& row)
{
    WrittenBytes out;
    QVHorizontalLineRLEEncoder::compressRowStreamLineSize(reinterpret_cast<const uint8_t*>(row.constData()), out.stream(), uint16_t(row.size()));
    return out.bytes();
}

TEST(PackBitsEncoder, ThePacketsOfTheRule)
{
    struct Case { QByteArray row; const char* packets; };
    // The last byte of a row goes out as a literal packet of its own, and a repeat needs three
    // equal bytes, so a pair stays literal. For 200 zeros, 81 is -127 and repeats 128 times, BA is
    // -70 and repeats 71 times, which makes 199, and the last zero follows as 0000.
    const Case cases[] = {
        {hexBytes("41"), "0041"},
        {hexBytes("4142"), "00410042"},
        {hexBytes("4141"), "00410041"},
        {hexBytes("414141"), "FF410041"},
        {hexBytes("414243"), "014142" "0043"},
        {hexBytes("4141424242"), "014141" "FF42" "0042"},
        {QByteArray(200, '\0'), "8100" "BA00" "0000"},
        {QByteArray(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packedRow(c.row).toHex(), hexBytes(c.packets).toHex()) << c.row.toHex().constData();
        EXPECT_EQ(QVHorizontalLineRLEEncoder::calculateRowLengthForRowDataRowDataLength(reinterpret_cast<const uint8_t*>(c.row.constData()),
                                                                                        uint16_t(c.row.size())),
                  hexBytes(c.packets).size());
    }
    // A row of 65,535 unrepeated bytes packs longer than its 16-bit table entry can say.
    QByteArray literals(65535, Qt::Uninitialized);
    // Falling and rising values alternate: 255, 0, 254, 1 and so on. Two neighbours can be equal,
    // as bytes 255 and 256 are both 127, but three never are, so no repeat packet shortens the
    // row. At 128 literals per packet it needs at least 512 header bytes on top of 65535, more
    // than 16 bits hold.
    for (int i = 0; i < literals.size(); ++i) literals[i] = char(i % 2 ? i / 2 : 255 - i / 2);
    EXPECT_THROW(QVHorizontalLineRLEEncoder::calculateRowLengthForRowDataRowDataLength(reinterpret_cast<const uint8_t*>(literals.constData()),
                                                                                       uint16_t(literals.size())),
                 std::invalid_argument);
    // The table pointer is null, so the exception has to come before an entry is stored.
    EXPECT_THROW(QVHorizontalLineRLEEncoder::calculateRowLengthsForDataNumberOfRowsRowLength(nullptr, literals, 1, 65535),
                 std::invalid_argument);
}

// Rows of runs and literals whose lengths sit around the packet limit of 128.
QByteArray randomRow(QRandomGenerator& random, int width)
{
    QByteArray row;
    const int stretches[] = {1, 2, 3, 127, 128, 129, 130, 255, 256, 257};
    while (row.size() < width) {
        // One stretch in three takes a length from the list, the others 1 to 11, as the upper
        // bound of bounded() is excluded.
        const int length = random.bounded(3) == 0 ? stretches[random.bounded(int(std::size(stretches)))] : random.bounded(1, 12);
        // Runs draw from four values only, so neighbouring runs often share a value and join into
        // longer ones.
        if (random.bounded(2)) row.append(length, char(random.bounded(4)));
        else
            for (int i = 0; i < length; ++i) row.append(char(random.bounded(256)));
    }
    // The last stretch may overshoot the width; cutting it lets a row end in the middle of a run.
    return row.left(width);
}

// The largest packet of packed rows: literal counts and repeat counts both.
int largestPacket(const QByteArray& packed)
{
    int largest = 0;
    for (qsizetype at = 0; at < packed.size();) {
        // The header is a signed byte. From 0 up it announces header + 1 literals, so the step is
        // 1 + n bytes; below 0 it repeats one byte 1 - header times and the packet takes 2 bytes.
        // A header of 80 hex counts as 129 here and so breaks the limit of 128 that the test
        // asserts.
        const int header = int8_t(packed[at]);
        const int n = header >= 0 ? header + 1 : 1 - header;
        largest = std::max(largest, n);
        at += header >= 0 ? 1 + n : 2;
    }
    return largest;
}

TEST(PackBitsEncoder, TheEncoderTheTablesAndTheStoragesFollowOneRule)
{
    QRandomGenerator random(5);
    const int kRows = 10000;
    const int kWidth = 600;
    QByteArray planes;
    std::vector<uint16_t> lengths;
    for (int y = 0; y < kRows; ++y) {
        const int width = random.bounded(1, kWidth + 1);
        QByteArray row = randomRow(random, width);
        const QByteArray packed = packedRow(row);
        ASSERT_EQ(QVHorizontalLineRLEEncoder::calculateRowLengthForRowDataRowDataLength(reinterpret_cast<const uint8_t*>(row.constData()),
                                                                                        uint16_t(width)),
                  packed.size());
        ASSERT_LE(largestPacket(packed), 128);
        QVHorizontalLineRLEDecoder decoder;
        QByteArray stored(2, '\0');
        // The decoder expects each row's packed length as a big-endian 16-bit entry ahead of the
        // data, here a table of one row.
        qToBigEndian(uint16_t(packed.size()), stored.data());
        // The joined array is a temporary that lives until the end of this statement, which is
        // long enough for the call.
        const auto decoded = decoder.decodeStoredRows(reinterpret_cast<const uint8_t*>((stored + packed).constData()),
                                                      size_t(stored.size() + packed.size()), 1, size_t(width));
        ASSERT_EQ(decoded.data, row);
        ASSERT_FALSE(decoded.damaged);
        // Each row is filled up to 600 bytes because the channel below needs rows of equal width.
        // The fill byte is random, so the padding may extend the row's last run.
        planes += row.leftJustified(kWidth, char(random.bounded(256)), true);
    }

    // The table of many rows, and a storage's rows of the same bytes in one channel of its pixels.
    const int rows = int(planes.size() / kWidth);
    std::vector<uint8_t> table(2 * size_t(rows));
    const uint32_t sum = QVHorizontalLineRLEEncoder::calculateRowLengthsForDataNumberOfRowsRowLength(table.data(), planes, uint32_t(rows), kWidth);
    WrittenBytes written;
    QVHorizontalLineRLEEncoder::writeDataIntoStreamNumberOfRowsRowLength(planes, written.stream(), uint32_t(rows), kWidth);
    EXPECT_EQ(sum, uint32_t(written.bytes().size()));

    // Decoded as one channel, several megabytes shared out over the cores in bands of rows, the
    // rows come back whole; one row cut short far from the first band is still damage.
    QByteArray stored(reinterpret_cast<const char*>(table.data()), qsizetype(table.size()));
    stored += written.bytes();
    const auto decodeChannel = [&] {
        return QVHorizontalLineRLEDecoder().decodeStoredRows(reinterpret_cast<const uint8_t*>(stored.constData()), size_t(stored.size()),
                                                             uint32_t(rows), kWidth);
    };
    const auto channel = decodeChannel();
    EXPECT_FALSE(channel.damaged);
    // Compared as a plain condition, so a failure does not print the six million bytes of both
    // sides.
    EXPECT_TRUE(channel.data == planes);
    const size_t cutRow = size_t(rows) * 3 / 4;
    // Row 7500 of 10000 loses a byte and row 7501 gains it, so the table's sum and the start of
    // all later rows stay the same. The damage can thus be found only by looking at the rows
    // themselves. Both new values are worked out from the untouched table, and decodeChannel reads
    // the changed bytes because it captures stored by reference.
    qToBigEndian(uint16_t(qFromBigEndian<uint16_t>(table.data() + 2 * cutRow) - 1), stored.data() + 2 * cutRow);
    qToBigEndian(uint16_t(qFromBigEndian<uint16_t>(table.data() + 2 * cutRow + 2) + 1), stored.data() + 2 * cutRow + 2);
    EXPECT_TRUE(decodeChannel().damaged);

    const int storageRows = std::min(rows, 256);
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(kWidth, storageRows), std::nullopt, 5);
    ASSERT_TRUE(storage->lockInRAMToWrite());
    for (int y = 0; y < storageRows; ++y) {
        // Rows are found through the storage's own stride, which need not be 4 * kWidth.
        uint8_t* pixels = storage->data8() + size_t(y) * size_t(storage->bytesPerRow());
        for (int x = 0; x < kWidth; ++x) {
            pixels[4 * x + 0] = 0;
            // Only channel 1 gets the row's bytes. The other three are constant and would pack to
            // other lengths, so reading the wrong channel shows up in the table.
            pixels[4 * x + 1] = uint8_t(planes[qsizetype(y) * kWidth + x]);
            pixels[4 * x + 2] = 0;
            pixels[4 * x + 3] = 255;
        }
    }
    // The write lock is given back before the storage goes to the length functions.
    storage->unlock();
    std::vector<uint8_t> storageTable(2 * size_t(storageRows));
    TavStorageChannels::calculateRowLengthsChannel(*storage, storageTable.data(), 1);
    // The storage has at most 256 rows, so its table is compared with the beginning of the larger
    // one, byte for byte and hence in the same byte order.
    EXPECT_TRUE(std::equal(storageTable.begin(), storageTable.end(), table.begin()));
    EXPECT_EQ(TavStorageChannels::calculateRowLengthForRowChannel(*storage, storageRows - 1, 1),
              qFromBigEndian<uint16_t>(table.data() + 2 * size_t(storageRows - 1)));
    storage->cleanup();
}

}  // namespace
