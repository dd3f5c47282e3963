/*
 * Converts one pixel from one numbered format to another and answers the sizes of each format from
 * a single table. The entry point switches on the source format to a reader, which loads its
 * samples and then switches on the destination format to store them. A pair that has no case
 * stores nothing, so the destination keeps its bytes. There is no shared mutable state, so pixels
 * can be converted on several threads at once. TavPixelRowConverter repeats some of these formulas
 * in faster loops and must give identical bytes, so a change of arithmetic or rounding here has to
 * be made there as well.
 */
#include "engine/storage/TavPixelTools.h"

#include "engine/storage/TavColorSpaces.h"
#include "engine/storage/TavHalf.h"
#include "engine/storage/TavSampleMath.h"

#include <cstdint>

namespace {

struct FormatInfo {
    int components;
    int bytesPerComponent;
};

// Index = format. Bytes per pixel is always components × bytes per component.
constexpr FormatInfo kFormats[] = {
    {1, 1},  // 0 no format
    {1, 1},  // 1 mono 8-bit
    {1, 2},  // 2 mono half float
    {1, 2},  // 3 mono 16-bit
    {1, 4},  // 4 one 32-bit integer
    {4, 1},  // 5 RGBA 8-bit
    {4, 2},  // 6 RGBA half float
    {4, 2},  // 7 RGBA 16-bit
    {2, 2},  // 8 coordinate pair, 16-bit
    {2, 1},  // 9 grey with alpha, 8-bit
    {3, 1},  // 10 RGB 8-bit
    {4, 1},  // 11 CMYK 8-bit
    {5, 1},  // 12 CMYK with alpha, 8-bit
    {3, 4},  // 13 RGB float
    {3, 2},  // 14 RGB 16-bit
    {4, 4},  // 15 RGBA float
    {2, 2},  // 16 grey with alpha, 16-bit
    {1, 4},  // 17 grey float
    {2, 4},  // 18 grey with alpha, float
    {4, 2},  // 19 CMYK 16-bit
    {5, 2},  // 20 CMYK with alpha, 16-bit
};
// Must stay the index of the table's last row, since the bounds check relies on it rather than on
// the array's size.
constexpr int kLastFormat = 20;

// Callers pass as first the lowest format whose answer can differ from their fallback of 1;
// negative and too large formats fail the same test.
bool inTable(int format, int first) { return format >= first && format <= kLastFormat; }

using M = TavSampleMath;
using Bytes = uint8_t*;

uint16_t half(double x) { return TavHalf::fromDouble(x); }
double fromHalf(const uint8_t* p) { return TavHalf::toFloat(M::load16(p)); }
double limitedFloat(const uint8_t* p) { return M::limited(M::loadFloat(p)); }
// Rounds down: 65535 gives 255 but 65534 gives 254. It undoes widen exactly, as 200 widens to
// 51400 and narrows back to 200. The row converter's 16-bit loop computes the same quotient with
// shifts.
uint8_t narrow(uint32_t v16) { return static_cast<uint8_t>(v16 / 257); }
// Multiplying by 257 repeats the byte in both halves, so 0 stays 0 and 255 becomes exactly 65535.
uint16_t widen(uint32_t v8) { return static_cast<uint16_t>(v8 * 257); }

void put4x8(Bytes d, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    d[0] = static_cast<uint8_t>(r), d[1] = static_cast<uint8_t>(g);
    d[2] = static_cast<uint8_t>(b), d[3] = static_cast<uint8_t>(a);
}

// Takes finished 16-bit patterns, so it serves integer and half float destinations alike; the
// caller must have quantised each value for the format it is writing.
void put4x16(Bytes d, uint16_t r, uint16_t g, uint16_t b, uint16_t a)
{
    M::store16(d, r), M::store16(d + 2, g), M::store16(d + 4, b), M::store16(d + 6, a);
}

// The colour argument quantised for 8-bit, 16-bit and half destinations.
struct ArgumentColor {
    // Only the colour comes from here. Alpha is passed in already quantised, because it is the
    // source pixel's own sample.
    float r, g, b;
    void put8(Bytes d, uint32_t alpha) const { put4x8(d, M::t8(r), M::t8(g), M::t8(b), alpha); }
    void put16(Bytes d, uint16_t alpha) const { put4x16(d, M::t16(r), M::t16(g), M::t16(b), alpha); }
    void putHalf(Bytes d, uint16_t alpha) const
    {
        put4x16(d, TavHalf::fromFloat(r), TavHalf::fromFloat(g), TavHalf::fromFloat(b), alpha);
    }
};

// The single sample is treated as coverage: it becomes the alpha of the argument colour. Mode 1
// changes that for format 5 alone, where 128 gives the opaque grey 128, 128, 128, 255 instead of
// the colour with alpha 128.
void fromMono8(int to, const uint8_t* s, Bytes d, const ArgumentColor& c, int mode)
{
    const uint32_t v = s[0];
    const double x = v / 255.0;
    switch (to) {
    case 2: M::store16(d, half(x)); break;
    case 3: M::store16(d, widen(v)); break;
    case 5: mode == 1 ? put4x8(d, v, v, v, 255) : c.put8(d, v); break;
    case 6: c.putHalf(d, half(x)); break;
    case 7: c.put16(d, widen(v)); break;
    }
}

// Takes no mode, so with a four-component destination the sample is always the alpha of the
// argument colour, never an opaque grey.
void fromMonoHalf(int to, const uint8_t* s, Bytes d, const ArgumentColor& c)
{
    const double x = fromHalf(s);
    switch (to) {
    case 1: d[0] = M::t8(x); break;
    case 3: M::store16(d, M::t16(x)); break;
    case 5: c.put8(d, M::t8(x)); break;
    case 6: c.putHalf(d, half(x)); break;
    case 7: c.put16(d, M::t16(x)); break;
    }
}

void fromMono16(int to, const uint8_t* s, Bytes d, const ArgumentColor& c, int mode)
{
    const uint32_t v = M::load16(s);
    const double x = v / 65535.0;
    switch (to) {
    case 1: d[0] = narrow(v); break;
    case 2: M::store16(d, half(x)); break;
    case 5: mode == 1 ? put4x8(d, narrow(v), narrow(v), narrow(v), 255) : c.put8(d, narrow(v)); break;
    case 6: put4x16(d, 0, 0, 0, half(x)); break;
    case 7: c.put16(d, static_cast<uint16_t>(v)); break;
    }
}

// An RGBA 8-bit pixel reduced to one component, rounded to single precision.
double rgba8ToOne(uint32_t R, uint32_t G, uint32_t B, uint32_t A, float r, int mode)
{
    const double a = A / 255.0;
    // Luminance is rounded to single precision before the blend and the result once more after it.
    // The row converter's tables and exact reduction follow the same steps, so dropping either
    // rounding would make the two disagree on some pixels.
    const double y = M::single(M::luminance(R / 255.0, G / 255.0, B / 255.0));
    if (mode == 1) return M::single(a);
    // Blends over white: black with alpha 51 has a = 0.2 and gives 1 − 0.2 × 1 = 0.8, stored as
    // 204 in 8 bits.
    if (mode == 2) return M::single(1.0 - a * (1.0 - y));
    // Blends over the grey r: a transparent pixel gives r and an opaque one its luminance.
    return M::single(r + a * (y - r));
}

void fromRGBA8(int to, const uint8_t* s, Bytes d, float r, int mode)
{
    const uint32_t R = s[0], G = s[1], B = s[2], A = s[3];
    switch (to) {
    case 1: d[0] = M::r8(rgba8ToOne(R, G, B, A, r, mode)); break;
    case 2: M::store16(d, half(rgba8ToOne(R, G, B, A, r, mode))); break;
    // Reduced to 8 bits first and then widened, so the 16-bit result is always a multiple of 257.
    case 3: M::store16(d, widen(M::r8(rgba8ToOne(R, G, B, A, r, mode)))); break;
    case 6: put4x16(d, half(R / 255.0), half(G / 255.0), half(B / 255.0), half(A / 255.0)); break;
    case 7: put4x16(d, widen(R), widen(G), widen(B), widen(A)); break;
    }
}

void fromRGBAHalf(int to, const uint8_t* s, Bytes d)
{
    // The raw bits are kept beside the decoded value so that a half float destination gets the
    // alpha unchanged, without a round trip through double.
    const uint16_t alphaBits = M::load16(s + 6);
    const double R = fromHalf(s), G = fromHalf(s + 2), B = fromHalf(s + 4), A = TavHalf::toFloat(alphaBits);
    switch (to) {
    case 1: d[0] = M::t8(A); break;
    case 2: M::store16(d, alphaBits); break;
    case 3: M::store16(d, M::t16(A)); break;
    case 5: put4x8(d, M::t8(R), M::t8(G), M::t8(B), M::t8(A)); break;
    case 7: put4x16(d, M::t16(R), M::t16(G), M::t16(B), M::t16(A)); break;
    }
}

// One-component destinations receive the alpha. The exception is format 1 in mode 2, which
// receives the luminance blended over white. Unlike the 8-bit reader it takes no grey to blend
// over, so modes 0 and 1 give the same result.
void fromRGBA16(int to, const uint8_t* s, Bytes d, int mode)
{
    const uint32_t R = M::load16(s), G = M::load16(s + 2), B = M::load16(s + 4), A = M::load16(s + 6);
    switch (to) {
    case 1:
        if (mode == 2) {
            const double y = M::single(M::luminance(R / 65535.0, G / 65535.0, B / 65535.0));
            d[0] = M::r8(M::single(1.0 - (A / 65535.0) * (1.0 - y)));
        } else {
            d[0] = narrow(A);
        }
        break;
    case 2: M::store16(d, half(A / 65535.0)); break;
    case 3: M::store16(d, static_cast<uint16_t>(A)); break;
    case 5: put4x8(d, narrow(R), narrow(G), narrow(B), narrow(A)); break;
    case 6: put4x16(d, half(R / 65535.0), half(G / 65535.0), half(B / 65535.0), half(A / 65535.0)); break;
    }
}

// One-component destinations receive the grey sample, not the alpha, which is dropped. Mode 2 to
// format 1 blends over white instead: grey 0 with alpha 51 gives 0.8, so 204, where the other
// modes give 0.
void fromGreyAlpha8(int to, const uint8_t* s, Bytes d, int mode)
{
    const uint32_t G = s[0], A = s[1];
    switch (to) {
    case 1: d[0] = mode == 2 ? M::r8(M::single(1.0 - (A / 255.0) * (1.0 - G / 255.0))) : uint8_t(G); break;
    case 2: M::store16(d, half(G / 255.0)); break;
    case 3: M::store16(d, widen(G)); break;
    case 5: put4x8(d, G, G, G, A); break;
    case 6: put4x16(d, half(G / 255.0), half(G / 255.0), half(G / 255.0), half(A / 255.0)); break;
    case 7: put4x16(d, widen(G), widen(G), widen(G), widen(A)); break;
    }
}

// The source has no alpha, so four-component destinations get the full value of their own type:
// 255, 65535 or the half float one. One-component destinations get the luminance.
void fromRGB8(int to, const uint8_t* s, Bytes d)
{
    const uint32_t R = s[0], G = s[1], B = s[2];
    const double y = M::luminance(R / 255.0, G / 255.0, B / 255.0);
    switch (to) {
    case 1: d[0] = M::r8(y); break;
    case 2: M::store16(d, half(y)); break;
    case 3: M::store16(d, widen(M::r8(y))); break;
    case 5: put4x8(d, R, G, B, 255); break;
    case 6: put4x16(d, half(R / 255.0), half(G / 255.0), half(B / 255.0), TavHalf::kOne); break;
    case 7: put4x16(d, widen(R), widen(G), widen(B), 65535); break;
    }
}

// CMYK pixels always pass through 8-bit RGB.
struct CMYKPixel {
    uint32_t RR, GG, BB, AA;
    double y8;  // luminance of RR, GG, BB, single precision
    double a;   // AA / 255
};

CMYKPixel readCMYK(int from, const uint8_t* s)
{
    const bool wide = from == 19 || from == 20;
    const double max = wide ? 65535.0 : 255.0;
    auto sample = [&](int i) -> uint32_t { return wide ? M::load16(s + 2 * i) : s[i]; };
    double r, g, b;
    // Each sample is turned round before the call: a stored maximum is passed as 0 and a stored 0
    // as 1.
    TavCMYKToRGB(1.0 - sample(0) / max, 1.0 - sample(1) / max, 1.0 - sample(2) / max, 1.0 - sample(3) / max, &r, &g,
                 &b);
    CMYKPixel p;
    // 16-bit sources lose their extra precision here, so even a 16-bit destination gets widened
    // 8-bit values.
    p.RR = M::r8(r), p.GG = M::r8(g), p.BB = M::r8(b);
    p.y8 = M::single(M::luminance(p.RR / 255.0, p.GG / 255.0, p.BB / 255.0));
    // Only formats 12 and 20 hold a fifth sample. For 11 and 19 reading one would run past the
    // pixel, so they count as opaque.
    p.AA = from == 12 ? s[4] : from == 20 ? narrow(sample(4)) : 255;
    p.a = p.AA / 255.0;
    return p;
}

void fromCMYK(int from, int to, const uint8_t* s, Bytes d, int mode)
{
    const CMYKPixel p = readCMYK(from, s);
    switch (to) {
    case 1:
        // The product blends over black: alpha 0 gives 0, while the mode 2 formula for format 12
        // gives white, 255. Formats without alpha have p.a = 1, which leaves the plain luminance.
        d[0] = from == 12 && mode == 2 ? M::r8(M::single(1.0 - (1.0 - p.y8) * p.a)) : M::r8(M::single(p.a * p.y8));
        break;
    case 2: M::store16(d, half(p.a * p.y8)); break;
    case 3: M::store16(d, widen(M::r8(p.a * p.y8))); break;
    case 5: put4x8(d, p.RR, p.GG, p.BB, p.AA); break;
    case 6: put4x16(d, half(p.RR / 255.0), half(p.GG / 255.0), half(p.BB / 255.0), half(p.a)); break;
    case 7: put4x16(d, widen(p.RR), widen(p.GG), widen(p.BB), widen(p.AA)); break;
    }
}

void fromRGBFloat(int to, const uint8_t* s, Bytes d)
{
    const double R = limitedFloat(s), G = limitedFloat(s + 4), B = limitedFloat(s + 8);
    const double y = M::luminance(R, G, B);
    switch (to) {
    case 1: d[0] = M::r8(y); break;
    case 2: M::store16(d, half(y)); break;
    // Quantised straight from the luminance, not by way of 8 bits as the 8-bit RGB reader does, so
    // intermediate 16-bit values survive.
    case 3: M::store16(d, M::r16(y)); break;
    case 5: put4x8(d, M::t8(R), M::t8(G), M::t8(B), 255); break;
    case 6: put4x16(d, half(R), half(G), half(B), TavHalf::kOne); break;
    }
}

void fromRGB16(int to, const uint8_t* s, Bytes d)
{
    const uint32_t R = M::load16(s), G = M::load16(s + 2), B = M::load16(s + 4);
    const double y = M::luminance(R / 65535.0, G / 65535.0, B / 65535.0);
    switch (to) {
    case 1: d[0] = M::r8(y); break;
    case 2: M::store16(d, half(y)); break;
    case 3: M::store16(d, M::r16(y)); break;
    // Narrowed with integers rather than through doubles, so samples that were widened from 8 bits
    // come back exactly.
    case 5: put4x8(d, narrow(R), narrow(G), narrow(B), 255); break;
    case 6: put4x16(d, half(R / 65535.0), half(G / 65535.0), half(B / 65535.0), TavHalf::kOne); break;
    }
}

// Follows the 16-bit RGBA reader: one-component destinations take the alpha, except format 1 in
// mode 2, which takes luminance over white. All four samples pass through the limiter before any
// arithmetic.
void fromRGBAFloat(int to, const uint8_t* s, Bytes d, int mode)
{
    const double R = limitedFloat(s), G = limitedFloat(s + 4), B = limitedFloat(s + 8), A = limitedFloat(s + 12);
    switch (to) {
    case 1:
        if (mode == 2) d[0] = M::r8(M::single(1.0 - A * (1.0 - M::single(M::luminance(R, G, B)))));
        else d[0] = M::t8(A);
        break;
    case 2: M::store16(d, half(A)); break;
    case 3: M::store16(d, M::t16(A)); break;
    case 5: put4x8(d, M::t8(R), M::t8(G), M::t8(B), M::t8(A)); break;
    case 6: put4x16(d, half(R), half(G), half(B), half(A)); break;
    }
}

// Like the 8-bit pair, one component means the grey, whereas the RGBA readers of 16-bit and float
// samples give the alpha there.
void fromGreyAlpha16(int to, const uint8_t* s, Bytes d, int mode)
{
    const uint32_t G = M::load16(s), A = M::load16(s + 2);
    switch (to) {
    case 1:
        d[0] = mode == 2 ? M::r8(M::single(1.0 - (A / 65535.0) * (1.0 - G / 65535.0))) : narrow(G);
        break;
    case 2: M::store16(d, half(G / 65535.0)); break;
    case 5: put4x8(d, narrow(G), narrow(G), narrow(G), narrow(A)); break;
    case 6: put4x16(d, half(G / 65535.0), half(G / 65535.0), half(G / 65535.0), half(A / 65535.0)); break;
    // Samples already have the destination's depth, so they are copied without scaling, the grey
    // three times.
    case 7: put4x16(d, uint16_t(G), uint16_t(G), uint16_t(G), uint16_t(A)); break;
    }
}

void fromGreyFloat(int to, const uint8_t* s, Bytes d, const ArgumentColor& c, int mode)
{
    const double x = limitedFloat(s);
    switch (to) {
    case 1: d[0] = M::t8(x); break;
    case 2: M::store16(d, half(x)); break;
    // As with 8-bit mono, mode 1 makes an opaque grey; otherwise the sample becomes the alpha of
    // the argument colour.
    case 5: mode == 1 ? put4x8(d, M::t8(x), M::t8(x), M::t8(x), 255) : c.put8(d, M::t8(x)); break;
    case 6: put4x16(d, 0, 0, 0, half(x)); break;
    case 7: c.put16(d, M::t16(x)); break;
    }
}

void fromGreyAlphaFloat(int to, const uint8_t* s, Bytes d, int mode)
{
    const double G = limitedFloat(s), A = limitedFloat(s + 4);
    switch (to) {
    // In mode 2 a fully transparent pixel becomes white whatever its grey, since 1 − 0 × (1 − G)
    // is 1.
    case 1: d[0] = mode == 2 ? M::t8(M::single(1.0 - A * (1.0 - G))) : M::t8(G); break;
    case 2: M::store16(d, half(G)); break;
    case 5: put4x8(d, M::t8(G), M::t8(G), M::t8(G), M::t8(A)); break;
    case 6: put4x16(d, half(G), half(G), half(G), half(A)); break;
    case 7: put4x16(d, M::t16(G), M::t16(G), M::t16(G), M::t16(A)); break;
    }
}

}  // namespace

