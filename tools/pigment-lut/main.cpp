// Writes the forward pigment table that the engine carries as resources/pigment/forward.png:
//
//   cmake --build build/release --target pigment-lut
//   build/release/tools/pigment-lut/pigment-lut resources/pigment/forward.png
//
// The fit is deterministic, so running it again gives the same pixels (and, with the same zlib,
// the same bytes).

#include "PigmentLUTFitter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QImage table = PigmentLUTFitter().forwardTable();
    if (!table.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
