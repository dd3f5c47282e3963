#pragma once
// The CPU form of an operation, run by the framework: an operation that gives one or more passes
// of rows (TavOperation2::cpuRowPasses and processCPURow) has them run here over all cores, in
// place of its GL passes wherever the GL draws on the processor. Pass p computes every row of its
// target from the whole of its source: the first pass reads input 1, each later pass the target of
// the one before, and the last pass writes the output. The targets between passes are pooled
// RAM storages of the output's size in the format the operation names for them (the output's,
// unless a pass keeps more than its GL phase's texture would).

#include "platform/TavGeometry.h"
#include "platform/TavVectorWidth.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

class TavOperation2;
class TavStorage2;

// The RAM pixels of one storage of a pass: rows of bytesPerRow bytes, pixel (0, 0) lying at
// (originX, originY) in the pixel grid of the storage's level (document pixels scaled to it).
struct TavCPUPixels {
    uint8_t* data = nullptr;
    size_t bytesPerRow = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int64_t format = 0;
    int originX = 0;
    int originY = 0;

    static TavCPUPixels of(const TavStorage2& storage);
    uint8_t* row(int y) const { return data + size_t(y) * bytesPerRow; }
};

// The pixels of a target a pass must compute: columns x … x + width − 1 of rows y … y + height − 1.
struct TavCPUArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

struct TavCPURowPass {
    int pass = 1;     // 1 … passes
    int passes = 1;
    TavCPUPixels source;
    TavCPUPixels target;
    // Input 2 of the operation in every pass; without one, input 1 for an operation that needs
    // the original storage in all phases, else no pixels.
    TavCPUPixels source2;
    // processCPURow is called for the rows of the area alone, and computes its columns; what it
    // writes beyond them is not read.
    TavCPUArea area;
};

// 8-bit channels as the GL reads and writes them: 0 … 255 for 0 … 1, written to the nearest.
struct TavUnorm8 {
    [[gnu::always_inline]] static float toFloat(uint8_t value) { return float(value) * (1.0f / 255.0f); }
    [[gnu::always_inline]] static uint8_t fromFloat(float value)
    {
        return uint8_t((value <= 0.0f ? 0.0f : value >= 1.0f ? 1.0f : value) * 255.0f + 0.5f);
    }
};

// 8-bit RGBA pixels as 32-bit words, a vector register of them at a time: red in the low byte and
// alpha in the top one, as every little-endian processor loads them. Kernels that treat a pixel
// as a whole word (copy its colour, set its alpha) map a row through mapPixels, which the
// compiler turns into vector code whether or not the output is one of the inputs.
struct TavPixelWords {
    static constexpr int kLanes = int(TavVectorWidth::kBytes / sizeof(uint32_t));
    using Words = uint32_t __attribute__((vector_size(TavVectorWidth::kBytes)));
    using Floats = float __attribute__((vector_size(TavVectorWidth::kBytes)));

    [[gnu::always_inline]] static Words alpha(Words pixels) { return pixels >> 24; }
    [[gnu::always_inline]] static Words withAlpha(Words pixels, Words alpha) { return (pixels & 0x00ffffffu) | alpha << 24; }
    // TavUnorm8's conversions lane by lane, of channel values 0 … 255. Both convert through
    // signed integers, which the processor converts in one instruction and these values fit: an
    // unsigned conversion takes several where the vector unit has none (before AVX-512).
    [[gnu::always_inline]] static Floats toFloat(Words values)
    {
        return __builtin_convertvector(__builtin_convertvector(values, Ints), Floats) * (1.0f / 255.0f);
    }
    [[gnu::always_inline]] static Words fromFloat(Floats values)
    {
        values = values <= 0.0f ? Floats{} : values;
        values = values >= 1.0f ? Floats{} + 1.0f : values;
        return __builtin_convertvector(__builtin_convertvector(values * 255.0f + 0.5f, Ints), Words);
    }

    // out pixel i = pixel(in pixel i) for i in 0 … count − 1, a vector of pixels at a time; the
    // last, shorter vector goes through copies padded with clear pixels.
    template <class Pixel>
    static void mapPixels(const uint8_t* in, uint8_t* out, int count, Pixel&& pixel)
    {
        int i = 0;
        for (; i + kLanes <= count; i += kLanes) store(out + 4 * i, pixel(load(in + 4 * i)));
        if (i < count) {
            const size_t bytes = size_t(count - i) * 4;
            const Words result = pixel(loadPart(in + 4 * i, bytes));
            std::memcpy(out + 4 * i, &result, bytes);
        }
    }
    // The same over two inputs: out pixel i = pixel(in1 pixel i, in2 pixel i).
    template <class Pixel>
    static void mapPixels(const uint8_t* in1, const uint8_t* in2, uint8_t* out, int count, Pixel&& pixel)
    {
        int i = 0;
        for (; i + kLanes <= count; i += kLanes) store(out + 4 * i, pixel(load(in1 + 4 * i), load(in2 + 4 * i)));
        if (i < count) {
            const size_t bytes = size_t(count - i) * 4;
            const Words result = pixel(loadPart(in1 + 4 * i, bytes), loadPart(in2 + 4 * i, bytes));
            std::memcpy(out + 4 * i, &result, bytes);
        }
    }

