/*
 * Swaps the options bar in the strip when the active tool changes. Registrations made at load time
 * offer the layout and the dock by name; create() builds the layout, whose builder hands the inner
 * widget back through setOptionsView, and then starts observing. Each notification runs
 * activeToolDidChange, which looks up the current tool and calls showOptionsForTool; that removes
 * the old bar before it decides whether a new one is placed.
 */
#include "ui/dock/TLOptions2Controller.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavObserver.h"
#include "engine/tools/TavAdjustmentTool.h"
#include "engine/tools/TavFeatureTool.h"
#include "engine/tools/TavFilterTool.h"
#include "engine/tools/TavQuickAdjustmentTool.h"
#include "ui/controls/TLLightGrayView.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLToolOptions2Controller.h"
#include "ui/dock/TLToolOptionsRegistry.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QString kOptionsLayoutName = QStringLiteral("TLOptions2");

// A light grey strip whose whole area is the options view the bars are placed in. A bar wider than
// the window scrolls sideways under a thin scroll bar rather than squeezing its controls.
QWidget* buildOptionsLayout(TLOptions2Controller& owner)
{
    auto* view = new TLLightGrayView;
    view->setObjectName(kOptionsLayoutName);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea(view);
    scroller->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the width of the strip but is not squeezed below its minimum size;
    // past that point the horizontal scroll bar appears.
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->horizontalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:horizontal { height: 4px; }"));
    scroller->viewport()->setAutoFillBackground(false);
    auto* optionsView = new QWidget;
    optionsView->setObjectName(QStringLiteral("optionsView"));
    auto* optionsLayout = new QVBoxLayout(optionsView);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes ownership of the widget here and expects its layout to be in place
    // already.
    scroller->setWidget(optionsView);
    layout->addWidget(scroller);
    owner.setOptionsView(optionsView);
    return view;
}

const bool kOptionsLayoutRegistered = TLLayoutRegistry<TLOptions2Controller>::registerLayoutName(kOptionsLayoutName, buildOptionsLayout);
const bool kOptionsDockRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLOptions2Controller"), [] { return TLOptions2Controller::create(); });

// These tools show windows of their own instead of a bar.
bool showsItsOwnWindow(const TavTool& tool)
{
    // The casts match derived classes too, so a subclass of one of these tools also gets no bar.
    return dynamic_cast<const TavFilterTool*>(&tool) || dynamic_cast<const TavQuickAdjustmentTool*>(&tool) ||
           dynamic_cast<const TavAdjustmentTool*>(&tool) || dynamic_cast<const TavFeatureTool*>(&tool);
}
}  // namespace

TLOptions2Controller::TLOptions2Controller()
{
    setHeight(kHeight);
    setRequestedHeight(kHeight);
}

std::shared_ptr<TLOptions2Controller> TLOptions2Controller::create()
{
    std::shared_ptr<TLOptions2Controller> dock(new TLOptions2Controller);
    dock->setView(TLLayoutRegistry<TLOptions2Controller>::buildLayoutNamedForOwner(kOptionsLayoutName, *dock));
    // Observing needs the shared pointer, which does not exist yet inside the constructor. It
    // starts after the view is built, so that the first notification already finds the options
    // view.
    dock->m_activeToolDidChangeObserver =
        TavObserver::observeNotificationTargetSelector(TavActiveToolDidChange, dock, &TLOptions2Controller::activeToolDidChange);
    return dock;
}

void TLOptions2Controller::activeToolDidChange(const TavNotification&)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // Without a container, or with an active tool that is not a TavTool, the pointer is null and
    // the strip is emptied.
    showOptionsForTool(tools ? std::dynamic_pointer_cast<TavTool>(tools->activeTool()) : nullptr);
}

void TLOptions2Controller::showOptionsForTool(const std::shared_ptr<TavTool>& tool)
{
    // The old bar goes before any test, so a tool without a bar does not leave the previous tool's
    // options standing. Passing the same tool again rebuilds its bar.
    removeToolController();
    if (!tool || showsItsOwnWindow(*tool) || !m_optionsView) return;
    auto bar = TLToolOptionsRegistry::createWithClassName(tool->controllerName());
    if (!bar) return;
    // Layout builders read the bar's tool to choose their controls, as addToolOptions does, so the
    // tool is set before the view is asked for.
    bar->setTool(tool);
    QWidget* barView = bar->view();
    barView->setGeometry(0, 0, m_optionsView->width(), m_optionsView->height());
    m_optionsView->layout()->addWidget(barView);
    m_toolController = std::move(bar);
}

void TLOptions2Controller::removeToolController()
{
    if (!m_toolController) return;
    m_toolController->cleanup();
    // The strip may be destroyed before the bar, which leaves m_optionsView null; the bar is still
    // cleaned up and released. removeWidget only takes the view out of the layout and does not
    // delete it.
    if (QWidget* barView = m_toolController->view(); m_optionsView) m_optionsView->layout()->removeWidget(barView);
    // The release auto-hides the editors the tool needed and lets the view go.
    m_toolController.reset();
}
