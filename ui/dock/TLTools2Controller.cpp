#include "ui/dock/TLTools2Controller.h"

#include "ui/controls/TLLightGrayView.h"
#include "ui/dock/TLDockRegistry.h"

namespace {
const bool kToolsDockRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLTools2Controller"), [] { return TLTools2Controller::create(); });
}  // namespace

TLTools2Controller::TLTools2Controller()
{
    setWidth(kWidth);
    setRequestedWidth(kWidth);
}

std::shared_ptr<TLTools2Controller> TLTools2Controller::create()
{
    std::shared_ptr<TLTools2Controller> dock(new TLTools2Controller);
    auto* view = new TLLightGrayView;
    view->setObjectName(QStringLiteral("TLTools2"));
    dock->setView(view);
    return dock;
}
