/*
 * Registers a modal picker with TLPresetPickers and builds the window behind it: a scrolled grid
 * filled by a viewer controller that reports clicks back here. The container must be set before
 * loading, because the window title and the viewer controller both take it from there. A click
 * stores a copy and ends the run, and the caller reads that copy once runModal returns.
 */
#include "ui/presets/TLGenericPresetWindowController.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetItem.h"
#include "ui/controls/TLPresetPickers.h"
#include "ui/presets/TLPresetPanelViews.h"
#include "util/TavColorAdditions.h"

#include <QApplication>
#include <QScrollArea>
#include <QWindow>

namespace {
constexpr int kPickerWidth = 300;
constexpr int kPickerHeight = 280;
constexpr QRect kPickerGridFrame(0, 0, kPickerWidth, kPickerHeight);

// Runs during static initialisation, so TLPresetPickers can open this window without knowing its
// class. The picker lives on the stack for one run, and its pick is taken out before it is
// destroyed.
const bool kPresetPickerInstalled = [] {
    TLPresetPickers::installPicker([](const std::shared_ptr<TavPresetContainer>& container, qint32 viewMode, const QColor& cellBackground) {
        TLGenericPresetWindowController picker;
        picker.setPresetContainer(container);
        picker.setViewMode(viewMode);
        picker.setCellBackgroundColor(cellBackground);
        picker.standAboveActiveWindow();
        const int code = picker.runModal();
        return TLPresetPickers::PickResult{code, picker.selectedPresetItem()};
    });
    return true;
}();
}  // namespace

TLGenericPresetWindowController::TLGenericPresetWindowController() : TLDragAndDropController(QStringLiteral("TLGenericPresetWindowController")) {}

TLGenericPresetWindowController::~TLGenericPresetWindowController()
{
    // The grid exists only once the interface was loaded; a picker that never opened has nothing
    // to detach.
    if (m_presetViewerCollectionView) presetpanel::detachCollectionView(m_presetViewerCollectionView);
}

std::unique_ptr<QWidget> TLGenericPresetWindowController::loadInterface()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(m_presetContainer ? m_presetContainer->name() : QString());
    window->resize(kPickerWidth, kPickerHeight);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    m_masterView = window.get();
    const presetpanel::ScrolledViewer grid = presetpanel::makeScrolledViewer(m_masterView);
    m_scrollView = grid.scrollView;
    m_scrollView->setGeometry(kPickerGridFrame);
    m_presetViewerCollectionView = grid.collectionView;
    return window;
}

void TLGenericPresetWindowController::windowDidLoad()
{
    configure();
    TLDragAndDropController::windowDidLoad();
    addOKCancelButtons();
    window()->setFixedSize(window()->size());
}

TLGenericPresetViewerController& TLGenericPresetWindowController::presetViewerController()
{
    // Created on first use and kept. The container is read at that moment only, so a container set
    // later does not reach an existing viewer controller.
    if (!m_presetViewerController) {
        m_presetViewerController = presetpanel::makeViewerController(this, kGridViewMode);
        m_presetViewerController->setCellBackgroundColor(color::qColor(color::tavloraDarkerGrayColor()));
        m_presetViewerController->setPresetContainer(m_presetContainer);
    }
    return *m_presetViewerController;
}

void TLGenericPresetWindowController::configure()
{
    presetpanel::configureCollectionView(m_presetViewerCollectionView, presetViewerController(), true);
}

void TLGenericPresetWindowController::didTapPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    if (!item) return;
    // The caller gets a copy, so changing the pick leaves the library's preset alone.
    m_selectedPresetItem = item->copy();
    // Code 1 has to be given before the window closes, because closing by itself ends the run with
    // 0.
    closeModalWithCode(1);
    window()->close();
}

void TLGenericPresetWindowController::modalCleanup()
{
    // The grid is cleaned up while its views still stand, ahead of the base's own cleanup.
    m_presetViewerCollectionView->cleanup();
    TLDragAndDropController::modalCleanup();
}

QList<QWidget*> TLGenericPresetWindowController::draggableViewsArray() { return {m_presetViewerCollectionView}; }

QList<QWidget*> TLGenericPresetWindowController::droppableViewsArray() { return {m_presetViewerCollectionView}; }

QAbstractScrollArea* TLGenericPresetWindowController::droppablePresetScrollView() { return m_scrollView; }
