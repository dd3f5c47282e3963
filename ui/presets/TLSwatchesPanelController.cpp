/*
 * Runs a panel with a colour well and the recent colours in its top row and the swatches below,
 * both viewers working on the shared colour library. Construction has two stages: the constructor
 * makes the widgets, then create adds the observers and calls viewDidLoad, which binds the viewers
 * and the well. The viewer controllers are made on first use with the panel as their delegate, and
 * the destructor detaches the views from them. Later notifications rebind the well or reload the
 * recent colours, and didTapPresetItem carries a tapped colour to the current tool.
 */
#include "ui/presets/TLSwatchesPanelController.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "ui/controls/TLColorButton.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/presets/TLPresetPanelViews.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The initialiser does the work: it runs during static initialisation and lets the registry make
// the panel from its class name.
const bool kTLSwatchesPanelControllerRegistered = TLDockRegistry::registerClassName(QStringLiteral("TLSwatchesPanelController"), [] { return TLSwatchesPanelController::create(); });

std::shared_ptr<TavPresetContainer> colorsLibrary() { return TavPresetManager::sharedInstance().colorsContainer(); }
}  // namespace

// The observers are given the panel as a shared_ptr, which does not exist yet inside the
// constructor, so they are registered here. Use this function rather than the bare constructor,
// which leaves the viewers and the well unbound.
std::shared_ptr<TLSwatchesPanelController> TLSwatchesPanelController::create()
{
    std::shared_ptr<TLSwatchesPanelController> panel(new TLSwatchesPanelController);
    panel->m_recentColorObserver = TavObserver::observeNotificationTargetSelector(TavRecentlyUsedColorChangedNotification, panel,
                                                                                  &TLSwatchesPanelController::recentColorDidChange);
    panel->m_activeToolObserver =
        TavObserver::observeNotificationTargetSelector(TavActiveToolDidChange, panel, &TLSwatchesPanelController::activeToolDidChange);
    panel->viewDidLoad();
    return panel;
}

TLSwatchesPanelController::TLSwatchesPanelController() : TLPanelDragAndDropController(QStringLiteral("TLSwatchesPanel")) { loadInterface(); }

// The body runs before the members are destroyed, so both views let go of their controllers while
// those still exist.
TLSwatchesPanelController::~TLSwatchesPanelController()
{
    presetpanel::detachCollectionView(m_recentColorsViewerCollectionView);
    presetpanel::detachCollectionView(m_presetViewerCollectionView);
}

