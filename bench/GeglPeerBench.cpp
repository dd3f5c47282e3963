// The peers of the adjustments' applies in AdjustmentApplyBench.cpp: GEGL's matching operations
// over a 4096 x 4096 RGBA8 buffer of the same pattern, with the same settings, on the CPU with
// one thread per core: gegl:levels beside BM_Adjustment_Apply_Levels_4096, gegl:brightness-contrast
// beside BM_Adjustment_Apply_BrightnessContrast_4096, gegl:exposure beside
// BM_Adjustment_Apply_Exposure_4096, gegl:hue-chroma beside BM_Adjustment_Apply_HueSaturation_4096
// and gegl:stretch-contrast (each channel stretched on its own) beside BM_AutoAdjustment_Apply_4096;
// the sharpen and edge detect peers (gegl:unsharp-mask, gegl:high-pass, gegl:edge-sobel), and those
// of the streak blurs' applies in GaussianBlurFilterBench.cpp: gegl:motion-blur-linear,
// gegl:motion-blur-circular and gegl:motion-blur-zoom; gegl:lens-blur beside the depth of field's
// apply in DepthOfFieldBench.cpp; and those of the distort filters' applies in
// DistortFilterBench.cpp: gegl:whirl-pinch, gegl:waves and gegl:polar-coordinates.
// The render filters' applies in RenderFilterBench.cpp have gegl:plasma, gegl:perlin-noise,
// gegl:linear-sinusoid, gegl:checkerboard and gegl:vignette beside them; the pattern sources
// among them are cropped to the picture.
// Each iteration runs a fresh graph (so that no cache of the last run answers) from the input
// buffer into an RGBA8 output buffer. Without the library (libgegl-dev) they say so and skip.

#include <benchmark/benchmark.h>

#include <QThread>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

#if TAV_HAVE_GEGL
#include <gegl.h>
#endif

namespace {

constexpr int kSide = 4096;

#if TAV_HAVE_GEGL
// The library set up once for the program: CPU only, every core.
void initGegl()
{
    static const bool ready = [] {
        gegl_init(nullptr, nullptr);
        // The circular and zoom motion blurs are among the operations GEGL offers only to programs
        // that accept their licence; this benchmark program is not distributed.
        g_object_set(gegl_config(), "threads", QThread::idealThreadCount(), "use-opencl", FALSE, "application-license", "GPL3", nullptr);
        return true;
    }();
    (void)ready;
}

// The pattern of the benchmarks' patterned layer, in 8-bit RGBA with straight alpha.
GeglBuffer* patternedBuffer(const Babl* format)
{
    std::vector<uint8_t> bytes(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i * 7) >> 6) | 0x40;
    const GeglRectangle extent{0, 0, kSide, kSide};
    GeglBuffer* buffer = gegl_buffer_new(&extent, format);
    gegl_buffer_set(buffer, &extent, 0, format, bytes.data(), GEGL_AUTO_ROWSTRIDE);
    return buffer;
}
#endif

// The operation's settings: each a property of type double, boolean or integer.
using Settings = std::initializer_list<std::pair<const char*, std::variant<double, bool, int>>>;

