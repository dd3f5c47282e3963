#include "ui/dialogs/TLLevelsAdjustmentController.h"

namespace {
[[maybe_unused]] const bool tlLevelsAdjustmentControllerRegistered =
    TLFilterController::registerControllerName(TLLevelsAdjustmentController::kControllerName, TLFilterController::factoryOf<TLLevelsAdjustmentController>());
}  // namespace

TLLevelsAdjustmentController::TLLevelsAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent)
    : TLAdjustmentController(std::move(tool), parent)
{
}

void TLLevelsAdjustmentController::windowDidLoad()
{
    TLAdjustmentController::windowDidLoad();
    namePages(1, {"masterView", "redView", "greenView", "blueView", "alphaView"});
}
