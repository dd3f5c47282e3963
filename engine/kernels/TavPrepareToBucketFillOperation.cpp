/*
 * Compares each source pixel with a seed colour and writes the distance as one byte.
 * distanceMapOfSourceToSeedColor builds the map and runs the kernel; processCPU then checks and
 * locks both storages and splits the rows into bands, and processCoreCores picks a row routine by
 * pixel layout. The packed, stepped and one-channel routines must agree on what a distance means,
 * which is why the two RGBA ones share pixelDistance.
 */
#include "engine/kernels/TavPrepareToBucketFillOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavColor.h"
#include "platform/TavParallel.h"
#include "platform/TavVectorWidth.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
const bool tavPrepareToBucketFillOperationRegistered = TavOperationRegistry::registerOperation<TavPrepareToBucketFillOperation>(
    QStringLiteral("TavPrepareToBucketFillOperation"));

// Tries all 65,026 possible products at compile time. The largest, 65025 × 32897 = 2,139,127,425,
// still fits 32 unsigned bits, so the multiplication cannot wrap.
constexpr bool divisionIsExactForEveryProduct()
{
    for (uint32_t n = 0; n <= 255u * 255u; ++n)
        if (TavPrepareToBucketFillOperation::divideBy255(n) != n / 255u) return false;
    return true;
}
static_assert(divisionIsExactForEveryProduct(), "the multiply-shift must equal integer division by 255");

// A seed component as an integer 0 … 255: times 255, truncated toward zero.
uint32_t seedComponent(double component)
{
    // Clamping before the cast keeps out-of-range components from wrapping: 0.5 gives 127, and 1.7
    // gives 255.
    return uint32_t(std::clamp(component, 0.0, 1.0) * 255.0);
}

struct SeedBytes {
    uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

// The helpers below take plain integers or whole vectors of lanes alike, so one formula serves
// the vector blocks and the pixels around them.
template <class T>
T maxOf(T a, T b)
{
    return a > b ? a : b;
}

template <class T>
T absoluteDifference(T a, uint32_t b)
{
    // The components are unsigned, so the smaller must be taken from the larger. With vectors both
    // differences are computed and the comparison picks one per lane, dropping the wrapped one.
    return a > b ? a - b : b - a;
}

// The distance of 8-bit RGBA components to the seed.
template <class T>
T pixelDistance(T red, T green, T blue, T alpha, SeedBytes seed)
{
    // For example, pixel (200, 100, 50, 128) against seed (255, 100, 50, 120) has colour distance
    // 55, scaled to floor(128 × 55 / 255) = 27; the alpha difference is 8, so the result is 27.
    const T colorDistance = maxOf(maxOf(absoluteDifference(red, seed.red), absoluteDifference(green, seed.green)), absoluteDifference(blue, seed.blue));
    return maxOf(absoluteDifference(alpha, seed.alpha), TavPrepareToBucketFillOperation::divideBy255(alpha * colorDistance));
}

// Packed pixels to a one-byte map, the usual case. A register's worth of pixels at a time are read
// as 32-bit words and split into components by shifts, in explicit vectors: the compiler's own loop
// vectoriser leaves this loop scalar at the optimisation level the project builds with.
void distanceRowPackedRGBA(const uint8_t* __restrict source, uint8_t* __restrict out, size_t width, SeedBytes seed)
{
    static_assert(std::endian::native == std::endian::little, "the word's low byte is the pixel's red");
    using Words = uint32_t __attribute__((vector_size(TavVectorWidth::kBytes)));
    using Bytes = uint8_t __attribute__((vector_size(TavVectorWidth::kBytes / 4)));
    constexpr size_t kLanes = sizeof(Words) / sizeof(uint32_t);
    size_t x = 0;
    // Only whole registers are taken here, so nothing is read or written past the row's end: with
    // 8 lanes and a width of 10, the last 2 pixels go to the scalar loop.
    for (; x + kLanes <= width; x += kLanes) {
        Words words;
        // A copy rather than a cast pointer, as a row need not start on a vector boundary.
        std::memcpy(&words, source + 4 * x, sizeof words);
        const Words distance = pixelDistance<Words>(words & 0xFF, (words >> 8) & 0xFF, (words >> 16) & 0xFF, words >> 24, seed);
        // Both terms of the distance are at most 255, so narrowing each lane to a byte loses
        // nothing.
        const Bytes narrowed = __builtin_convertvector(distance, Bytes);
        std::memcpy(out + x, &narrowed, sizeof narrowed);
    }
    for (; x < width; ++x) {
        const uint8_t* pixel = source + 4 * x;
        out[x] = uint8_t(pixelDistance<uint32_t>(pixel[0], pixel[1], pixel[2], pixel[3], seed));
    }
}

void distanceRowRGBA(const uint8_t* source, size_t sourceStep, uint8_t* out, size_t outStep, size_t width, SeedBytes seed)
{
    for (size_t x = 0; x < width; ++x) {
        const uint8_t* pixel = source + x * sourceStep;
        out[x * outStep] = uint8_t(pixelDistance<uint32_t>(pixel[0], pixel[1], pixel[2], pixel[3], seed));
    }
}

void distanceRowMono(const uint8_t* source, size_t sourceStep, uint8_t* out, size_t outStep, size_t width, uint32_t seedAlpha)
{
    // Only the first byte of each pixel counts, and the seed's colour plays no part.
    for (size_t x = 0; x < width; ++x) out[x * outStep] = uint8_t(absoluteDifference<uint32_t>(source[x * sourceStep], seedAlpha));
}
}  // namespace

