#include "ui/presets/TLBrushesPanelController.h"

#include "ui/dock/TLDockRegistry.h"

namespace {
const bool kTLBrushesPanelControllerRegistered = TLDockRegistry::registerClassName(QStringLiteral("TLBrushesPanelController"), [] { return TLBrushesPanelController::create(); });
}  // namespace

std::shared_ptr<TLBrushesPanelController> TLBrushesPanelController::create() { return std::shared_ptr<TLBrushesPanelController>(new TLBrushesPanelController); }
