/*
 * Registers the controller under its name during static initialisation and names nine pages after
 * the base class has loaded the window.
 */
#include "ui/dialogs/TLSelectiveHSLAdjustmentController.h"

namespace {
[[maybe_unused]] const bool TLSelectiveHSLAdjustmentControllerRegistered =
    TLFilterController::registerControllerName(TLSelectiveHSLAdjustmentController::kControllerName, TLFilterController::factoryOf<TLSelectiveHSLAdjustmentController>());
}  // namespace

TLSelectiveHSLAdjustmentController::TLSelectiveHSLAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent) : TLAdjustmentController(std::move(tool), parent) {}

void TLSelectiveHSLAdjustmentController::windowDidLoad()
{
    TLAdjustmentController::windowDidLoad();
    // Without masterView the list starts at redsView and 2, where the selective colour window
    // passes 1.
    namePages(2, {"redsView", "yellowsView", "greensView", "cyansView", "bluesView", "magentasView", "whitesView", "neutralsView",
                  "blacksView"});
}
