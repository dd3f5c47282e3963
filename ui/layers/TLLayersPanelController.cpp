#include "ui/layers/TLLayersPanelController.h"

#include "ui/dock/TLDockRegistry.h"

namespace {
const bool kTLLayersPanelControllerRegistered = TLDockRegistry::registerClassName(QStringLiteral("TLLayersPanelController"), [] { return TLLayersPanelController::create(); });
}  // namespace

std::shared_ptr<TLLayersPanelController> TLLayersPanelController::create() { return std::shared_ptr<TLLayersPanelController>(new TLLayersPanelController); }
