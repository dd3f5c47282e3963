#include "engine/storage/TavPackBits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxPacket = 128;
constexpr size_t kWordBits = 64;

static_assert(std::endian::native == std::endian::little, "the first byte in memory is the lowest of a word");

uint64_t load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One bit per byte of two words, bit k set where their bytes k are equal.
uint64_t equalBytes(uint64_t a, uint64_t b)
{
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t d = a ^ b;
    const uint64_t zeroHigh = ~(((d & kLow7) + kLow7) | d | kLow7);  // the high bit of each zero byte
    return ((zeroHigh >> 7) * 0x0102040810204080ull) >> 56;           // gathered into one byte
}

// The bytes of a row as bit sets: bit i of `equal` tells whether bytes i and i + 1 are equal,
// and bit i of `longStarts` whether a run of three or more equal bytes starts at byte i. Bits
// past the row are clear.
class RowBits {
public:
    // bytes must have 8 readable bytes past count.
    void build(const uint8_t* bytes, size_t count)
    {
        const size_t words = count / kWordBits + 4;
        m_equal.assign(words, 0);
        m_longStarts.assign(words, 0);
        for (size_t i = 0; i + 1 < count; i += 8)
            m_equal[i / kWordBits] |= equalBytes(load64(bytes + i), load64(bytes + i + 1)) << (i % kWordBits);
        if (count >= 1) {
            // Only pairs inside the row: bit count − 1 and above are cleared.
            const size_t last = count - 1;
            m_equal[last / kWordBits] &= (uint64_t(1) << (last % kWordBits)) - 1;
            for (size_t w = last / kWordBits + 1; w < words; ++w) m_equal[w] = 0;
        }
        uint64_t carry = 0;  // bit 63 of the previous word: bytes 63 and 64 of it equal
        for (size_t w = 0; w + 1 < words; ++w) {
            const uint64_t triple = m_equal[w] & ((m_equal[w] >> 1) | (m_equal[w + 1] << 63));
            m_longStarts[w] = triple & ~((m_equal[w] << 1) | carry);
            carry = m_equal[w] >> 63;
        }
    }

    size_t words() const { return m_longStarts.size(); }
    uint64_t longStartsWord(size_t w) const { return m_longStarts[w]; }
    // The length of the run of equal bytes that starts at byte p.
    size_t runLengthAt(size_t p) const
    {
        size_t n = 0;
        for (;;) {
            const size_t ones = size_t(std::countr_one(windowAt(m_equal, p + n)));
            n += ones;
            if (ones < kWordBits) return n + 1;
        }
    }

private:
    // The 64 bits from bit i on; the sets keep clear words past the row for it.
    static uint64_t windowAt(const std::vector<uint64_t>& bits, size_t i)
    {
        const size_t w = i / kWordBits, s = i % kWordBits;
        // Shifting by 64 is undefined: the next word's share is moved in two steps.
        return (bits[w] >> s) | ((bits[w + 1] << 1) << (kWordBits - 1 - s));
    }

    std::vector<uint64_t> m_equal;
    std::vector<uint64_t> m_longStarts;
};

// The packets of a row. A replicate packet covers a run of e equal bytes that follow the first
// one (never just one), leaving the run's last byte to open the next packet; every other stretch
// becomes literal packets that stop before three equal bytes. So every run of three or more
// bytes starts a packet, and the row is walked from one such run to the next: the run's
// replicate packets, then the literal stretch up to the next such run, or up to the row's end,
// where a literal stops one byte short and the last byte takes a packet of its own.
class RowPackets {
public:
    RowPackets(const uint8_t* bytes, size_t count, uint8_t* out) : m_bytes(bytes), m_count(count), m_out(out) {}

    size_t encode(const RowBits& bits)
    {
        size_t stretch = 0;  // where the literal stretch before the next run begins
        for (size_t w = 0; w < bits.words(); ++w)
            for (uint64_t starts = bits.longStartsWord(w); starts; starts &= starts - 1) {
                const size_t start = w * kWordBits + size_t(std::countr_zero(starts));
                literals(stretch, start);
                const size_t run = bits.runLengthAt(start);
                size_t left = run;
                while (left >= 3) {
                    const size_t e = std::min(left - 1, kMaxPacket);
                    replicate(start + run - left, e);
                    left -= e;
                }
                stretch = start + run - left;
            }
        if (stretch < m_count) {
            literals(stretch, m_count - 1);
            literals(m_count - 1, m_count);
        }
        return m_length;
    }

private:
    // Literal packets of at most 128 bytes over [from, end).
    void literals(size_t from, size_t end)
    {
        for (size_t p = from; p < end; p += kMaxPacket) {
            const size_t n = std::min(kMaxPacket, end - p);
            if (m_out) {
                m_out[m_length] = uint8_t(n - 1);
                std::memcpy(m_out + m_length + 1, m_bytes + p, n);
            }
            m_length += 1 + n;
        }
    }
    void replicate(size_t p, size_t e)
    {
        if (m_out) {
            m_out[m_length] = uint8_t(int8_t(1 - int(e)));
            m_out[m_length + 1] = m_bytes[p];
        }
        m_length += 2;
    }

    const uint8_t* m_bytes;
    size_t m_count;
    uint8_t* m_out;
    size_t m_length = 0;
};

}  // namespace

size_t TavPackBits::encode(const uint8_t* src, size_t count, size_t stride, uint8_t* out)
{
    // The samples are gathered into a row of their own with room for whole-word reads past its
    // end; the row and its bit sets keep their memory in the thread for the next call.
    thread_local std::vector<uint8_t> row;
    thread_local RowBits bits;
    if (row.size() < count + 8) row.resize(count + 8);
    uint8_t* gathered = row.data();  // a local pointer: byte stores may not alias the vector's own
    for (size_t i = 0; i < count; ++i) gathered[i] = src[i * stride];
    bits.build(row.data(), count);
    return RowPackets(gathered, count, out).encode(bits);
}
