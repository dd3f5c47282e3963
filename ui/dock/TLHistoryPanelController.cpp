/*
 * Registers the history panel's class name with the dock while the program loads, so that the
 * panel can be made by name.
 */
#include "ui/dock/TLHistoryPanelController.h"

#include "ui/dock/TLDockRegistry.h"

namespace {
const bool kHistoryPanelRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLHistoryPanelController"), [] { return TLHistoryPanelController::create(); });
}  // namespace

std::shared_ptr<TLHistoryPanelController> TLHistoryPanelController::create() { return std::shared_ptr<TLHistoryPanelController>(new TLHistoryPanelController); }
