/*
 * Registers the Color panel's factory under its class name during static initialisation, so that
 * the dock registry can create the panel by name.
 */
#include "ui/dock/TLColorPanelController.h"

#include "ui/dock/TLDockRegistry.h"

namespace {
const bool kColorPanelRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLColorPanelController"), [] { return TLColorPanelController::create(); });
}  // namespace

std::shared_ptr<TLColorPanelController> TLColorPanelController::create() { return std::shared_ptr<TLColorPanelController>(new TLColorPanelController); }
