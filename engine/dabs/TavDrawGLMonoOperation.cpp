#include "engine/dabs/TavDrawGLMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr int64_t kRGBA8Format = 5;
constexpr int64_t kRGBA16Format = 7;

// The rasteriser blends 8-bit targets in fixed point, which exact arithmetic misses by up to two
// steps, so for those the CPU does as it does. A value in 0 … 1 becomes a byte as its converter
// rounds: scaled by 255/256 onto the mantissa of 2^15, whose low 8 bits are then the byte
// (round to nearest even).
template <class Floats>
TavDabRow::IntsOf<Floats> rasteriserByte(Floats v)
{
    const Floats onMantissa = v * (255.0f / 256.0f) + 32768.0f;
    return std::bit_cast<TavDabRow::IntsOf<Floats>>(onMantissa) & 0xff;
}

// x y / 255 as the rasteriser's normalised multiply approximates it: t + t / 256, rounded, with
// t = x y.
template <class Ints>
Ints multiplyBytes(Ints x, Ints y)
{
    const Ints t = x * y;
    return (t + (t >> 8) + 128) >> 8;
}

// The fixed blending of a block of 8-bit pixels: colour source x a + target x (1 - a), alpha
// a + target x (1 - a), with the source (1, a, a, a).
template <class Floats>
TavDabRow::IntsOf<Floats> blendBytes(Floats covered, TavDabRow::IntsOf<Floats> target, float flow)
{
    using Ints = TavDabRow::IntsOf<Floats>;
    const Ints a = rasteriserByte(TavDabRow::clamp01(covered * flow));
    const Ints keep = 255 - a;
    const Ints aa = multiplyBytes(a, a);
    const Ints red = a + multiplyBytes(target & 0xff, keep);
    const Ints green = aa + multiplyBytes((target >> 8) & 0xff, keep);
    const Ints blue = aa + multiplyBytes((target >> 16) & 0xff, keep);
    const Ints alpha = a + multiplyBytes((target >> 24) & 0xff, keep);
    return red | green << 8 | blue << 16 | alpha << 24;
}

// Blends a row's 8-bit pixels from pixel i on in runs of as many as the int lanes hold, while a
// whole run is left; returns the first pixel not blended.
template <class Ints>
int blendWholeRuns(const float* coverage, const uint8_t* source, uint8_t* destination, int i, int count, float flow)
{
    constexpr int lanes = int(sizeof(Ints) / sizeof(int));
    for (; i + lanes <= count; i += lanes) {
        Ints target;
        TavDabRow::FloatsOf<Ints> covered;
        std::memcpy(&target, source + size_t(i) * 4, sizeof target);
        std::memcpy(&covered, coverage + i, sizeof covered);
        const Ints blended = blendBytes(covered, target, flow);
        std::memcpy(destination + size_t(i) * 4, &blended, sizeof blended);
    }
    return i;
}

const bool tavDrawGLMonoOperationRegistered =
    TavOperationRegistry::registerOperation<TavDrawGLMonoOperation>(QStringLiteral("TavDrawGLMonoOperation"));
}  // namespace

void TavDrawGLMonoOperation::init()
{
    setGlBlending(true);
    setSwitchedProgram("TavDrawGLMonoOperation.glsl");
}

void TavDrawGLMonoOperation::fixSwitches(TavDabSwitches& switches) const
{
    TavDabOperation::fixSwitches(switches);
    switches.fix(TavDabSwitch::OneComponent, drawsOneComponent());
}

void TavDrawGLMonoOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetDrawCircleUniforms();
    autoSetDrawStampSizeUniforms();
    autoSetGradationUniform();
    autoSetHardEdgeUniform();
    autoSetInputAlphaUniform();
}

TavDabOperation::StoredRowComposite TavDrawGLMonoOperation::cpuStoredComposite(const TavDabSwitches&) const
{
    if (inputAlpha() < 0 || !outputStorage()) return {};
    const float flow = inputAlpha();
    if (outputStorage()->format() == kRGBA8Format) {
        return {+[](const TavDabRow::StoredRow* rows, int rowCount, const float& dabFlow) {
            using namespace TavDabRow;
            compositeRows(rows, rowCount, [flow = dabFlow](const float* coverage, const uint8_t* source, uint8_t* destination, int count) {
                // Sixteen pixels at a time while a row has sixteen left, then eight, where a
                // register holds them, then four.
                int i = 0;
                if constexpr (fitsARegister<Int16>) i = blendWholeRuns<Int16>(coverage, source, destination, i, count, flow);
                if constexpr (fitsARegister<Int8>) i = blendWholeRuns<Int8>(coverage, source, destination, i, count, flow);
                for (; i < count; i += kBlock)
                    storePixels(destination + size_t(i) * 4,
                                blendBytes(load(coverage + i), loadPixels(source + size_t(i) * 4, count - i), flow), count - i);
            });
        }, flow};
    }
    if (outputStorage()->format() != kRGBA16Format) return {};
    // Wider targets blend a block of four pixels at a time on the stored scale, in 16-bit integers:
    // the fixed blending's target x (1 - a) + a x source as target - target x a + source, with
    // target x a the high half of target x (a x 65536), rounded down, and the source (1, a, a, 1) x
    // a x 65535 rounded down too, so the two roundings make up for each other within a step of
    // 65535. A pixel the tip misses keeps its stored value exactly (nothing taken, nothing added), a
    // covered one saturates at 65535, and a block the tip misses is not even written.
    return {+[](const TavDabRow::StoredRow* rows, int rowCount, const float& dabFlow) {
        using namespace TavDabRow;
        // A local the stores cannot reach, where the reference is read again after each.
        const float runFlow = dabFlow;
        const auto blendBlock = [](Float4 a, const uint8_t* from, uint8_t* to, size_t bytes) {
            const Float4 scaled = a * 65535.0f;
            // a x 65536 of a whole pixel saturates to 65535: its source then fills what is left.
            const Int4 taken = __builtin_convertvector(a * 65536.0f + 0.5f, Int4);
            const Shorts8 takens = shortsOfInts(taken, taken);
            const Shorts8 sources = shortsOfInts(__builtin_convertvector(scaled, Int4), __builtin_convertvector(scaled * a, Int4));
            Shorts16 stored{};
            std::memcpy(&stored, from, bytes);
            const Shorts16 kept = stored - highProducts(stored, __builtin_shufflevector(takens, takens, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3));
            const Shorts16 blended =
                saturatedSums(kept, __builtin_shufflevector(sources, sources, 0, 4, 4, 0, 1, 5, 5, 1, 2, 6, 6, 2, 3, 7, 7, 3));
            std::memcpy(to, &blended, bytes);
        };
        compositeRows(rows, rowCount, [runFlow, blendBlock](const float* coverage, const uint8_t* source, uint8_t* destination, int count) {
            const bool inPlace = source == destination;
            int i = 0;
            for (; i + kBlock <= count; i += kBlock) {
                const Float4 a = clamp01(load(coverage + i) * runFlow);
                if (inPlace && !any(a != 0.0f)) continue;
                blendBlock(a, source + size_t(i) * 8, destination + size_t(i) * 8, sizeof(Shorts16));
            }
            if (i == count) return;
            // The last pixels, the padding's coverage left out.
            const Float4 a = clamp01(load(coverage + i) * runFlow);
            const Float4 inRow = select(Int4{0, 1, 2, 3} < count - i, a, Float4{});
            blendBlock(inRow, source + size_t(i) * 8, destination + size_t(i) * 8, size_t(count - i) * 8);
        });
    }, flow};
}