    [[gnu::always_inline]] static Words load(const uint8_t* pixels)
    {
        Words words;
        std::memcpy(&words, pixels, sizeof words);
        return words;
    }
    [[gnu::always_inline]] static void store(uint8_t* pixels, Words words) { std::memcpy(pixels, &words, sizeof words); }
    // Lane k set to the pixel at p, written through the vector's own bytes: a lane has no address.
    [[gnu::always_inline]] static void loadLane(Words& words, int k, const uint8_t* pixel)
    {
        std::memcpy(reinterpret_cast<uint8_t*>(&words) + size_t(k) * sizeof(uint32_t), pixel, sizeof(uint32_t));
    }

    // A vector of whole 4-channel pixels with every lane set to its pixel's last channel (the
    // alpha): a shuffle of indices known when compiling, the form both GCC and clang take.
    template <class Vector>
    [[gnu::always_inline]] static Vector alphaOfEachPixel(Vector pixels)
    {
        return alphaLanes(pixels, std::make_index_sequence<sizeof(Vector) / sizeof(pixels[0])>());
    }

private:
    using Ints = int32_t __attribute__((vector_size(TavVectorWidth::kBytes)));

    template <class Vector, size_t... Lane>
    [[gnu::always_inline]] static Vector alphaLanes(Vector pixels, std::index_sequence<Lane...>)
    {
        return __builtin_shufflevector(pixels, pixels, int(Lane / 4 * 4 + 3)...);
    }

    static Words loadPart(const uint8_t* pixels, size_t bytes)
    {
        Words words{};
        std::memcpy(&words, pixels, bytes);
        return words;
    }
};

class TavCPURows {
public:
    // Row y of a pass of a per-pixel kernel: calls pixels(in, out, count) with the target pixels
    // of the pass's area on that row and the source pixels that lie under them (the two placed
    // by their origins), as far as the source reaches.
    template <class Pixels>
    static void forAreaOfRow(const TavCPURowPass& pass, int y, Pixels&& pixels)
    {
        forSpanOfRow(pass, y, [&](size_t sourceOffset, int sourceRow, uint8_t* out, int count) {
            pixels(pass.source.row(sourceRow) + sourceOffset, out, count);
        });
    }
    // The same over input 2 beside input 1, pixel for pixel (see inputsPairUp): calls
    // pixels(in1, in2, out, count).
    template <class Pixels>
    static void forAreaOfRowOfTwo(const TavCPURowPass& pass, int y, Pixels&& pixels)
    {
        forSpanOfRow(pass, y, [&](size_t sourceOffset, int sourceRow, uint8_t* out, int count) {
            pixels(pass.source.row(sourceRow) + sourceOffset, pass.source2.row(sourceRow) + sourceOffset, out, count);
        });
    }
    // Calls body(first, count) over 0 … n − 1 in blocks of Block items and one last shorter
    // block. At -O2 the compiler vectorises a loop only when it knows the trip count, which the
    // inlined body does for the full blocks, passed as a compile-time count.
    template <size_t Block = 64, class Body>
    static void inVectorBlocks(size_t n, Body&& body)
    {
        size_t first = 0;
        for (; first + Block <= n; first += Block) body(first, std::integral_constant<size_t, Block>{});
        if (first < n) body(first, n - first);
    }

    // While one lives, the pooled outputs the rows compute whole keep their pixels in RAM beside
    // their textures, for the rows that read them next without a read-back; the outermost one
    // going drops them. The graph processor holds one for each evaluation.
    class EvaluationScope {
    public:
        EvaluationScope();
        ~EvaluationScope();
        EvaluationScope(const EvaluationScope&) = delete;
        EvaluationScope& operator=(const EvaluationScope&) = delete;
    };

    // Whether the operation's input 2 is an 8-bit RGBA storage of input 1's size, which the GL
    // pass reads pixel for pixel beside it, as forAreaOfRowOfTwo does.
    static bool inputsPairUp(const TavOperation2& operation);

    // Runs every pass of the operation's rows from its input 1 (and input 2) into its output, rows of a pass
    // spread over all cores (on the calling thread alone for a per-pixel pass over a tile) and every
    // row of a pass done before the next pass starts. With a
    // kept document area the last pass computes the output pixels over it and each earlier pass
    // what the operation's phase rect of the area says the next one reads; without, every pass
    // computes its whole target. An output the last pass computes whole is not read back; any
    // other keeps its pixels outside the area. Does nothing without input 1 or output, or when
    // their pixels cannot be brought into RAM, or when the operation's prepareCPURows() declines:
    // the output then keeps what it held.
    static void run(TavOperation2& operation, const std::optional<TavRect>& keptDocumentArea);

private:
    template <class Span>
    static void forSpanOfRow(const TavCPURowPass& pass, int y, Span&& span)
    {
        const int dx = pass.target.originX - pass.source.originX, sy = y + pass.target.originY - pass.source.originY;
        const int first = std::max(pass.area.x, -dx), end = std::min(pass.area.right(), pass.source.width - dx);
        if (sy < 0 || sy >= pass.source.height || end <= first) return;
        const size_t bytesPerPixel = size_t(pass.target.bytesPerPixel);
        span(size_t(first + dx) * bytesPerPixel, sy, pass.target.row(y) + size_t(first) * bytesPerPixel, end - first);
    }
};