int TavPixelTools::bytesPerPixel(int format)
{
    if (!inTable(format, 2)) return 1;
    // The widest entry is format 15 at 4 × 4 = 16 bytes. The row converter sizes its copy block
    // for that, so a wider format needs a larger block there.
    return kFormats[format].components * kFormats[format].bytesPerComponent;
}

int TavPixelTools::componentsPerPixel(int format)
{
    // Starts at 5 because all lower formats have one component, the same as the fallback.
    return inTable(format, 5) ? kFormats[format].components : 1;
}

int TavPixelTools::bytesPerComponent(int format)
{
    return inTable(format, 2) ? kFormats[format].bytesPerComponent : 1;
}

void TavPixelTools::convertFromToSrcDstRGBMode(int from, int to, const void* src, void* dst, float r, float g, float b,
                                               int mode)
{
    // Returns without copying: when src and dst are separate buffers, dst keeps its old contents,
    // so the caller has to copy the pixel itself.
    if (from == to) return;
    const auto* s = static_cast<const uint8_t*>(src);
    auto* d = static_cast<uint8_t*>(dst);
    const ArgumentColor color{r, g, b};
    // Each reader takes all of its source samples into locals before its first store.
    switch (from) {
    case 1: fromMono8(to, s, d, color, mode); break;
    case 2: fromMonoHalf(to, s, d, color); break;
    case 3: fromMono16(to, s, d, color, mode); break;
    case 5: fromRGBA8(to, s, d, r, mode); break;
    case 6: fromRGBAHalf(to, s, d); break;
    case 7: fromRGBA16(to, s, d, mode); break;
    case 9: fromGreyAlpha8(to, s, d, mode); break;
    case 10: fromRGB8(to, s, d); break;
    // The four CMYK formats share a reader, which still needs the format to tell sample width and
    // whether alpha is present.
    case 11:
    case 12:
    case 19:
    case 20: fromCMYK(from, to, s, d, mode); break;
    case 13: fromRGBFloat(to, s, d); break;
    case 14: fromRGB16(to, s, d); break;
    case 15: fromRGBAFloat(to, s, d, mode); break;
    case 16: fromGreyAlpha16(to, s, d, mode); break;
    case 17: fromGreyFloat(to, s, d, color, mode); break;
    case 18: fromGreyAlphaFloat(to, s, d, mode); break;
    }
}
