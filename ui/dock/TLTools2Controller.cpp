#include "ui/dock/TLTools2Controller.h"

#include "ui/controls/TLLightGrayView.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLTools2AuxView.h"
#include "ui/dock/TLTools2View.h"

#include <QVBoxLayout>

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
    view->resize(kWidth, 0);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    dock->m_toolsView = new TLTools2View(view);
    dock->m_toolsView->resize(kWidth, 0);
    layout->addWidget(dock->m_toolsView);
    layout->addWidget(new TLTools2AuxView(view), 1);
    dock->setView(view);
    dock->m_toolsView->setDelegate(dock.get());
    dock->m_toolsView->awakeFromNib();
    return dock;
}

void TLTools2Controller::toolButtonsDidFinishCreatingWithHeight(int height) { m_toolsView->setFixedHeight(height); }
