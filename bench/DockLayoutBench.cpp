// One full layout pass of the main window's default dock tree in a shown 1600 × 1000 window: the
// row of options bar, tool bar, canvas area and panels column, and the column's two tabbed groups.
// The shell lays the tree out on every resize and move of the main window and once more on the
// next turn; the figure is the pass itself over settled frames (what the views do with a new size,
// such as the canvas reallocating its GL buffers, is theirs).

#include "app/shell/TLRootDockController.h"

#include <QWidget>

#include <benchmark/benchmark.h>

static void BM_DockTree_Layout_Default(benchmark::State& state)
{
    TLRootDockController root;
    root.view()->resize(1600, 1000);
    root.view()->show();
    root.layoutDocks();
    for (auto _ : state) {
        root.layoutDocks();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DockTree_Layout_Default)->Unit(benchmark::kMicrosecond);
