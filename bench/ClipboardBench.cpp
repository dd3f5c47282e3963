// The clipboard commands on a 4096 x 4096 picture: a copy (render, trim, offer; the PNG and BMP
// encodings are made only when a reader asks) and a paste of a PNG another program offered
// (header check, decode, new layer).

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavMemoryPasteboard.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include "BenchLayers.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kClipboardSide = 4096;

// A document of one raster layer whose tiles hold varied pixels, selected.
std::shared_ptr<TavImage3> clipboardBenchDocument()
{
    auto image = TavImage3::createWithSize({kClipboardSide, kClipboardSide});
    benchPatternedLayer(image, kClipboardSide);
    image->renders().cleanDisplayBuffer();
    return image;
}

// The clipboard in memory for the fixture's life; the installed one comes back afterwards.
class ClipboardBenchPasteboard {
public:
    ClipboardBenchPasteboard() : m_previous(TavPasteboard::shared()) { TavPasteboard::setShared(pasteboard); }
    ~ClipboardBenchPasteboard() { TavPasteboard::setShared(m_previous); }
    std::shared_ptr<TavMemoryPasteboard> pasteboard = std::make_shared<TavMemoryPasteboard>();

private:
    std::shared_ptr<TavPasteboard> m_previous;
};

void BM_Clipboard_Copy_4096(benchmark::State& state)
{
    const ClipboardBenchPasteboard clipboard;
    const auto image = clipboardBenchDocument();
    for (auto _ : state) {
        image->clipboard().editCopyMerged();
        state.PauseTiming();
        clipboard.pasteboard->clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kClipboardSide) * kClipboardSide * 4);
}
BENCHMARK(BM_Clipboard_Copy_4096)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Clipboard_Paste_4096(benchmark::State& state)
{
    const ClipboardBenchPasteboard clipboard;
    const auto image = clipboardBenchDocument();
    image->clipboard().editCopyMerged();
    const QByteArray png = clipboard.pasteboard->dataForType(TavPasteboard::kPNGType);
    clipboard.pasteboard->clear();
    clipboard.pasteboard->setDataForType(png, TavPasteboard::kPNGType);
    for (auto _ : state) {
        image->clipboard().editPaste();
        state.PauseTiming();
        const auto pasted = image->activeLayer();
        image->undoManager()->removeAllActions();
        image->rootLayers()->deleteMerger(pasted);
        pasted->cleanup();
        state.ResumeTiming();
    }
    state.counters["png_bytes"] = double(png.size());
    state.SetBytesProcessed(state.iterations() * int64_t(kClipboardSide) * kClipboardSide * 4);
}
BENCHMARK(BM_Clipboard_Paste_4096)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
