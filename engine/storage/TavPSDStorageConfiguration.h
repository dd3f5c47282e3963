#pragma once
// The description of a block of raw interleaved channel bytes to be turned into a storage.

#include "platform/TavGeometry.h"

#include <QByteArray>

#include <cstdint>

struct TavPSDStorageConfiguration {
    int64_t srcFormat = 0;
    // Width and height; replaced by the reduced size when a reduction applies.
    TavSize size;
    int32_t bytesPerRow = 0;
    // Interleaved samples per pixel, or -1 for as many as the format has.
    int32_t channels = 0;
    bool move = false;
    bool force32RGBA = false;
    // Mono 8-bit result: colours reduced to their luminance over white.
    bool brushPattern = false;
    // A side reaching this size is reduced so that the longer side equals it.
    int32_t maxSize = 0;
    // ICC profile of CMYK bytes; empty for none.
    QByteArray colorProfileData;
};
