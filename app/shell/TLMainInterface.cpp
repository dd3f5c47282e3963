/*
 * Brings up the main window and puts back what the last run left. load() comes first, because
 * showing, restoring and saving rely on the delegate and the window controller it makes. Geometry
 * and document paths are read from the standard settings store, the same one saveWindowGeometry()
 * writes to. The document host is shared by the whole program and is made with a plain pointer to
 * the window, so it is set once the window exists and withdrawn before the window goes.
 */
#include "app/shell/TLMainInterface.h"

#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLAppDelegate.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLMainWindowController.h"
#include "app/shell/TLMainWindowHost.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavSettingsStore.h"

#include <QPointer>

std::unique_ptr<TLMainInterface> TLMainInterface::load()
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<TLMainInterface> interface(new TLMainInterface);
    // Every object first: the delegate's set-up (defaults, autosave) runs before anything reads them.
    interface->m_delegate = std::make_unique<TLAppDelegate>();
    const auto& controller = TLAppController::sharedInstance();
    // The pen's proximity goes to the window, which is made next. (Keys reach the key monitor
    // through the application object, ahead of every filter.)
    const auto proximityTarget = std::make_shared<QPointer<TLMainWindow>>();
    // The handler shares the box, not the window. Events that come before the window is put in it
    // are dropped, and the QPointer turns null when the window is destroyed.
    TavApplicationInputFilter::installWithProximityHandler([proximityTarget](const TavInputEvent& event) {
        if (*proximityTarget) (*proximityTarget)->tabletProximity(event);
    });
    TavGPUContext::useContext();
    TavPresetManager::sharedInstance().installToolGestureEndedHook(TavProcessingManager::sharedInstance());
    interface->m_windowController = std::make_unique<TLMainWindowController>(TLDocumentController::sharedDocumentController());
    TLMainWindow& window = interface->m_windowController->mainWindow();
    *proximityTarget = &window;

    // Then the connections.
    controller->setMainWindow(&window);
    // The root dock is made in the window's constructor, so it already exists here.
    controller->setRootDockController(window.rootDockController());
    interface->m_delegate->setWindow(&window);
    // The bare pointer relies on the order of the members: the delegate is declared first and is
    // therefore destroyed after the window controller.
    window.setFilesFromOutsideOpener([delegate = interface->m_delegate.get()](const QStringList& paths) { delegate->applicationOpenFiles(paths); });
    TLDocumentHost::setShared(std::make_shared<TLMainWindowHost>(&window));

    // Then the wake-up, in a fixed order.
    TavBreadcrumbs::leave(kMainWindowAwakeBreadcrumb);
    window.awakeFromNib();
    TavBreadcrumbs::leave(kApplicationControllerAwakeBreadcrumb);
    controller->awakeFromNib();
    return interface;
}

TLMainInterface::~TLMainInterface()
{
    // The body of a destructor runs before the members are destroyed, so the host is gone while
    // the window still stands.
    TLDocumentHost::setShared(nullptr);
}

TLMainWindow& TLMainInterface::mainWindow() const { return m_windowController->mainWindow(); }

void TLMainInterface::showMainWindow()
{
    QWidget& window = mainWindow();
    // The callback may be given null. Then no state is applied, and the window is still shown
    // below.
    TLMainWindowController::restoreWindowWithIdentifier(window.objectName(), [](QWidget* restored) {
        if (restored) TLMainWindowController::restoreWindowState(*restored, *TavSettingsStore::standard());
    });
    window.show();
    window.activateWindow();
}

void TLMainInterface::restoreDocuments()
{
    const auto state = TavSettingsStore::standard();
    const auto& controller = TLAppController::sharedInstance();
    controller->windowDidDecodeRestorableState(*state);
    const auto documents = TLDocumentController::sharedDocumentController();
    // The final function is handed over to run once the reopening has finished. It picks the
    // active document before telling the delegate, which can then show that one first; a
    // remembered document that is not found changes nothing.
    documents->reopenDocumentsAtLaunch(TLAppController::restorableDocumentPaths(*state), TLAppController::restorableUntitledAutosavePaths(*state),
                                       [documents, delegate = m_delegate.get()] {
        // The window comes back with the document it showed; the others wait in the list.
        if (const auto remembered = documents->documentForURL(documents->lastActiveDocumentURL())) documents->setActiveDocument(remembered);
        delegate->applicationDidFinishRestoringWindows();
    });
}

void TLMainInterface::saveWindowGeometry() const
{
    const auto state = TavSettingsStore::standard();
    m_windowController->saveWindowState(*state);
    // Comes after the write, so that the new geometry is included.
    state->synchronize();
}
