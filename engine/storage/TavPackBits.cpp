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
    // bytes must have kRowPadding readable bytes past count: whole words of pairs are compared,
    // and the pairs past the row cleared afterwards.
    static constexpr size_t kRowPadding = kWordBits + 8;

    void build(const uint8_t* bytes, size_t count)
    {
        const size_t words = count / kWordBits + 4;
        m_equal.resize(words);
        m_longStarts.resize(words);
        const size_t filled = (count + kWordBits - 1) / kWordBits;
        for (size_t w = 0; w < filled; ++w) {
            const uint8_t* word = bytes + w * kWordBits;
            uint64_t equal = 0;
            for (size_t k = 0; k < kWordBits; k += 8) equal |= equalBytes(load64(word + k), load64(word + k + 1)) << k;
            m_equal[w] = equal;
        }
        std::fill(m_equal.begin() + std::ptrdiff_t(filled), m_equal.end(), 0);
        if (count >= 1) {
            // Only pairs inside the row: bit count − 1 and above are cleared.
            const size_t last = count - 1;
            m_equal[last / kWordBits] &= (uint64_t(1) << (last % kWordBits)) - 1;
        }
        uint64_t carry = 0;  // bit 63 of the previous word: bytes 63 and 64 of it equal
        for (size_t w = 0; w + 1 < words; ++w) {
            const uint64_t triple = m_equal[w] & ((m_equal[w] >> 1) | (m_equal[w + 1] << 63));
            m_longStarts[w] = triple & ~((m_equal[w] << 1) | carry);
            carry = m_equal[w] >> 63;
        }
        m_longStarts[words - 1] = 0;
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
// where a literal stops one byte short and the last byte takes a packet of its own. Lengths are
// counted per stretch and per run, so a row's length costs a few operations per run; bytes are
// written only by the writing kind, so the counting kind stores nothing that could alias the
// bit sets it reads.
template <bool writes>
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
                stretch = start + replicates(start, bits.runLengthAt(start));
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
        if constexpr (writes) writeLiterals(from, end);
        const size_t n = end - from;
        m_length += n + (n + kMaxPacket - 1) / kMaxPacket;
    }
    // The replicate packets of a run of `run` ≥ 3 equal bytes from `start`: packets of 128
    // repeats while three or more bytes are left, the last taking all but one, or all but two
    // where the 128s leave exactly 130. Answers how many of the run's bytes they cover.
    size_t replicates(size_t start, size_t run)
    {
        if constexpr (writes) writeReplicates(start, run);
        const size_t repeats = run - 2;
        m_length += 2 * ((repeats + kMaxPacket - 1) / kMaxPacket);
        return repeats % kMaxPacket == 0 ? run - 2 : run - 1;
    }

    void writeLiterals(size_t from, size_t end) const
    {
        uint8_t* at = m_out + m_length;
        for (size_t p = from; p < end; p += kMaxPacket) {
            const size_t n = std::min(kMaxPacket, end - p);
            at[0] = uint8_t(n - 1);
            std::memcpy(at + 1, m_bytes + p, n);
            at += 1 + n;
        }
    }
    void writeReplicates(size_t start, size_t run) const
    {
        uint8_t* at = m_out + m_length;
        for (size_t left = run; left >= 3; at += 2) {
            const size_t e = std::min(left - 1, kMaxPacket);
            at[0] = uint8_t(int8_t(1 - int(e)));
            at[1] = m_bytes[start];
            left -= e;
        }
    }

    const uint8_t* m_bytes;
    size_t m_count;
    uint8_t* m_out;
    size_t m_length = 0;
};

// Samples `stride` bytes apart gathered into a row of their own. Four-byte pixels, the common
// case, go in whole blocks of one 32-bit load per sample, which vector lanes take apart; the
// loads stop a sample short of the row's end, so none reaches past the last sample's pixel.
constexpr size_t kGatherBlock = 64;

void gatherBlockOfFourByteSamples(const uint8_t* __restrict src, uint8_t* __restrict out)
{
    for (size_t i = 0; i < kGatherBlock; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, src + 4 * i, sizeof pixel);
        out[i] = uint8_t(pixel);  // the lowest byte is the first in memory
    }
}

void gatherSamples(const uint8_t* src, size_t count, size_t stride, uint8_t* __restrict out)
{
    if (stride == 1) {
        std::memcpy(out, src, count);
        return;
    }
    size_t i = 0;
    if (stride == 4)
        for (; i + kGatherBlock < count; i += kGatherBlock) gatherBlockOfFourByteSamples(src + 4 * i, out + i);
    for (; i < count; ++i) out[i] = src[i * stride];
}

}  // namespace

size_t TavPackBits::encode(const uint8_t* src, size_t count, size_t stride, uint8_t* out)
{
    if (count == 0) return 0;
    // The samples are gathered into a row of their own with room for whole-word reads past its
    // end; the row and its bit sets keep their memory in the thread for the next call.
    thread_local std::vector<uint8_t> row;
    thread_local RowBits bits;
    if (row.size() < count + RowBits::kRowPadding) row.resize(count + RowBits::kRowPadding);
    uint8_t* gathered = row.data();
    gatherSamples(src, count, stride, gathered);
    bits.build(gathered, count);
    if (out) return RowPackets<true>(gathered, count, out).encode(bits);
    return RowPackets<false>(gathered, count, nullptr).encode(bits);
}