// Runs the operation with the settings from the patterned buffer into an output buffer once per
// iteration.
void runGeglOperation(benchmark::State& state, const char* operation, Settings settings)
{
#if TAV_HAVE_GEGL
    initGegl();
    if (!gegl_has_operation(operation)) {
        state.SkipWithError("the peer's operation is not in this GEGL");
        return;
    }
    const Babl* format = babl_format("R'G'B'A u8");
    GeglBuffer* input = patternedBuffer(format);
    const GeglRectangle extent{0, 0, kSide, kSide};
    GeglBuffer* output = gegl_buffer_new(&extent, format);
    for (auto _ : state) {
        state.PauseTiming();
        GeglNode* graph = gegl_node_new();
        GeglNode* source = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", input, nullptr);
        GeglNode* adjust = gegl_node_new_child(graph, "operation", operation, nullptr);
        for (const auto& [name, value] : settings) {
            if (const bool* flag = std::get_if<bool>(&value))
                gegl_node_set(adjust, name, gboolean(*flag), nullptr);
            else if (const int* whole = std::get_if<int>(&value))
                gegl_node_set(adjust, name, gint(*whole), nullptr);
            else
                gegl_node_set(adjust, name, std::get<double>(value), nullptr);
        }
        GeglNode* sink = gegl_node_new_child(graph, "operation", "gegl:write-buffer", "buffer", output, nullptr);
        if (gegl_node_has_pad(adjust, "input")) {
            gegl_node_link_many(source, adjust, sink, nullptr);
        } else {
            // A pattern source reaches without end: the picture's extent of it.
            GeglNode* crop = gegl_node_new_child(graph, "operation", "gegl:crop", "width", double(kSide), "height", double(kSide), nullptr);
            gegl_node_link_many(adjust, crop, sink, nullptr);
        }
        state.ResumeTiming();
        gegl_node_process(sink);
        state.PauseTiming();
        g_object_unref(graph);
        state.ResumeTiming();
    }
    g_object_unref(output);
    g_object_unref(input);
    state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 4);
#else
    (void)operation;
    (void)settings;
    state.SkipWithError("the peer's library is not installed (GEGL, from libgegl-dev)");
#endif
}

