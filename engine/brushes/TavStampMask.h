#pragma once
// The pixel rules shared by the round and square tips: the radii of an elliptic edge in one
// direction, the soft fall-off with its linear anti-aliasing across the last pixel, and the loop
// that writes a coverage function into a new one-component storage, rows spread over the cores.
// The rows are independent, so the parallel result is bit-identical to a serial one.

#include "engine/storage/TavGauss.h"
#include "engine/storage/TavParallelRows.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <memory>

class TavStampMask {
public:
    // Outer radius, inner radius (start of the fall-off) and edge start (start of the last-pixel
    // anti-aliasing) of an edge in one direction.
    struct Edge {
        float outer;
        float inner;
        float start;
    };

    // The edge of a circle of radius r: (r + 1, h (r + 1), r).
    static Edge circularEdge(float r, float hardness) { return {r + 1, hardness * (r + 1), r}; }

    // The edge of the ellipse with semi-axes a (horizontal) and b (vertical), in the direction
    // whose sine is measured horizontally: the ellipse's radius there as edge start (the larger
    // semi-axis when one is 0) and the radius of the ellipse one pixel larger as outer radius.
    static Edge ellipticEdge(float a, float b, float sinTheta, float cosTheta, float hardness)
    {
        const float s2 = sinTheta * sinTheta, c2 = cosTheta * cosTheta;
        const float start = (a == 0 || b == 0) ? std::fmax(a, b) : a * b / std::sqrt(b * b * s2 + a * a * c2);
        const float outer = (1 + a) * (1 + b) / std::sqrt((1 + b) * (1 + b) * s2 + (1 + a) * (1 + a) * c2);
        return {outer, hardness * outer, start};
    }

    // The direction of (dx, dy) as a single-precision angle measured from the vertical, so that
    // the centre (0, 0) has angle 0.
    static void directionOf(float dx, float dy, float& sinTheta, float& cosTheta)
    {
        const float theta = std::atan2(dx, dy);
        sinTheta = std::sin(theta);
        cosTheta = std::cos(theta);
    }

    // Coverage at distance d from the core: 1 inside the inner radius, the fall-off between inner
    // and outer radius, 0 beyond; then a linear fade across the last pixel before the outer radius.
    static float coverage(float d, const Edge& edge, const TavGauss& falloff)
    {
        float v;
        if (d > edge.outer) v = 0;
        else if (d < edge.inner) v = 1;
        else v = edge.outer == edge.inner ? 0 : falloff.valueFor((d - edge.inner) / (edge.outer - edge.inner));
        if (edge.start < d && d <= edge.outer) {
            const float t = (d - edge.start) / (edge.outer - edge.start);
            v *= 1 - (t - std::floor(t));
        }
        return v;
    }

    static uint8_t to8Bit(float v) { return uint8_t(v * 255.0f + 0.49999f); }
    static uint16_t to16Bit(float v) { return uint16_t(v * 65535.0f + 0.49999f); }

    // A new clear storage of the size in format 1 (8-bit) or 3 (16-bit) holding coverage(x, y)
    // for every pixel, marked as holding content; left clear when its pixels could not be had.
    template <class Coverage>
    static std::shared_ptr<TavStorage2> render(int width, int height, int64_t format, const QString& name, const Coverage& coverage)
    {
        auto storage = TavStorage2::createWithSizeColorFormat(TavSize(width, height), TavColor::clear(), format);
        storage->setName(name);
        {
            const TavStorageLock lock(*storage, TavStorageLock::Kind::Write);
            if (!lock.hasPixels()) return storage;
            uint8_t* const data = storage->data8();
            const size_t stride = size_t(storage->bytesPerRow());
            const bool wide = storage->bytesPerPixel() == 2;
            TavParallelRows::apply(size_t(height), [&](size_t y) {
                uint8_t* row = data + y * stride;
                if (wide) {
                    auto* pixels = reinterpret_cast<uint16_t*>(row);
                    for (int x = 0; x < width; ++x) pixels[x] = to16Bit(coverage(x, int(y)));
                } else {
                    for (int x = 0; x < width; ++x) row[x] = to8Bit(coverage(x, int(y)));
                }
            });
        }
        storage->markNotPlain();
        return storage;
    }
};
