// One switch of the options strip from the paint tool's bar to the free transform tool's bar and
// back, as a shortcut switch makes it: the shown bar is cleaned up and released, the next one is
// created by the tool's controller name, its layout built and bound to the tool's and its brush's
// properties. The figure is per switch (half a round trip). The tools come from the application's
// tools library. Where a tool's own bar is not registered in this program, a bar whose layout
// holds one bound caption per property of the tool and of its brush stands in for it.

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "ui/controls/TLDragLabel.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLOptions2Controller.h"
#include "ui/dock/TLToolOptions2Controller.h"
#include "ui/dock/TLToolOptionsRegistry.h"

#include <QCoreApplication>
#include <QHBoxLayout>

#include <benchmark/benchmark.h>

namespace {

class BenchOptionsBar : public TLToolOptions2Controller {
public:
    BenchOptionsBar() : TLToolOptions2Controller(QStringLiteral("BenchOptionsBar")) {}
};

QWidget* captionPerProperty(TLToolOptions2Controller& bar)
{
    auto* view = new QWidget;
    auto* layout = new QHBoxLayout(view);
    QStringList keys = bar.tool()->properties()->allKeys();
    if (bar.tool()->needsBrush() && bar.tool()->brushItem()) keys += bar.tool()->brushItem()->properties()->allKeys();
    for (const QString& key : keys) {
        auto* caption = new TLDragLabel(view);
        caption->setPropertyName(key);
        layout->addWidget(caption);
    }
    return view;
}

void registerStandInBarUnlessRegistered(const QString& controllerName)
{
    if (TLToolOptionsRegistry::createWithClassName(controllerName)) return;
    TLLayoutRegistry<TLToolOptions2Controller>::registerLayoutName(QStringLiteral("BenchOptionsBar"), captionPerProperty);
    TLToolOptionsRegistry::registerClassName<BenchOptionsBar>(controllerName);
}

}  // namespace

static void BM_OptionsBar_Swap_PaintToTransform(benchmark::State& state)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto paint = std::dynamic_pointer_cast<TavTool>(tools->toolByType(TavTool::kPaintType));
    const auto transform = std::dynamic_pointer_cast<TavTool>(tools->toolByClass(QStringLiteral("TavFreeTransformTool")));
    if (!paint || !transform) {
        state.SkipWithError("no paint or free transform tool in the library");
        return;
    }
    for (const auto& tool : {paint, transform}) registerStandInBarUnlessRegistered(tool->controllerName());
    const auto dock = TLOptions2Controller::create();
    dock->view()->resize(1200, TLOptions2Controller::kHeight);
    dock->showOptionsForTool(paint);
    for (auto _ : state) {
        dock->showOptionsForTool(transform);
        dock->showOptionsForTool(paint);
        // The released bars' views go on the next turn, as they do in the application.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    dock->showOptionsForTool(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.SetItemsProcessed(2 * int64_t(state.iterations()));
}
BENCHMARK(BM_OptionsBar_Swap_PaintToTransform)->Unit(benchmark::kMillisecond);
