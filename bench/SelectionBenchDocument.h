#pragma once
// A 4096 x 4096 document for the selection benchmarks: its mask painted straight into the tiles,
// and a command timed with the undo steps it keeps dropped outside the timing.

#include "engine/image/TavImage3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/layers/TavSelectionRenderer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 4096;

class SelectionDocument {
public:
    SelectionDocument() : image(TavImage3::createWithSize(TavSize(kSide, kSide))), mask(image->selectable())
    {
        TavSelectionRenderer::setActiveViewSource([] {
            return TavSelectionRenderer::View{QTransform::fromScale(0.25, 0.25), TavSize(1024, 1024), 3};
        });
    }
    ~SelectionDocument()
    {
        TavSelectionRenderer::setActiveViewSource(nullptr);
        image->undoManager()->removeAllActions();
    }
    // Mask values written straight into the tiles.
    template <class F>
    void paint(F valueAt)
    {
        const auto storage = TavStorage2::createWithSizeColorFormat(TavSize(kSide, kSide), TavColor::clear(), 1);
        storage->allocRAM();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) storage->data8()[qsizetype(y) * storage->bytesPerRow() + x] = valueAt(x, y);
        storage->markNotPlain();
        mask->getTiledBuffer()->applyRAMStorageWithRect(*storage, TavRect(0, 0, kSide, kSide));
        storage->cleanup();
        mask->updateMarchingAnts();
    }

    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavSelectable> mask;
};

// The undo steps a command keeps are dropped outside the timing.
template <class Command>
void runCommand(benchmark::State& state, SelectionDocument& document, Command command)
{
    for (auto _ : state) {
        command();
        state.PauseTiming();
        document.image->undoManager()->removeAllActions();
        state.ResumeTiming();
    }
}

}  // namespace
