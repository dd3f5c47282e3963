#pragma once
// Reads and writes the main-memory pixels of one storage for the CPU kernels: integer reads with
// a chosen treatment of coordinates outside the storage (the edge mode), typed reads and writes,
// and, in the subclasses, interpolated reads at fractional coordinates.
//
// A sampler is made for one pass over one storage whose pixels are in RAM (locked or In memory
// only) and must stay there, unmoved, while it is used; it does not own the storage. Reads do
// not change the sampler, so one sampler may be read from several threads at once.
//
// A packed pixel is four bytes R, G, B, A in memory order: R in the lowest byte of the 32-bit
// value, A in the highest. A one-component pixel travels in A with R, G and B zero.
//
// The per-pixel operations are non-virtual and inline; kernels call them on the concrete
// sampler type (templated kernels see through it). The virtual sampleAtXAndY and
// samplePointAtXAndY serve callers that pick the interpolation at run time.

#include "platform/TavGeometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class TavStorage2;

class TavSampler {
public:
    static constexpr int kEdgeTransparent = 1;
    static constexpr int kEdgeClamp = 2;
    static constexpr int kEdgeWrap = 3;
    static constexpr int kEdgeOpaqueBlack = 4;

    // The pair of 16-bit integers of a coordinate map pixel; (-1, -1) means none.
    struct CoordShort {
        int16_t first = -1;
        int16_t second = -1;
        friend bool operator==(const CoordShort&, const CoordShort&) = default;
    };

    virtual ~TavSampler() = default;
    TavSampler(const TavSampler&) = delete;
    TavSampler& operator=(const TavSampler&) = delete;

    static constexpr uint32_t packPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
    {
        return r | g << 8 | b << 16 | a << 24;
    }

    // Points the pixel views at the storage's RAM pixels again (after the caller re-locked it).
    void updateDataWithStorage(const TavStorage2& storage);

