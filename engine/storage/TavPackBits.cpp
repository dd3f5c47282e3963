#include "engine/storage/TavPackBits.h"

#include <algorithm>

namespace {

constexpr size_t kMaxPacket = 128;

}  // namespace

// A replicate packet covers a run of e equal bytes that follow the first one (never just one),
// leaving the run's last byte to open the next packet; every other stretch becomes literal
// packets that stop before three equal bytes.
size_t TavPackBits::encode(const uint8_t* src, size_t count, size_t stride, uint8_t* out)
{
    const auto at = [&](size_t i) { return src[i * stride]; };
    size_t length = 0;
    size_t p = 0;
    size_t r = count;
    while (r > 0) {
        size_t e = 0;
        if (r >= 2) {
            const size_t limit = std::min(r - 1, kMaxPacket);
            const uint8_t value = at(p);
            while (e < limit && at(p + 1 + e) == value) ++e;
            if (e >= 2) {
                if (out) {
                    out[length] = uint8_t(int8_t(1 - int(e)));
                    out[length + 1] = value;
                }
                length += 2;
                p += e;
                r -= e;
                continue;
            }
        }
        size_t literal = 1;
        if (r > 1) {
            size_t i = e;
            for (;;) {
                if (i + 1 >= r) break;
                if (i + 2 < r && at(p + i) == at(p + i + 1) && at(p + i + 1) == at(p + i + 2)) break;
                if (++i == kMaxPacket) break;
            }
            literal = i;
        }
        if (out) {
            out[length] = uint8_t(literal - 1);
            for (size_t k = 0; k < literal; ++k) out[length + 1 + k] = at(p + k);
        }
        length += 1 + literal;
        p += literal;
        r -= literal;
    }
    return length;
}
