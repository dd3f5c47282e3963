/*
 * Builds the panels column, which starts 252 points wide with limits of 252 and 350. create()
 * makes the object, loads its layout and then registers the two live-resize observers. Column and
 * dock view refer to each other, so the destructor undoes the view's side. Each layout pass ends
 * by renewing the separators' tracking rectangles.
 */
#include "ui/dock/TLPanelsGroupController.h"

#include "platform/TavNotificationCenter.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLDockView.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLWindowLiveResizeMonitor.h"

namespace {
const QString kPanelsGroupLayoutName = QStringLiteral("TLPanelsGroup");

// The column's dock view, whose separators the column answers for.
QWidget* buildPanelsGroupLayout(TLPanelsGroupController& owner)
{
    auto* view = new TLDockView;
    view->setObjectName(kPanelsGroupLayoutName);
    view->setDelegate(&owner);
    return view;
}

// Initialising this constant does the registration. It stands after the layout name it reads,
// since constants of one file are initialised in order of declaration.
const bool kPanelsGroupLayoutRegistered =
    TLLayoutRegistry<TLPanelsGroupController>::registerLayoutName(kPanelsGroupLayoutName, buildPanelsGroupLayout);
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
    // A view still alive here must not go on pointing at a destroyed delegate.
    if (TLDockView* view = dockView()) view->setDelegate(nullptr);
}

std::shared_ptr<TLPanelsGroupController> TLPanelsGroupController::create()
{
    std::shared_ptr<TLPanelsGroupController> dock(new TLPanelsGroupController);
    dock->setView(TLLayoutRegistry<TLPanelsGroupController>::buildLayoutNamedForOwner(kPanelsGroupLayoutName, *dock));
    const auto center = TavNotificationCenter::defaultCenter();
    TLPanelsGroupController* column = dock.get();
    // The callback captures a plain pointer; capturing dock would let the stored callback keep the
    // column alive.
    center->addObserverSelectorNameObject(
        TavObjectRef(dock), [column](const TavNotification&) { column->windowWillStartLiveResize(); },
        TLWindowLiveResizeMonitor::TLWindowWillStartLiveResizeNotification);
    center->addObserverSelectorNameObject(
        TavObjectRef(dock), [column](const TavNotification&) { column->windowDidEndLiveResize(); },
        TLWindowLiveResizeMonitor::TLWindowDidEndLiveResizeNotification);
    return dock;
}

// The cast is unchecked and relies on the layout builder making a TLDockView; a null view stays
// null.
TLDockView* TLPanelsGroupController::dockView() const { return static_cast<TLDockView*>(view()); }

void TLPanelsGroupController::layoutDocks()
{
    TLDockController::layoutDocks();
    if (TLDockView* view = dockView()) view->updateSeparatorTrackingRects();
}

void TLPanelsGroupController::windowWillStartLiveResize()
{
    commitChildRequestedSizes();
    storeChildSizes();
}