void TavPrepareToBucketFillOperation::processCPU()
{
    const StorageRef& source = inputStorage1();
    const StorageRef& map = outputStorage();
    // Equal sizes matter because the bands take width and height from the source alone and index
    // the map with them.
    if (!source || !map || source->size() != map->size()) return;
    // Both locks are held here until every worker has finished; the workers use the raw pixel
    // pointers without locking themselves.
    const TavStorageLock reading(*source, TavStorageLock::Kind::Read);
    const TavStorageLock writing(*map, TavStorageLock::Kind::ReadAndWrite);
    if (!reading.hasPixels() || !writing.hasPixels()) return;
    // No more workers than rows, and at least one even for a height of 0, where the single band is
    // empty.
    const size_t cores = size_t(std::clamp(TavStorageManager::sharedInstance().cpuCores(), 1, std::max(source->height(), 1)));
    TavParallel::apply(cores, [this, cores](size_t core) { processCoreCores(core, cores); });
}

void TavPrepareToBucketFillOperation::processCoreCores(size_t core, size_t cores)
{
    const TavStorage2& source = *inputStorage1();
    const TavStorage2& map = *outputStorage();
    const QVariant parameter = parameters().value(QStringLiteral("seedColor"));
    // The type must match exactly: an absent seed or one of another type becomes the clear colour.
    const TavColor color = parameter.metaType() == QMetaType::fromType<TavColor>() ? parameter.value<TavColor>() : TavColor::clear();
    const SeedBytes seed{seedComponent(color.red()), seedComponent(color.green()), seedComponent(color.blue()), seedComponent(color.alpha())};

    const size_t width = size_t(source.width());
    const size_t sourceStep = size_t(source.bytesPerPixel());
    const size_t outStep = size_t(map.bytesPerPixel());
    const bool rgba = source.componentsPerPixel() == 4;
    // Each worker takes one band of neighbouring rows, so its reads stream through memory.
    const size_t height = size_t(source.height());
    // Multiplying before dividing makes each band end where the next begins: 10 rows over 4
    // workers give 0–1, 2–4, 5–6 and 7–9. No row is written twice, so the workers need no
    // synchronisation.
    for (size_t y = height * core / cores; y < height * (core + 1) / cores; ++y) {
        const uint8_t* in = source.data8() + y * size_t(source.bytesPerRow());
        uint8_t* out = map.data8() + y * size_t(map.bytesPerRow());
        if (rgba && sourceStep == 4 && outStep == 1)
            distanceRowPackedRGBA(in, out, width, seed);
        else if (rgba)
            distanceRowRGBA(in, sourceStep, out, outStep, width, seed);
        else
            distanceRowMono(in, sourceStep, out, outStep, width, seed.alpha);
    }
}

std::shared_ptr<TavStorage2> TavPrepareToBucketFillOperation::distanceMapOfSourceToSeedColor(const std::shared_ptr<TavStorage2>& source,
                                                                                            const TavColor& seed)
{
    constexpr int kDistanceFormat = 1;
    // The source must not be null, as its size is read here. The map starts clear, which is what
    // the caller gets if processCPU returns early.
    auto map = TavStorage2::createWithSizeColorFormat(source->size(), TavColor::clear(), kDistanceFormat);
    map->setName(QStringLiteral("Prepared Fill Storage"));
    map->allocRAM();
    map->markNotPlain();
    const auto prepare = TavOperation2::createOperation<TavPrepareToBucketFillOperation>();
    prepare->setParameterForName(QVariant::fromValue(seed), QStringLiteral("seedColor"));
    prepare->setInputStorage1(source);
    prepare->setOutputStorage(map);
    prepare->process();
    return map;
}
