#include "ui/dock/TLPanelsGroupController.h"

#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLDockView.h"

namespace {
const bool kPanelsGroupRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLPanelsGroupController"), [] { return TLPanelsGroupController::create(); });
}  // namespace

TLPanelsGroupController::TLPanelsGroupController()
{
    setWidth(kWidth);
    setRequestedWidth(kWidth);
    setMinWidth(kWidth);
    setMaxWidth(kMaxWidth);
}

TLPanelsGroupController::~TLPanelsGroupController()
{
    if (TLDockView* view = dockView()) view->setDelegate(nullptr);
}

std::shared_ptr<TLPanelsGroupController> TLPanelsGroupController::create()
{
    std::shared_ptr<TLPanelsGroupController> dock(new TLPanelsGroupController);
    auto* view = new TLDockView;
    view->setObjectName(QStringLiteral("TLPanelsGroup"));
    view->setDelegate(dock.get());
    dock->setView(view);
    return dock;
}

TLDockView* TLPanelsGroupController::dockView() const { return static_cast<TLDockView*>(view()); }

void TLPanelsGroupController::layoutDocks()
{
    TLDockController::layoutDocks();
    if (TLDockView* view = dockView()) view->updateSeparatorTrackingRects();
}
