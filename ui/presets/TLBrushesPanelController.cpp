/*
 * Shows the brushes in a scrolled grid and passes a click on one of them to the current tool.
 * create() is the way in: the constructor only builds the scroll view and the grid, and
 * viewDidLoad() then connects the grid to a viewer controller and hides the items until a timer
 * calls revealItems(). The grid, the viewer controller and the drop handling share one container,
 * the preset manager's brushes container, so a drop and a click work on the same list.
 */
#include "ui/presets/TLBrushesPanelController.h"

#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "platform/TavClock.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/presets/TLPresetPanelViews.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const bool kTLBrushesPanelControllerRegistered = TLDockRegistry::registerClassName(QStringLiteral("TLBrushesPanelController"), [] { return TLBrushesPanelController::create(); });
}  // namespace

std::shared_ptr<TLBrushesPanelController> TLBrushesPanelController::create()
{
    // The constructor is private, so std::make_shared cannot reach it. viewDidLoad() is virtual
    // and runs here, on the finished object, rather than inside the constructor.
    std::shared_ptr<TLBrushesPanelController> panel(new TLBrushesPanelController);
    panel->viewDidLoad();
    return panel;
}

TLBrushesPanelController::TLBrushesPanelController() : TLPanelDragAndDropController(QStringLiteral("TLBrushesPanel")) { loadInterface(); }

// The grid is detached here because the viewer controller it was configured with is a member, and
// is destroyed right after this body.
TLBrushesPanelController::~TLBrushesPanelController() { presetpanel::detachCollectionView(m_presetViewerCollectionView); }

void TLBrushesPanelController::loadInterface()
{
    m_masterView = view();
    auto* layout = new QVBoxLayout(m_masterView);
    layout->setContentsMargins(0, 0, 0, 0);
    const presetpanel::ScrolledViewer viewer = presetpanel::makeScrolledViewer(m_masterView);
    m_presetViewerCollectionScrollView = viewer.scrollView;
    m_presetViewerCollectionView = viewer.collectionView;
    layout->addWidget(viewer.scrollView);
}

TLGenericPresetViewerController& TLBrushesPanelController::presetViewerController()
{
    // The container is set once, at creation, so later calls return the same controller with its
    // state kept.
    if (!m_presetViewerController) {
        m_presetViewerController = presetpanel::makeViewerController(this, kViewMode);
        m_presetViewerController->setPresetContainer(TavPresetManager::sharedInstance().brushesContainer());
    }
    return *m_presetViewerController;
}

void TLBrushesPanelController::viewDidLoad()
{
    TLPanelDragAndDropController::viewDidLoad();
    configureDragAndDrop();
    // The first layout of the dock comes before the first thumbnails.
    presetViewerController().setItemsHidden(true);
    m_revealTimer = TavTimerService::shared().scheduleTimer(kRevealDelay, false, [this] { revealItems(); });
}

void TLBrushesPanelController::revealItems()
{
    m_revealTimer.reset();
    presetViewerController().setItemsHidden(false);
    // The grid belongs to the widget tree and may be gone before the timer fires; its QPointer is
    // then null.
    if (m_presetViewerCollectionView) m_presetViewerCollectionView->reloadData();
}

void TLBrushesPanelController::configureDragAndDrop()
{
    presetpanel::configureCollectionView(m_presetViewerCollectionView, presetViewerController(), true);
}

QList<QWidget*> TLBrushesPanelController::droppableViewsArray() { return {m_presetViewerCollectionView.data()}; }

QList<QWidget*> TLBrushesPanelController::draggableViewsArray() { return {m_presetViewerCollectionView.data()}; }

std::shared_ptr<TavPresetContainer> TLBrushesPanelController::droppablePresetContainer()
{
    return TavPresetManager::sharedInstance().brushesContainer();
}

QAbstractScrollArea* TLBrushesPanelController::droppablePresetScrollView() { return m_presetViewerCollectionScrollView; }

void TLBrushesPanelController::didTapPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    TavPresetManager& presets = TavPresetManager::sharedInstance();
    // Only the brush assignment depends on this cast. The tool switch below runs either way, and
    // comes second so that it judges the tool that is current after the brush was set.
    if (const auto brushes = std::dynamic_pointer_cast<TavBrushesPresetContainer>(presets.brushesContainer()))
        brushes->setBrushInCurrentToolActivatePreferredSelect(item, true, true);
    presets.toolsContainer()->activatePaintToolWhenCurrentDoesntNeedBrush();
}
