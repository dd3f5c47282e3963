// The palette from a photo: a request for the swatches of a 4096 x 4096 photo-like picture once
// its colour histogram is built (the cut, the style's half and the hue order), as a change of the
// count or the style costs it. Argument: the style (1 all 24 colours, 4 the lighter 24 of 48).
// Read against BM_Memcpy_64MiB.

#include "BenchSupport.h"

#include "engine/features/TavPaletteFeature.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Smooth colour fields with a fine grain, as a photo has: many distinct colours in every box.
QImage photoLikePicture(int side)
{
    QImage picture(side, side, QImage::Format_RGBA8888);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side, v = double(y) / side;
            const uint32_t grain = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 28;
            const auto channel = [&](double value) { return uint32_t(std::clamp(value * 235 + grain, 0.0, 255.0)); };
            const uint32_t r = channel(0.5 + 0.5 * std::sin(6 * u + 2 * v));
            const uint32_t g = channel(0.5 + 0.5 * std::sin(4 * v + 1));
            const uint32_t b = channel(u * v);
            row[x] = r | g << 8 | b << 16 | 0xFFu << 24;
        }
    }
    return picture;
}

void BM_Palette_ColorItems_4096Photo(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({64, 64});
    const auto palette = std::dynamic_pointer_cast<TavPaletteFeature>(TavImageFeature::createWithClassImage(TavPaletteFeature::kClassName, image));
    palette->setImage(photoLikePicture(4096));
    image->properties()->setIntegerForKey(4, TavPaletteFeature::kNumberOfColorsKey);
    image->properties()->setIntegerForKey(int(state.range(0)), TavPaletteFeature::kStyleKey);
    // The first request builds the histogram.
    benchmark::DoNotOptimize(palette->colorItems());
    for (auto _ : state) benchmark::DoNotOptimize(palette->colorItems());
    state.counters["swatches"] = double(palette->lastSwatches().size());
    palette->cleanup();
}
BENCHMARK(BM_Palette_ColorItems_4096Photo)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
