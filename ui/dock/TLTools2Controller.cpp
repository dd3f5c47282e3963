/*
 * Builds the tool bar's strip and registers both the layout and the dock by name while the file is
 * loaded. Creating the dock builds the layout with the dock as owner; the layout links the two and
 * starts the bar, which answers with its height before the layout is finished.
 */
#include "ui/dock/TLTools2Controller.h"

#include "ui/dock/TLFavToolsButton.h"

#include "ui/controls/TLLightGrayView.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLTools2AuxView.h"
#include "ui/dock/TLTools2View.h"

#include <QVBoxLayout>

namespace {
const QString kToolsLayoutName = QStringLiteral("TLTools2");

// The tool bar at the top of a light grey strip and the filler below it. The bar reports its height
// to the dock, so it builds its buttons only once it is connected.
QWidget* buildToolsLayout(TLTools2Controller& owner)
{
    auto* view = new TLLightGrayView;
    view->setObjectName(kToolsLayoutName);
    view->resize(TLTools2Controller::kWidth, 0);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolsView = new TLTools2View(view);
    // The buttons take their width from the bar when they are created, so it must have its width
    // before awakeFromNib.
    toolsView->resize(TLTools2Controller::kWidth, 0);
    layout->addWidget(toolsView);
    auto* favourites = new TLFavToolsButton(view);
    favourites->setFixedSize(TLTools2Controller::kWidth, TLFavToolsButton::kHeight);
    layout->addWidget(favourites);
    layout->addWidget(new TLTools2AuxView(view), 1);
    // Must precede awakeFromNib: the height comes back during that call, and the dock uses
    // m_toolsView without a check.
    owner.setToolsView(toolsView);
    toolsView->setDelegate(&owner);
    toolsView->awakeFromNib();
    return view;
}

const bool kToolsLayoutRegistered = TLLayoutRegistry<TLTools2Controller>::registerLayoutName(kToolsLayoutName, buildToolsLayout);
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
    // The builder calls back into the dock, so the object has to exist first.
    dock->setView(TLLayoutRegistry<TLTools2Controller>::buildLayoutNamedForOwner(kToolsLayoutName, *dock));
    return dock;
}

void TLTools2Controller::toolButtonsDidFinishCreatingWithHeight(int height) { m_toolsView->setFixedHeight(height); }
