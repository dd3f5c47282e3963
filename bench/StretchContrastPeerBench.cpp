// The peer of BM_AutoAdjustment_Apply_4096: GEGL's automatic levels (gegl:stretch-contrast, each
// channel stretched on its own) over the same kind of 4096 x 4096 RGBA 8-bit picture, from one
// buffer of pixels into another, on the CPU with as many threads as the machine has. Bytes are the
// picture's RGBA bytes, as there.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#if TAV_HAVE_GEGL
#include <gegl.h>
#endif

namespace {

constexpr int kPeerSide = 4096;

void BM_Peer_Gegl_StretchContrast_4096(benchmark::State& state)
{
#if TAV_HAVE_GEGL
    static const bool initialised = [] {
        gegl_init(nullptr, nullptr);
        g_object_set(gegl_config(), "threads", int(std::max(1u, std::thread::hardware_concurrency())), "use-opencl", FALSE, nullptr);
        return true;
    }();
    (void)initialised;
    const Babl* format = babl_format("R'G'B'A u8");
    const GeglRectangle rect{0, 0, kPeerSide, kPeerSide};
    std::vector<uint8_t> pixels(size_t(kPeerSide) * kPeerSide * 4), result(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 7) >> 6) | 0x40;
    GeglBuffer* input = gegl_buffer_new(&rect, format);
    gegl_buffer_set(input, &rect, 0, format, pixels.data(), GEGL_AUTO_ROWSTRIDE);
    for (auto _ : state) {
        // A graph of its own each time, so that nothing is taken from the last run's cache.
        GeglNode* graph = gegl_node_new();
        GeglNode* source = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", input, nullptr);
        GeglNode* stretch = gegl_node_new_child(graph, "operation", "gegl:stretch-contrast", "keep-colors", FALSE, nullptr);
        gegl_node_link(source, stretch);
        gegl_node_blit(stretch, 1.0, &rect, format, result.data(), GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
        g_object_unref(graph);
        benchmark::DoNotOptimize(result.data());
    }
    g_object_unref(input);
    state.SetBytesProcessed(state.iterations() * int64_t(kPeerSide) * kPeerSide * 4);
#else
    state.SkipWithError("GEGL was not found when the benchmarks were built (Debian: libgegl-dev)");
#endif
}
BENCHMARK(BM_Peer_Gegl_StretchContrast_4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
