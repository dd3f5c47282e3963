#pragma once
// Whole pixel counts of a size that outside data gives in doubles. Every reader of channel data
// converts through here: converting a double that is not finite, or beyond what an int64_t holds,
// is undefined, so such sizes are refused with an error before any integer arithmetic.

#include "platform/TavError.h"
#include "platform/TavGeometry.h"

#include <cstdint>
#include <optional>

struct TavPixelExtent {
    int64_t width = 0;
    int64_t height = 0;

    struct Result;
    struct Offset {
        int64_t x = 0;
        int64_t y = 0;
    };
    // Each side truncated toward zero. Refused with kUnreadable when a side is not a number or
    // negative, and with kTooLarge when the pixels exceed the storage manager's image limits.
    static Result fromSize(TavSize size);
    // Where a source's top-left pixel lands, truncated toward zero; nothing when a coordinate is
    // not finite or lies further from the origin than an image can reach.
    static std::optional<Offset> offsetOfPoint(TavPoint point);
};

struct TavPixelExtent::Result {
    TavPixelExtent extent;
    std::optional<TavError> error;
};
