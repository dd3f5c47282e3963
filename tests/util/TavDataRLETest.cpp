/*
 * Checks the run-length coding with fixed byte sequences and with round trips over generated and
 * extreme input.
 */
#include "util/TavDataRLE.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

TEST(TavDataRLE, ItemsAndRoundTrips)
{
    // A header is 0xC0 plus the run length less one: 0xC1 means two bytes, 0xFF means 64. So 65
    // equal bytes become a full run and a single literal.
    EXPECT_EQ(zip::compressRLE(QByteArray("AA")), bytes({0xC1, 0x41}));
    // A byte from 0xC0 up would read as a header, so even a single one needs a header of its own.
    EXPECT_EQ(zip::compressRLE(bytes({0x41, 0xC8})), bytes({0x41, 0xC0, 0xC8}));
    EXPECT_EQ(zip::compressRLE(QByteArray(65, 'x')), bytes({0xFF, 'x', 'x'}));
    EXPECT_EQ(zip::decompressRLE(bytes({0x41, 0xC5})), QByteArray("A"));  // a header at the end: nothing
    EXPECT_TRUE(zip::compressRLE(QByteArray()).isEmpty());
    EXPECT_TRUE(zip::decompressRLE(QByteArray()).isEmpty());

    // The fixed seed repeats the same input on every run. Runs reach 149 bytes, so many have to be
    // split at 64.
    QRandomGenerator generator(3);
    QByteArray mixed;
    for (int k = 0; k < 2000; ++k) mixed.append(qsizetype(generator.bounded(1, 150)), char(generator.bounded(256)));
    for (const QByteArray& input : {mixed, QByteArray(1000, char(0xFF)), bytes({0xC0}), QByteArray("plain text")})
        EXPECT_EQ(zip::decompressRLE(zip::compressRLE(input)), input);
}

}  // namespace
