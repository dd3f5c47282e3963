#include "ui/dock/TLOptions2Controller.h"

#include "ui/controls/TLLightGrayView.h"
#include "ui/dock/TLDockRegistry.h"

namespace {
const bool kOptionsDockRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLOptions2Controller"), [] { return TLOptions2Controller::create(); });
}  // namespace

TLOptions2Controller::TLOptions2Controller()
{
    setHeight(kHeight);
    setRequestedHeight(kHeight);
}

std::shared_ptr<TLOptions2Controller> TLOptions2Controller::create()
{
    std::shared_ptr<TLOptions2Controller> dock(new TLOptions2Controller);
    auto* view = new TLLightGrayView;
    view->setObjectName(QStringLiteral("TLOptions2"));
    dock->setView(view);
    return dock;
}
