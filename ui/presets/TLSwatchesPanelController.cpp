#include "ui/presets/TLSwatchesPanelController.h"

#include "ui/dock/TLDockRegistry.h"

namespace {
const bool kTLSwatchesPanelControllerRegistered = TLDockRegistry::registerClassName(QStringLiteral("TLSwatchesPanelController"), [] { return TLSwatchesPanelController::create(); });
}  // namespace

std::shared_ptr<TLSwatchesPanelController> TLSwatchesPanelController::create() { return std::shared_ptr<TLSwatchesPanelController>(new TLSwatchesPanelController); }
