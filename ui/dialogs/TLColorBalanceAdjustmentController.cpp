/*
 * Registers the controller's factory under kControllerName during static initialisation and, after
 * the base class has done its own loading, hands the names of the three tone range pages to
 * namePages.
 */
#include "ui/dialogs/TLColorBalanceAdjustmentController.h"

namespace {
[[maybe_unused]] const bool TLColorBalanceAdjustmentControllerRegistered =
    TLFilterController::registerControllerName(TLColorBalanceAdjustmentController::kControllerName, TLFilterController::factoryOf<TLColorBalanceAdjustmentController>());
}  // namespace

TLColorBalanceAdjustmentController::TLColorBalanceAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent) : TLAdjustmentController(std::move(tool), parent) {}

void TLColorBalanceAdjustmentController::windowDidLoad()
{
    TLAdjustmentController::windowDidLoad();
    namePages(1, {"shadowsView", "midtonesView", "highlightsView"});
}
