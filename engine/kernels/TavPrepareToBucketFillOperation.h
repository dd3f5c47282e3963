#pragma once
// The first step of a tolerance fill: a distance map of one byte per pixel saying how far each
// source pixel's colour lies from "seedColor" (a TavColor, components 0 … 1). For straight RGBA
// 8-bit pixels d = max(|A − As|, floor(A × dc / 255)) with dc the largest colour difference, so
// the colour difference counts in proportion to the pixel's own alpha and two transparent pixels
// match whatever their colour bytes hold; a one-channel source is an alpha, d = |v − As|.
// A CPU kernel over RAM storages of one size: input 1 the source (format 1 or 5), the output a
// format 1 map. Rows are spread over the cores.

#include "engine/gpu/TavOperation2.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class TavColor;
class TavStorage2;

class TavPrepareToBucketFillOperation : public TavOperation2 {
public:
    // floor(n / 255) for 0 ≤ n ≤ 255 × 255, by a multiply and a shift; n is a 32-bit unsigned
    // integer or a vector of them.
    template <class T>
    static constexpr T divideBy255(T n)
    {
        return (n * 32897u) >> 23;
    }

    // Writes every pixel of the output. Does nothing when a storage is missing, cannot be
    // brought into RAM, or the two differ in size.
    void processCPU() override;
    // The band of neighbouring rows of worker `core` out of `cores`.
    void processCoreCores(size_t core, size_t cores);

    // The distance map of the source to the seed colour, as a new RAM storage of the source's
    // size named "Prepared Fill Storage" (empty where the source cannot be read).
    static std::shared_ptr<TavStorage2> distanceMapOfSourceToSeedColor(const std::shared_ptr<TavStorage2>& source, const TavColor& seed);

protected:
    friend class TavOperation2;
    TavPrepareToBucketFillOperation() = default;
};
