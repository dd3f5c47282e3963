#pragma once
// Reading the little-endian fields of a bitmap file, and the header every layer bitmap shares.

#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>

namespace bitmapbytes {

inline uint32_t le32(const QByteArray& bytes, int at) { return qFromLittleEndian<uint32_t>(bytes.constData() + at); }
inline uint16_t le16(const QByteArray& bytes, int at) { return qFromLittleEndian<uint16_t>(bytes.constData() + at); }

// A 32-bit bit-field bitmap: a 56-byte info header, 72 dpi, the channel masks R, G, B, A, and the
// pixels from byte 70 on, rows bottom-up.
inline void expectBitFieldHeader(const QByteArray& bitmap, uint32_t width, uint32_t height)
{
    ASSERT_GE(bitmap.size(), 70);
    EXPECT_TRUE(bitmap.startsWith("BM"));
    EXPECT_EQ(le32(bitmap, 2), uint32_t(bitmap.size()));
    EXPECT_EQ(le32(bitmap, 10), 70u);
    EXPECT_EQ(le32(bitmap, 14), 56u);
    EXPECT_EQ(le32(bitmap, 18), width);
    EXPECT_EQ(le32(bitmap, 22), height);
    EXPECT_EQ(le16(bitmap, 28), 32u);
    EXPECT_EQ(le32(bitmap, 30), 3u);
    EXPECT_EQ(le32(bitmap, 38), 2835u);
    EXPECT_EQ(le32(bitmap, 42), 2835u);
    EXPECT_EQ(le32(bitmap, 54), 0x000000FFu);
    EXPECT_EQ(le32(bitmap, 58), 0x0000FF00u);
    EXPECT_EQ(le32(bitmap, 62), 0x00FF0000u);
    EXPECT_EQ(le32(bitmap, 66), 0xFF000000u);
}

}  // namespace bitmapbytes
