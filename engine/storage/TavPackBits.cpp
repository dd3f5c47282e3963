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

// The bytes of a row as bit sets, so that packets are measured with a count of trailing zeros
// instead of a branch per byte: bit i of `equal` tells whether bytes i and i + 1 are equal, bit i
// of `triple` whether bytes i, i + 1 and i + 2 are. Bits past the row are clear.
class RowBits {
public:
    // bytes must have 8 readable bytes past count.
    void build(const uint8_t* bytes, size_t count)
    {
        const size_t words = count / kWordBits + 4;
        m_equal.assign(words, 0);
        m_triple.assign(words, 0);
        for (size_t i = 0; i + 1 < count; i += 8)
            m_equal[i / kWordBits] |= equalBytes(load64(bytes + i), load64(bytes + i + 1)) << (i % kWordBits);
        if (count >= 1) {
            // Only pairs inside the row: bit count − 1 and above are cleared.
            const size_t last = count - 1;
            m_equal[last / kWordBits] &= (uint64_t(1) << (last % kWordBits)) - 1;
            for (size_t w = last / kWordBits + 1; w < words; ++w) m_equal[w] = 0;
        }
        for (size_t w = 0; w + 1 < words; ++w)
            m_triple[w] = m_equal[w] & ((m_equal[w] >> 1) | (m_equal[w + 1] << 63));
    }

    // The number of set bits of `equal` in a row from bit p, at most limit (≤ 128).
    size_t equalRunFrom(size_t p, size_t limit) const
    {
        size_t n = size_t(std::countr_one(windowAt(m_equal, p)));
        while (n % kWordBits == 0 && n != 0 && n < limit) {  // rare: runs of 64 and longer
            const size_t more = size_t(std::countr_one(windowAt(m_equal, p + n)));
            n += more;
            if (more < kWordBits) break;
        }
        return std::min(limit, n);
    }
    // The first set bit of `triple` in [from, end) (end − from ≤ 128), else end.
    size_t firstTripleIn(size_t from, size_t end) const
    {
        for (size_t i = from; i < end; i += kWordBits) {
            const uint64_t window = windowAt(m_triple, i);
            if (window) return std::min(end, i + size_t(std::countr_zero(window)));
        }
        return end;
    }

private:
    // The 64 bits from bit i on; the sets keep two clear words past the row for it.
    static uint64_t windowAt(const std::vector<uint64_t>& bits, size_t i)
    {
        const size_t w = i / kWordBits, s = i % kWordBits;
        // Shifting by 64 is undefined: the next word's share is moved in two steps.
        return (bits[w] >> s) | ((bits[w + 1] << 1) << (kWordBits - 1 - s));
    }

    std::vector<uint64_t> m_equal;
    std::vector<uint64_t> m_triple;
};

// A replicate packet covers a run of e equal bytes that follow the first one (never just one),
// leaving the run's last byte to open the next packet; every other stretch becomes literal
// packets that stop before three equal bytes. Without `out` only the length is summed, and the
// choice between the two packets takes no branch.
size_t encodeRow(const uint8_t* bytes, size_t count, const RowBits& bits, uint8_t* out)
{
    size_t length = 0;
    size_t p = 0;
    while (p < count) {
        const size_t r = count - p;
        const size_t e = r >= 2 ? bits.equalRunFrom(p, std::min(r - 1, kMaxPacket)) : 0;
        const bool replicate = e >= 2;
        // A literal stretch ends before three equal bytes, and one byte short of the row's end.
        const size_t literalEnd = std::min(r - 1, kMaxPacket);
        const size_t literal = r > 1 ? bits.firstTripleIn(p + std::min<size_t>(e, 1), p + literalEnd) - p : 1;
        if (out) {
            if (replicate) {
                out[length] = uint8_t(int8_t(1 - int(e)));
                out[length + 1] = bytes[p];
            } else {
                out[length] = uint8_t(literal - 1);
                std::memcpy(out + length + 1, bytes + p, literal);
            }
        }
        length += replicate ? 2 : 1 + literal;
        p += replicate ? e : literal;
    }
    return length;
}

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
    return encodeRow(row.data(), count, bits, out);
}