// Levels 20 ... 235 of 255 to the full range.
void BM_Peer_Gegl_Levels_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:levels", {{"in-low", 20.0 / 255}, {"in-high", 235.0 / 255}, {"out-low", 0.0}, {"out-high", 1.0}});
}
BENCHMARK(BM_Peer_Gegl_Levels_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Brightness and contrast 20 %.
void BM_Peer_Gegl_BrightnessContrast_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:brightness-contrast", {{"brightness", 0.2}, {"contrast", 1.2}});
}
BENCHMARK(BM_Peer_Gegl_BrightnessContrast_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Half a stop brighter.
void BM_Peer_Gegl_Exposure_4096(benchmark::State& state) { runGeglOperation(state, "gegl:exposure", {{"exposure", 0.5}}); }
BENCHMARK(BM_Peer_Gegl_Exposure_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Hue turned by 30°, chroma pushed by 20.
void BM_Peer_Gegl_HueChroma_4096(benchmark::State& state) { runGeglOperation(state, "gegl:hue-chroma", {{"hue", 30.0}, {"chroma", 20.0}}); }
BENCHMARK(BM_Peer_Gegl_HueChroma_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Automatic levels: each channel stretched to the full range on its own.
void BM_Peer_Gegl_StretchContrast_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:stretch-contrast", {{"keep-colors", false}});
}
BENCHMARK(BM_Peer_Gegl_StretchContrast_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The peers of SharpenFilterBench.cpp. A gaussian of radius r there falls to 1/255 at r + 1: a
// standard deviation of (r + 1) / sqrt(2 ln 255), 0.9 for radius 2 and 6.3 for radius 20.
void BM_Peer_Gegl_UnsharpMask_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:unsharp-mask", {{"std-dev", 0.9}, {"scale", 1.0}, {"threshold", 0.0}});
}
BENCHMARK(BM_Peer_Gegl_UnsharpMask_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Peer_Gegl_HighPass_4096(benchmark::State& state) { runGeglOperation(state, "gegl:high-pass", {{"std-dev", 6.3}, {"contrast", 1.0}}); }
BENCHMARK(BM_Peer_Gegl_HighPass_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_Peer_Gegl_EdgeSobel_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:edge-sobel", {{"horizontal", true}, {"vertical", true}, {"keep-sign", false}});
}
BENCHMARK(BM_Peer_Gegl_EdgeSobel_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Beside BM_AddNoise_Apply_4096: uniform noise of ±0.2 on each colour channel on its own.
void BM_Peer_Gegl_NoiseRGB_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:noise-rgb",
                     {{"independent", true}, {"gaussian", false}, {"red", 0.2}, {"green", 0.2}, {"blue", 0.2}, {"alpha", 0.0}});
}
BENCHMARK(BM_Peer_Gegl_NoiseRGB_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Beside BM_Bloom_Apply_4096_R20: a glow of radius 20 above 80 % brightness.
void BM_Peer_Gegl_Bloom_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:bloom", {{"radius", 20.0}, {"threshold", 80.0}, {"strength", 100.0}});
}
BENCHMARK(BM_Peer_Gegl_Bloom_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Beside BM_FastDenoise_Apply_4096 and the denoise tiles (4096 x 4096 is 64 of them): the
// edge-preserving noise reduction.
void BM_Peer_Gegl_NoiseReduction_4096(benchmark::State& state) { runGeglOperation(state, "gegl:noise-reduction", {}); }
BENCHMARK(BM_Peer_Gegl_NoiseReduction_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A streak of 40 pixels along y, as BM_MotionBlur_Apply_4096_R40 ("angle" 0).
void BM_Peer_Gegl_MotionBlur_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:motion-blur-linear", {{"length", 40.0}, {"angle", 90.0}});
}
BENCHMARK(BM_Peer_Gegl_MotionBlur_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A 10° sweep around the middle, as BM_RadialBlur_Apply_4096_10deg.
void BM_Peer_Gegl_RadialBlur_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:motion-blur-circular", {{"center-x", 0.5}, {"center-y", 0.5}, {"angle", 10.0}});
}
BENCHMARK(BM_Peer_Gegl_RadialBlur_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Rays from the middle twice 80 pixels long at 4096 pixels from it, as BM_ZoomBlur_Apply_4096_R40.
void BM_Peer_Gegl_ZoomBlur_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:motion-blur-zoom", {{"center-x", 0.5}, {"center-y", 0.5}, {"factor", 160.0 / 4096}});
}
BENCHMARK(BM_Peer_Gegl_ZoomBlur_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A disc of radius 20 over every pixel, no highlight boost, as BM_DepthOfField_Apply_4096_R20.
void BM_Peer_Gegl_DepthOfField_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:lens-blur", {{"radius", 20.0}, {"highlight-factor", 0.0}, {"clip", true}});
}
BENCHMARK(BM_Peer_Gegl_DepthOfField_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Beside BM_Twirl_Apply_4096: a whirl of 180° over the largest circle in the picture.
void BM_Peer_Gegl_Twirl_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:whirl-pinch", {{"whirl", 180.0}, {"pinch", 0.0}, {"radius", 1.0}});
}
BENCHMARK(BM_Peer_Gegl_Twirl_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Beside BM_Pinch_Apply_4096: a pinch of 50 % over the same circle.
void BM_Peer_Gegl_Pinch_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:whirl-pinch", {{"whirl", 0.0}, {"pinch", 0.5}, {"radius", 1.0}});
}
BENCHMARK(BM_Peer_Gegl_Pinch_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Beside BM_CircleWaves_Apply_4096: ten waves from the middle to the rim of the circle.
void BM_Peer_Gegl_CircleWaves_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:waves", {{"x", 0.5}, {"y", 0.5}, {"amplitude", 30.0}, {"period", 2048.0 / 10}});
}
BENCHMARK(BM_Peer_Gegl_CircleWaves_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Beside BM_PolarCoordinates_Apply_4096: the whole picture wrapped into its disc.
void BM_Peer_Gegl_PolarCoordinates_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:polar-coordinates", {{"depth", 100.0}, {"polar", true}});
}
BENCHMARK(BM_Peer_Gegl_PolarCoordinates_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Beside BM_SeamlessPattern_Apply_4096: the picture made to tile (the operation has no settings).
void BM_Peer_Gegl_TileSeamless_4096(benchmark::State& state) { runGeglOperation(state, "gegl:tile-seamless", {}); }
BENCHMARK(BM_Peer_Gegl_TileSeamless_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The peers of the stylize filters' applies in StylizeFilterBench.cpp, at the filters' defaults.
// Scatter up to 10 pixels, as BM_Diffuse_Apply_4096.
void BM_Peer_Gegl_NoiseSpread_4096(benchmark::State& state) { runGeglOperation(state, "gegl:noise-spread", {{"amount-x", 10}, {"amount-y", 10}}); }
BENCHMARK(BM_Peer_Gegl_NoiseSpread_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Light from 90°, 4 pixels deep, as BM_Emboss_Apply_4096.
void BM_Peer_Gegl_Emboss_4096(benchmark::State& state) { runGeglOperation(state, "gegl:emboss", {{"azimuth", 90.0}, {"depth", 4}}); }
BENCHMARK(BM_Peer_Gegl_Emboss_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The layer as its own bump map, light from 90°, 4 pixels deep, as BM_Bumpmap_Apply_4096.
void BM_Peer_Gegl_BumpMap_4096(benchmark::State& state) { runGeglOperation(state, "gegl:bump-map", {{"azimuth", 90.0}, {"depth", 4}}); }
BENCHMARK(BM_Peer_Gegl_BumpMap_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Streaks of up to 40 pixels, as BM_Wind_Apply_4096.
void BM_Peer_Gegl_Wind_4096(benchmark::State& state) { runGeglOperation(state, "gegl:wind", {{"strength", 40}}); }
BENCHMARK(BM_Peer_Gegl_Wind_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A screen of period 10, as BM_Halftone_Apply_4096.
void BM_Peer_Gegl_Newsprint_4096(benchmark::State& state) { runGeglOperation(state, "gegl:newsprint", {{"period", 10.0}}); }
BENCHMARK(BM_Peer_Gegl_Newsprint_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Cells of 20 pixels, as BM_Pixelize_Apply_4096_S20.
void BM_Peer_Gegl_Pixelize_4096(benchmark::State& state) { runGeglOperation(state, "gegl:pixelize", {{"size-x", 20}, {"size-y", 20}}); }
BENCHMARK(BM_Peer_Gegl_Pixelize_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Beside BM_Clouds_Apply_4096: the fractal plasma over the picture.
void BM_Peer_Gegl_Plasma_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:plasma", {{"turbulence", 1.0}, {"width", kSide}, {"height", kSide}});
}
BENCHMARK(BM_Peer_Gegl_Plasma_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One octave of cells of 20 pixels, as BM_PerlinNoise_Apply_4096.
void BM_Peer_Gegl_PerlinNoise_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:perlin-noise", {{"scale", 1.0 / 20}, {"n", 1}});
}
BENCHMARK(BM_Peer_Gegl_PerlinNoise_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Horizontal bands of a period of 20 pixels, as BM_Stripes_Apply_4096.
void BM_Peer_Gegl_LinearSinusoid_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:linear-sinusoid", {{"x-period", 1e9}, {"y-period", 20.0}});
}
BENCHMARK(BM_Peer_Gegl_LinearSinusoid_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Squares of 10 pixels, as BM_Checkerboard_Apply_4096.
void BM_Peer_Gegl_Checkerboard_4096(benchmark::State& state) { runGeglOperation(state, "gegl:checkerboard", {{"x", 10}, {"y", 10}}); }
BENCHMARK(BM_Peer_Gegl_Checkerboard_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// An ellipse of 1.5 times the picture with a soft 80 % of its radius, as BM_Vignette_Apply_4096.
void BM_Peer_Gegl_Vignette_4096(benchmark::State& state)
{
    runGeglOperation(state, "gegl:vignette", {{"radius", 1.5}, {"softness", 0.8}, {"proportion", 1.0}});
}
BENCHMARK(BM_Peer_Gegl_Vignette_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