void TLSwatchesPanelController::loadInterface()
{
    m_masterView = view();
    auto* layout = new QVBoxLayout(m_masterView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(1);
    m_colorWell = new TLColorButton(m_masterView);
    m_colorWell->setFlat(true);
    // A square as high as the recent colours, so the top row has one height.
    m_colorWell->setFixedSize(kRecentColorsHeight, kRecentColorsHeight);
    head->addWidget(m_colorWell);
    const presetpanel::ScrolledViewer recent = presetpanel::makeScrolledViewer(m_masterView);
    // makeScrolledViewer has already switched off the horizontal bar, so this strip shows no
    // scroll bar at all.
    recent.scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recent.scrollView->setFixedHeight(kRecentColorsHeight);
    m_recentColorsViewerCollectionView = recent.collectionView;
    // The stretch gives the strip the width the fixed well leaves over; below, the swatches take
    // the remaining height in the same way.
    head->addWidget(recent.scrollView, 1);
    layout->addLayout(head);
    const presetpanel::ScrolledViewer swatches = presetpanel::makeScrolledViewer(m_masterView);
    m_presetViewerCollectionScrollView = swatches.scrollView;
    m_presetViewerCollectionView = swatches.collectionView;
    layout->addWidget(swatches.scrollView, 1);
}

// Returns a controller without a library; presetViewerController adds the library when it keeps
// the result.
std::unique_ptr<TLGenericPresetViewerController> TLSwatchesPanelController::presetViewerControllerPrototype()
{
    return presetpanel::makeViewerController(this, kViewMode);
}

TLGenericPresetViewerController& TLSwatchesPanelController::presetViewerController()
{
    // Made on the first request and then reused, so the reference stays valid for the view bound
    // to it.
    if (!m_presetViewerController) {
        m_presetViewerController = presetViewerControllerPrototype();
        m_presetViewerController->setPresetContainer(colorsLibrary());
    }
    return *m_presetViewerController;
}

TLRecentColorsPresetViewerController& TLSwatchesPanelController::recentColorsPresetViewerController()
{
    if (!m_recentColorsPresetViewerController) {
        m_recentColorsPresetViewerController = presetpanel::makeViewerController<TLRecentColorsPresetViewerController>(this, kViewMode);
        m_recentColorsPresetViewerController->setPresetContainer(colorsLibrary());
    }
    return *m_recentColorsPresetViewerController;
}

void TLSwatchesPanelController::viewDidLoad()
{
    // The base class is set up first; the steps after it need the widgets from loadInterface.
    TLPanelDragAndDropController::viewDidLoad();
    configureDragAndDrop();
    configureRecentColorCollectionView();
    bindColorWell();
}

void TLSwatchesPanelController::activeToolDidChange(const TavNotification&) { bindColorWell(); }

void TLSwatchesPanelController::bindColorWell()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = tools ? tools->activeToolWithColor() : nullptr;
    // When the well, a tool with colour or its "color" slot is lacking, nothing is bound and the
    // well keeps its previous binding.
    if (m_colorWell && tool && tool->properties()->hasObjectNamed(QStringLiteral("color")))
        m_colorWell->configureFromProperty(TLObjectSlotBinding{QStringLiteral("color"), tool->properties()});
}

void TLSwatchesPanelController::configureDragAndDrop()
{
    // The layout takes the controller's view mode here, while the recent colours below pass false
    // and keep the mode their layout already has.
    presetpanel::configureCollectionView(m_presetViewerCollectionView, presetViewerController(), true);
}

void TLSwatchesPanelController::configureRecentColorCollectionView()
{
    presetpanel::configureCollectionView(m_recentColorsViewerCollectionView, recentColorsPresetViewerController(), false);
}

// The recent colours are in neither list, so only the swatches take part in drag and drop. The
// single entry is null once the view has gone.
QList<QWidget*> TLSwatchesPanelController::droppableViewsArray() { return {m_presetViewerCollectionView.data()}; }

QList<QWidget*> TLSwatchesPanelController::draggableViewsArray() { return {m_presetViewerCollectionView.data()}; }

std::shared_ptr<TavPresetContainer> TLSwatchesPanelController::droppablePresetContainer() { return colorsLibrary(); }

QAbstractScrollArea* TLSwatchesPanelController::droppablePresetScrollView() { return m_presetViewerCollectionScrollView; }

void TLSwatchesPanelController::didTapPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    const auto colors = std::dynamic_pointer_cast<TavColorsPresetContainer>(colorsLibrary());
    // Without a colour library the tap does nothing, not even a change of tool.
    if (!colors) return;
    // A recent colour is a new item: the group's equal swatch is selected in its place, and a
    // colour the group does not hold leaves the group's selection alone.
    if (const std::shared_ptr<TavPresetGroup> group = colors->currentGroup()) {
        const qsizetype index = group->indexOfItem(*item);
        if (index != TavPresetGroup::kNotFound) group->selectItem(group->itemAtIndex(index));
    }
    // Uses the tapped item itself, so a recent colour that the group does not hold still reaches
    // the tool.
    if (const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(item)) colors->setColorInCurrentTool(color);
    // Runs for a tapped item of any kind, after the colour has been set.
    TavPresetManager::sharedInstance().toolsContainer()->activatePaintToolWhenCurrentDoesntNeedColor();
}

void TLSwatchesPanelController::recentColorDidChange(const TavNotification&)
{
    // The view belongs to the widget tree and may be gone before the panel, so it is checked on
    // each notification.
    if (m_recentColorsViewerCollectionView) m_recentColorsViewerCollectionView->reloadData();
}
