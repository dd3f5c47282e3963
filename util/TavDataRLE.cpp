/*
 * Packs and unpacks bytes with a run-length code in one pass each, without shared state;
 * decompressRLE gives back what compressRLE was given.
 */
#include "util/TavDataRLE.h"

#include <cstdint>

namespace zip {

namespace {
constexpr int kRunBase = 191;
constexpr int kLongestRun = 64;
}  // namespace

QByteArray compressRLE(const QByteArray& data)
{
    QByteArray out;
    out.reserve(2 * data.size());
    for (qsizetype p = 0; p < data.size();) {
        const char c = data[p];
        qsizetype n = 1;
        while (n < kLongestRun && p + n < data.size() && data[p + n] == c) ++n;
        // A lone 200 becomes 192, 200, since written bare it would read back as a header; three 5s
        // become 194, 5.
        if (n > 1 || uint8_t(c) > kRunBase) out.append(char(kRunBase + n));
        out.append(c);
        p += n;
    }
    return out;
}

QByteArray decompressRLE(const QByteArray& data)
{
    QByteArray out;
    for (qsizetype p = 0; p < data.size(); ++p) {
        const int b = uint8_t(data[p]);
        if (b <= kRunBase) {
            out.append(char(b));
        } else if (p + 1 < data.size()) {
            out.append(qsizetype(b - kRunBase), data[++p]);
        }
    }
    return out;
}

}  // namespace zip