    // --- Geometry and settings --------------------------------------------------------------
    int32_t bytesPerPixel() const { return m_bytesPerPixel; }
    int32_t componentsPerPixel() const { return m_componentsPerPixel; }
    int32_t componentsPerRow() const { return m_componentsPerRow; }
    int32_t bytesPerRow() const { return m_bytesPerRow; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int32_t neighbourDistance() const { return m_neighbourDistance; }
    void setNeighbourDistance(int32_t d) { m_neighbourDistance = d; }
    // Kept for callers; the samplers themselves do not read it.
    int64_t interpolation() const { return m_interpolation; }
    void setInterpolation(int64_t i) { m_interpolation = i; }
    // 1 transparent (and any unknown value), 2 clamp, 3 wrap, 4 opaque black. May change at any
    // time: every read looks at it.
    int64_t edgeMode() const { return m_edgeMode; }
    void setEdgeMode(int64_t mode) { m_edgeMode = mode; }
    // Views of the same first pixel byte. The wider views may be unaligned for storages built
    // from outside rows; the typed reads below go through memcpy.
    uint8_t* data8() const { return m_data8; }
    uint16_t* data16() const { return reinterpret_cast<uint16_t*>(m_data8); }
    uint32_t* data32() const { return reinterpret_cast<uint32_t*>(m_data8); }
    float* dataFloat() const { return reinterpret_cast<float*>(m_data8); }

    // --- Integer reads and writes -----------------------------------------------------------
    // The pixel at (x, y); outside the storage the edge mode decides. Meant for the 8-bit
    // formats 1 and 5; other formats give their first bytes.
    uint32_t getPixelAt(int x, int y) const { return isInside(x, y) ? pixelInside(x, y) : pixelOutside(x, y); }
    uint32_t getPixelAtXAndY(int x, int y) const { return getPixelAt(x, y); }

    // All four bytes of a four-component pixel, only A of a one-component one; nothing outside.
    void storePixel(uint32_t pixel, int x, int y)
    {
        if (!isInside(x, y)) return;
        uint8_t* p = pixelAddress(x, y);
        if (m_componentsPerPixel == 4)
            std::memcpy(p, &pixel, sizeof pixel);
        else
            *p = static_cast<uint8_t>(pixel >> 24);
    }
    void storePixelXY(uint32_t pixel, int x, int y) { storePixel(pixel, x, y); }

    // The packed fixed-point number 4 × (R/255 + G/255² + B/255³ + A/255⁴) − 2 at (x, y), read
    // with the edge mode.
    double getDoubleAt(int x, int y) const { return decodeFixedPoint(getPixelAt(x, y)); }
    static double decodeFixedPoint(uint32_t pixel)
    {
        const double r = pixel & 255, g = (pixel >> 8) & 255, b = (pixel >> 16) & 255, a = pixel >> 24;
        return 4.0 * (r / 255.0 + g / 65025.0 + b / 16581375.0 + a / 4228250625.0) - 2.0;
    }

    // The alpha byte (A of four components, else the first byte); 0 outside, whatever the edge mode.
    uint8_t getAlphaAtXAndY(int x, int y) const { return isInside(x, y) ? *alphaAddress(x, y) : 0; }
    void storeAlphaXY(uint8_t alpha, int x, int y)
    {
        if (isInside(x, y)) *alphaAddress(x, y) = alpha;
    }

    // The 32-bit integer of a storage with 4-byte components (histogram counters: its A
    // component when it has four); 0 outside or on storages of any other kind.
    int32_t getAlphaIntAtXAndY(int x, int y) const;
    void storeAlphaIntXY(int32_t value, int x, int y);

    // The first two 16-bit components of a storage with 16-bit components (coordinate maps);
    // (-1, -1) outside or on storages of any other kind.
    CoordShort getCoordShortAtXAndY(int x, int y) const;
    void storeCoordShortXY(CoordShort coord, int x, int y);

    // The three floats of a three-component float pixel and 0; zeros outside or on storages of
    // any other kind. The store writes the first three floats under the same conditions.
    std::array<float, 4> getRGBPixelFloatAtXAndY(int x, int y) const;
    void storeRGBFloatPixelXY(const std::array<float, 4>& pixel, int x, int y);

    // A packed pixel's colour weighted by alpha, the form the interpolating reads work on:
    // R·A/255, G·A/255, B·A/255 and A (as A·255/255, which is exact), so that all four lanes
    // take the same arithmetic and vectorise.
    static void premultiply(uint32_t pixel, double* out)
    {
        const double a = pixel >> 24;
        const double weight[4] = {a, a, a, 255.0};
        for (int c = 0; c < 4; ++c) out[c] = double((pixel >> (8 * c)) & 255) * weight[c] / 255.0;
    }

    // --- Interpolated reads (pixel (i, j) covers i..i+1 × j..j+1) -----------------------------
    // Throw TavUnimplemented unless the class interpolates (a writer does not).
    virtual uint32_t sampleAtXAndY(double x, double y) const;
    virtual TavPoint samplePointAtXAndY(double x, double y) const;

protected:
    explicit TavSampler(const TavStorage2& storage);

    bool isInside(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(m_width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(m_height);
    }
    uint8_t* pixelAddress(int x, int y) const
    {
        return m_data8 + std::ptrdiff_t(y) * m_bytesPerRow + std::ptrdiff_t(x) * m_bytesPerPixel;
    }
    uint32_t pixelInside(int x, int y) const
    {
        const uint8_t* p = pixelAddress(x, y);
        if (m_componentsPerPixel != 4) return uint32_t(*p) << 24;
        uint32_t pixel;
        std::memcpy(&pixel, p, sizeof pixel);
        return pixel;
    }
    uint32_t pixelOutside(int x, int y) const;

    // The cell index and the fraction within it of a coordinate. Coordinates beyond any storage,
    // infinities and NaN are first held to ±2^30, so the index is always a valid int.
    struct Cell {
        int index;
        double fraction;
    };
    static Cell cellOf(double v)
    {
        constexpr double kFar = 0x1p30;
        v = std::max(-kFar, std::min(kFar, v));   // NaN → kFar
        int i = static_cast<int>(v);
        i -= static_cast<double>(i) > v;
        return {i, v - i};
    }

    // An interpolated alpha a > 0 as a byte: 255 from 255 up, else rounded half away from zero.
    static uint32_t alphaByte(double a)
    {
        const int whole = static_cast<int>(std::min(a, 255.0));
        return static_cast<uint32_t>(whole + (a - whole >= 0.5 && whole < 255));
    }
    // A colour value truncated toward zero and limited to 0..255 (NaN gives 255).
    static uint32_t colourByte(double v) { return static_cast<uint32_t>(std::max(0.0, std::min(255.0, v))); }

private:
    std::string className() const;
    uint8_t* alphaAddress(int x, int y) const { return pixelAddress(x, y) + (m_componentsPerPixel == 4 ? 3 : 0); }
    // Byte address of the component at index y × componentsPerRow + x × componentsPerPixel + offset.
    uint8_t* componentAddress(int x, int y, int offset, int bytesPerComponent) const;

    static_assert(std::endian::native == std::endian::little, "packed pixels keep R in the lowest byte");

    int32_t m_bytesPerPixel;
    int32_t m_componentsPerPixel;
    int32_t m_bytesPerComponent;
    int32_t m_componentsPerRow;
    int32_t m_bytesPerRow;
    int32_t m_width;
    int32_t m_height;
    int32_t m_neighbourDistance = 1;
    int64_t m_interpolation = 0;
    int64_t m_edgeMode = kEdgeTransparent;
    uint8_t* m_data8 = nullptr;
};

// The sampler class of an interpolation number, as its creator: 1 nearest, 2 bilinear, 3 smooth
// cubic, 4 sharp cubic, 5 sharper cubic, any other number nearest.
using TavSamplerCreator = std::unique_ptr<TavSampler> (*)(const TavStorage2& storage);
TavSamplerCreator TavSamplerClassForInterpolation(int64_t interpolation);
