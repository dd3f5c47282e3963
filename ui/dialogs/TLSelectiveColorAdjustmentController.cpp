/*
 * Registers the controller under its name during static initialisation and names its ten pages
 * once the base class has loaded the window.
 */
#include "ui/dialogs/TLSelectiveColorAdjustmentController.h"

namespace {
// Nothing reads this constant; it exists so that its initialiser makes the registration.
[[maybe_unused]] const bool TLSelectiveColorAdjustmentControllerRegistered =
    TLFilterController::registerControllerName(TLSelectiveColorAdjustmentController::kControllerName, TLFilterController::factoryOf<TLSelectiveColorAdjustmentController>());
}  // namespace

TLSelectiveColorAdjustmentController::TLSelectiveColorAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent) : TLAdjustmentController(std::move(tool), parent) {}

void TLSelectiveColorAdjustmentController::windowDidLoad()
{
    TLAdjustmentController::windowDidLoad();
    namePages(1, {"masterView", "redsView", "yellowsView", "greensView", "cyansView", "bluesView", "magentasView", "whitesView",
                  "neutralsView", "blacksView"});
}
