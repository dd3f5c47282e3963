#include "InterchangeFixtures.h"

#include "engine/storage/TavPackBits.h"
#include "engine/storage/TavStorageChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace interchange;

namespace {

// Decodes PackBits as any reader of the format does.
std::vector<uint8_t> unpack(const std::vector<uint8_t>& packed)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < packed.size();) {
        const int8_t header = int8_t(packed[i++]);
        if (header >= 0) {
            out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i) + header + 1);
            i += size_t(header) + 1;
        } else {
            out.insert(out.end(), size_t(1 - header), packed[i++]);
        }
    }
    return out;
}

// The packet rule byte by byte, as the reference for the encoder's word-wise scans.
std::vector<uint8_t> packByteByByte(const std::vector<uint8_t>& src)
{
    std::vector<uint8_t> out;
    size_t p = 0;
    while (p < src.size()) {
        const size_t r = src.size() - p;
        size_t e = 0;
        if (r >= 2) {
            while (e < std::min<size_t>(r - 1, 128) && src[p + 1 + e] == src[p]) ++e;
            if (e >= 2) {
                out.push_back(uint8_t(int8_t(1 - int(e))));
                out.push_back(src[p]);
                p += e;
                continue;
            }
        }
        size_t literal = 1;
        if (r > 1) {
            size_t i = e;
            while (i + 1 < r && !(i + 2 < r && src[p + i] == src[p + i + 1] && src[p + i + 1] == src[p + i + 2]) && ++i < 128) {
            }
            literal = i;
        }
        out.push_back(uint8_t(literal - 1));
        out.insert(out.end(), src.begin() + long(p), src.begin() + long(p + literal));
        p += literal;
    }
    return out;
}

}  // namespace

// Rows of every length up to past two packets, from one to four values with runs of any length,
// read contiguously and as one channel of four: the word-wise scans must stop exactly where
// the byte-wise rule does, also in a row's last bytes. Longest rows first, so every row follows a
// longer one whose bytes still lie past its end.
TEST(PackBits, WordWiseScansMatchTheByteWiseRule)
{
    std::mt19937 random(11);
    for (size_t count = 301; count-- > 0;) {
        for (const int values : {1, 2, 4}) {
            std::vector<uint8_t> row(count), pixels(4 * count);
            uint8_t value = 0;
            for (size_t i = 0; i < count; ++i) {
                if (random() % 6 == 0) value = uint8_t(random() % values);
                row[i] = pixels[4 * i + 2] = value;
            }
            const std::vector<uint8_t> expected = packByteByByte(row);
            std::vector<uint8_t> out(2 * count + 1), strided(2 * count + 1);
            out.resize(TavPackBits::encode(row.data(), count, 1, out.data()));
            strided.resize(TavPackBits::encode(pixels.data() + 2, count, 4, strided.data()));
            ASSERT_EQ(out, expected) << count << " " << values;
            ASSERT_EQ(strided, expected) << count << " " << values;
            ASSERT_EQ(TavPackBits::encode(row.data(), count, 1, nullptr), expected.size());
            ASSERT_EQ(TavPackBits::encode(pixels.data() + 2, count, 4, nullptr), expected.size());
        }
    }
}

TEST(PackBits, LengthsFollowThePacketRuleAndDecodeBack)
{
    std::string different(130, '\0');
    for (size_t i = 0; i < different.size(); ++i) different[i] = char(i);
    const struct {
        std::string row;
        size_t length;
    } cases[] = {{"ab", 4},    {"aaa", 4},     {"aaab", 6}, {"aaaab", 6},
                 {"abc", 5},   {"abbbc", 8},   {"a", 2},    {std::string(200, 'a'), 6},
                 {different, 133}};
    for (const auto& c : cases) {
        const auto* src = reinterpret_cast<const uint8_t*>(c.row.data());
        EXPECT_EQ(TavPackBits::encode(src, c.row.size(), 1, nullptr), c.length) << c.row.size();
        std::vector<uint8_t> out(2 * c.row.size());
        out.resize(TavPackBits::encode(src, c.row.size(), 1, out.data()));
        EXPECT_EQ(out.size(), c.length);
        EXPECT_EQ(unpack(out), std::vector<uint8_t>(src, src + c.row.size()));
    }
}

TEST(StorageChannels, PlanesAndRowLengthTableInChannelOrder)
{
    auto two = storageWithPixels(2, 1, 5, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(TavStorageChannels::separatedChannelsData(*two), QByteArray("\x01\x05\x02\x06\x03\x07\x04\x08", 8));
    EXPECT_EQ(TavStorageChannels::dataForChannel(*two, 2), QByteArray("\x03\x07", 2));
    EXPECT_TRUE(TavStorageChannels::dataForChannel(*two, 4).isEmpty());
    EXPECT_FALSE(two->isLocked());   // it was read under its own lock and left as it was

    // 3 × 2: red rows "aaa" (4) and "abc" (5), green rows "aab" (5), blue and alpha constant (4).
    auto s = storageWithPixels(3, 2, 5, {9, 1, 7, 255, 9, 1, 7, 255, 9, 2, 7, 255,
                                         1, 1, 7, 255, 2, 1, 7, 255, 3, 3, 7, 255});
    uint8_t table[16] = {};
    const uint32_t sum = TavStorageChannels::calculateRowLengthsChannel(*s, table, -1);
    const uint16_t expected[8] = {4, 5, 5, 5, 4, 4, 4, 4};
    uint32_t expectedSum = 0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ((table[2 * i] << 8) | table[2 * i + 1], expected[i]) << i;
        EXPECT_EQ(TavStorageChannels::calculateRowLengthForRowChannel(*s, i % 2, i / 2), expected[i]) << i;
        expectedSum += expected[i];
    }
    EXPECT_EQ(sum, expectedSum);
    EXPECT_EQ(TavStorageChannels::calculateRowLengthsChannel(*s, nullptr, 1), 10u);

    auto empty = TavStorage2::createWithSizeColorFormat(TavSize(0, 10), std::nullopt, 5);
    EXPECT_TRUE(TavStorageChannels::separatedChannelsData(*empty).isEmpty());
    EXPECT_EQ(TavStorageChannels::calculateRowLengthsChannel(*empty, nullptr, -1), 0u);
    two->cleanup();
    s->cleanup();
    empty->cleanup();
}
