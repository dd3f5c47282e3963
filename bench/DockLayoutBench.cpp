// One full layout pass of the main window's default dock tree in a 1600 × 1000 window: the row of
// options bar, tool bar, canvas area and panels column, and the column's two tabbed groups. It runs
// on every resize event of the main window.

#include "app/shell/TLRootDockController.h"

#include <QWidget>

#include <benchmark/benchmark.h>

static void BM_DockTree_Layout_Default(benchmark::State& state)
{
    TLRootDockController root;
    root.view()->resize(1600, 1000);
    root.layoutDocks();
    int width = 1600;
    for (auto _ : state) {
        // A window being resized: the row's size changes between passes.
        width = width == 1600 ? 1599 : 1600;
        root.view()->resize(width, 1000);
        root.layoutDocks();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DockTree_Layout_Default)->Unit(benchmark::kMicrosecond);
