// One key press that names no tool, through the key monitors of 20 tool bar buttons over the
// application's tools library: every button's filter looks at the current tool of every pack and
// then at every tool of the library before the key passes on. It runs for every key press of the
// application.

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "ui/dock/TLToolMacButton2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

static void BM_ToolShortcut_KeyDown_20Buttons(benchmark::State& state)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    std::shared_ptr<TavTool> shown;
    for (const auto& item : tools->tools())
        if ((shown = std::dynamic_pointer_cast<TavTool>(item)) && !shown->iconName().isEmpty()) break;
    if (!shown) {
        state.SkipWithError("no tool with an icon in the library");
        return;
    }
    std::vector<std::unique_ptr<TLToolMacButton2>> buttons;
    for (int i = 0; i < 20; ++i) buttons.push_back(std::make_unique<TLToolMacButton2>(QRect(0, 32 * i, 41, 28), shown, true));
    QWidget receiver;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backslash, Qt::NoModifier, QStringLiteral("\\"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backslash, Qt::NoModifier, QStringLiteral("\\"));
    for (auto _ : state) {
        QApplication::sendEvent(&receiver, &press);
        QApplication::sendEvent(&receiver, &release);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ToolShortcut_KeyDown_20Buttons)->Unit(benchmark::kMicrosecond);
