#include "engine/kernels/TavPrepareToBucketFillOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavColor.h"
#include "platform/TavParallel.h"

#include <algorithm>
#include <cstdlib>

namespace {
const bool tavPrepareToBucketFillOperationRegistered = TavOperationRegistry::registerOperation<TavPrepareToBucketFillOperation>(
    QStringLiteral("TavPrepareToBucketFillOperation"));

constexpr bool divisionIsExactForEveryProduct()
{
    for (uint32_t n = 0; n <= 255u * 255u; ++n)
        if (TavPrepareToBucketFillOperation::divideBy255(n) != n / 255u) return false;
    return true;
}
static_assert(divisionIsExactForEveryProduct(), "the multiply-shift must equal integer division by 255");

// A seed component as an integer 0 … 255: times 255, truncated toward zero.
int seedComponent(double component)
{
    return int(std::clamp(component, 0.0, 1.0) * 255.0);
}

struct SeedBytes {
    int red = 0, green = 0, blue = 0, alpha = 0;
};

// The distance of one 8-bit RGBA pixel to the seed.
inline uint8_t pixelDistance(const uint8_t* pixel, SeedBytes seed)
{
    const int alpha = pixel[3];
    const int colorDistance = std::max(std::max(std::abs(pixel[0] - seed.red), std::abs(pixel[1] - seed.green)), std::abs(pixel[2] - seed.blue));
    const uint32_t weighted = TavPrepareToBucketFillOperation::divideBy255(uint32_t(alpha * colorDistance));
    return uint8_t(std::max(uint32_t(std::abs(alpha - seed.alpha)), weighted));
}

// Packed pixels to a one-byte map, the usual case, in blocks the compiler vectorises.
void distanceRowPackedRGBA(const uint8_t* __restrict source, uint8_t* __restrict out, size_t width, SeedBytes seed)
{
    TavKernelRows::inVectorBlocks(width, [&](size_t first, auto count) {
        for (size_t x = first; x < first + count; ++x) out[x] = pixelDistance(source + 4 * x, seed);
    });
}

void distanceRowRGBA(const uint8_t* source, size_t sourceStep, uint8_t* out, size_t outStep, size_t width, SeedBytes seed)
{
    for (size_t x = 0; x < width; ++x) out[x * outStep] = pixelDistance(source + x * sourceStep, seed);
}

void distanceRowMono(const uint8_t* source, size_t sourceStep, uint8_t* out, size_t outStep, size_t width, int seedAlpha)
{
    for (size_t x = 0; x < width; ++x) out[x * outStep] = uint8_t(std::abs(source[x * sourceStep] - seedAlpha));
}
}  // namespace

void TavPrepareToBucketFillOperation::processCPU()
{
    const StorageRef& source = inputStorage1();
    const StorageRef& map = outputStorage();
    if (!source || !map || source->size() != map->size()) return;
    const TavStorageLock reading(*source, TavStorageLock::Kind::Read);
    const TavStorageLock writing(*map, TavStorageLock::Kind::ReadAndWrite);
    if (!reading.hasPixels() || !writing.hasPixels()) return;
    const size_t cores = size_t(std::clamp(TavStorageManager::sharedInstance().cpuCores(), 1, std::max(source->height(), 1)));
    TavParallel::apply(cores, [this, cores](size_t core) { processCoreCores(core, cores); });
}

void TavPrepareToBucketFillOperation::processCoreCores(size_t core, size_t cores)
{
    const TavStorage2& source = *inputStorage1();
    const TavStorage2& map = *outputStorage();
    const QVariant parameter = parameters().value(QStringLiteral("seedColor"));
    const TavColor color = parameter.metaType() == QMetaType::fromType<TavColor>() ? parameter.value<TavColor>() : TavColor::clear();
    const SeedBytes seed{seedComponent(color.red()), seedComponent(color.green()), seedComponent(color.blue()), seedComponent(color.alpha())};

    const size_t width = size_t(source.width());
    const size_t sourceStep = size_t(source.bytesPerPixel());
    const size_t outStep = size_t(map.bytesPerPixel());
    const bool rgba = source.componentsPerPixel() == 4;
    // Each worker takes one band of neighbouring rows, so its reads stream through memory.
    const size_t height = size_t(source.height());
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
