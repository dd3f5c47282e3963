// Brush dabs drawn into one 512 x 512 RGBA tile, a batch of 32 dabs per iteration finished with
// glFinish, for tip sizes 8, 32, 128 and 512: the main dab read through framebuffer fetch
// ("fetch"), the main dab sampling the tile, which copies the whole tile once per dab ("copy"),
// and plain coverage with fixed blending ("glmono"). A batch is drawn as the paint drawable draws
// a run of dabs, the operation keeping the large dabs its CPU path draws until the batch's end.
// Each batch ends with the tile's texture up to date, whose upload "upload_us" times per batch;
// "draw_us" times the dabs themselves, to set beside a peer that has no texture to update.
// The AlongStroke variants draw the dabs of BM_Peer_LibMyPaint_DabsAlongStroke's stroke,
// overlapping as a painter's do, where the others scatter them over the tile. Items are dabs;
// "Mpx" counts tip pixels. Rates are in wall time: the GL driver draws on threads of its own.

#include "engine/dabs/TavDabCoverage.h"
#include "engine/dabs/TavDabOperation.h"
#include "engine/dabs/TavDabRow.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"

#include "BenchSupport.h"
#include "StrokeDabPath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kTile = 512;
constexpr int kDabsPerBatch = 32;

// A soft disc, as a round tip renders.
std::shared_ptr<TavStorage2> discTip(int side)
{
    auto tip = TavStorage2::createWithSizeColorFormat(TavSize(side, side), std::nullopt, 1);
    if (!tip->lockInRAMToWrite()) {
        tip->cleanup();
        return nullptr;
    }
    const double r = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            tip->data8()[size_t(y) * size_t(tip->bytesPerRow()) + size_t(x)] = uint8_t(d >= 1 ? 0 : 255 * (1 - d * d));
        }
    tip->unlock();
    return tip;
}

void drawDabs(benchmark::State& state, int side, const char* operationName, bool alongStroke)
{
    if (std::string(operationName) == "TavDrawMonoFetchOperation" && !TavGPUContext::deviceSupportsFramebufferReads()) {
        state.SkipWithError("the GL context has no framebuffer fetch");
        return;
    }
    auto tile = benchFilledStorage(kTile, kTile, 0);
    auto tip = discTip(side);
    if (!tile || !tip) {
        state.SkipWithError("no memory for the tile");
        return;
    }
    auto op = TavOperationRegistry::createRequiredOperationWithName(QLatin1String(operationName));
    op->setDrawCircleDiameter(-1);
    op->setDrawCircleRandomSeed(-1);
    op->setStampSize(TavSize(side, side));
    op->setInputAlpha(0.3f);
    op->setMaxAlpha(1);
    op->setApplyInputColor(true);
    op->setInputColorPixel(TavColor(0.8, 0.3, 0.1, 1));
    if (!op->glBlending()) op->setInputStorage1(tile);
    op->setInputStorage2(tip);
    op->setOutputStorage(tile);
    op->setOutputRect(TavRect(0, 0, kTile, kTile));

    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    const int span = kTile - side + 1;
    BenchPartTimer draws, uploads;
    long drawn = 0;
    const auto dabOrigin = [&](int i) {
        if (!alongStroke) return TavPoint((i * 97) % span, (i * 193) % span);
        const benchstroke::Centre centre = benchstroke::dabCentre(drawn + i, side);
        // On whole pixels, as the scattered dabs are, so the tip's texels fall on pixels.
        return TavPoint(std::floor(centre.x - side / 2.0), std::floor(centre.y - side / 2.0));
    };
    const auto dabOperation = std::dynamic_pointer_cast<TavDabOperation>(op);
    const auto batch = [&] {
        // The GPU's dabs are waited for, so that their drawing is not counted as uploads.
        draws.time([&] {
            dabOperation->setDefersCPUDabs(true);
            for (int i = 0; i < kDabsPerBatch; ++i) {
                op->setInputRect(TavRect(dabOrigin(i), TavSize(side, side)));
                op->process();
            }
            dabOperation->setDefersCPUDabs(false);
            gl.glFinish();
        });
        drawn += kDabsPerBatch;
        // The dabs the CPU drew reach the texture through the call of a pass that shows the tile.
        uploads.time([&] { tile->textureToRead(); });
        gl.glFinish();
    };
    batch();  // programs and textures made on first use
    draws.reset();
    uploads.reset();
    for (auto _ : state) batch();
    const double dabs = double(state.iterations()) * kDabsPerBatch;
    state.SetItemsProcessed(int64_t(dabs));
    state.counters["Mpx"] = benchmark::Counter(dabs * side * side / 1e6, benchmark::Counter::kIsRate);
    draws.report(state, "draw_us");
    uploads.report(state, "upload_us");
    tile->cleanup();
    tip->cleanup();
}

// The coverage rows of a round tip of hardness 0.9 with a soft edge, as the freehand tool's
// default brush draws it, over the dab's pixel box. Items are dabs.
void roundCoverage(benchmark::State& state, int side)
{
    TavDabCoverage::RoundTip round;
    round.diameter = float(side);
    round.hardness = 0.9f;
    round.edgeSoftness = 1.0f;
    round.centerX = round.centerY = float(side) / 2 + 1.3f;
    const int box = side + 3;
    TavDabCoverage coverage(round);
    std::vector<float> rows(size_t(box) * size_t(TavDabRow::paddedCount(box)));
    std::vector<TavDabCoverage::Span> spans(static_cast<size_t>(box));
    for (auto _ : state) {
        coverage.setColumns(0, box);
        coverage.rows(0, box, 1, rows.data(), spans.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

const bool registered = [] {
    for (const int side : {8, 32})
        benchmark::RegisterBenchmark(("BM_DabCoverage_Round/" + std::to_string(side)).c_str(),
                                     [side](benchmark::State& state) { roundCoverage(state, side); });
    const std::pair<const char*, const char*> paths[] = {
        {"fetch", "TavDrawMonoFetchOperation"}, {"copy", "TavDrawMonoOperation"}, {"glmono", "TavDrawGLMonoOperation"}};
    for (const int side : {8, 32, 128, 512})
        for (const bool alongStroke : {false, true})
            for (const auto& [path, operation] : paths)
                benchmark::RegisterBenchmark(
                    ((alongStroke ? "BM_Stroke_DrawDabsAlongStroke/" : "BM_Stroke_DrawDabs/") + std::to_string(side) + "/" + path).c_str(),
                    [side, operation = operation, alongStroke](benchmark::State& state) { drawDabs(state, side, operation, alongStroke); })
                    ->Unit(benchmark::kMicrosecond)
                    ->UseRealTime();
    return true;
}();

}  // namespace
