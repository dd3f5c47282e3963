#include "ui/dock/TLPanelsTabbedController.h"

#include "ui/controls/TLDarkGrayView.h"
#include "ui/dock/TLDockRegistry.h"

namespace {
const bool kTabbedDockRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLPanelsTabbedController"), [] { return TLPanelsTabbedController::create(); });
}  // namespace

TLPanelsTabbedController::TLPanelsTabbedController()
{
    setMinHeight(kMinHeight);
    setMaxHeight(kMaxHeight);
}

std::shared_ptr<TLPanelsTabbedController> TLPanelsTabbedController::create()
{
    std::shared_ptr<TLPanelsTabbedController> dock(new TLPanelsTabbedController);
    auto* view = new TLDarkGrayView;
    view->setObjectName(QStringLiteral("TLPanelsTabbed"));
    dock->setView(view);
    return dock;
}

void TLPanelsTabbedController::showActiveChild()
{
    for (const auto& child : childDocks()) {
        if (child->view()) child->view()->setVisible(child->active());
    }
}
