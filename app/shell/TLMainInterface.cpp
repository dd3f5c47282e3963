#include "app/shell/TLMainInterface.h"

#include "app/documentmodel/TLDocumentController.h"
#include "app/documentmodel/TLDocumentHost.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLAppDelegate.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLMainWindowHost.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavSettingsStore.h"

#include <QPointer>

std::unique_ptr<TLMainInterface> TLMainInterface::load()
{
    std::unique_ptr<TLMainInterface> interface(new TLMainInterface);
    // Every object first: the delegate's set-up (defaults, autosave) runs before anything reads them.
    interface->m_delegate = std::make_unique<TLAppDelegate>();
    const auto& controller = TLAppController::sharedInstance();
    // Installed before the window's own filters, so that the input filter sees every event first;
    // the window it hands pen proximity to comes next.
    const auto proximityTarget = std::make_shared<QPointer<TLMainWindow>>();
    TavApplicationInputFilter::installWithProximityHandler([proximityTarget](const TavInputEvent& event) {
        if (*proximityTarget) (*proximityTarget)->tabletProximity(event);
    });
    TavGPUContext::useContext();
    TavPresetManager::sharedInstance().installToolGestureEndedHook(TavProcessingManager::sharedInstance());
    const auto documents = TLDocumentController::sharedDocumentController();
    interface->m_mainWindow = std::make_unique<TLMainWindow>(documents);
    TLMainWindow& window = *interface->m_mainWindow;
    *proximityTarget = &window;
    window.resize(kInitialWindowWidth, kInitialWindowHeight);

    // Then the connections.
    controller->setMainWindow(&window);
    controller->setRootDockController(window.rootDockController());
    interface->m_delegate->setWindow(&window);
    TLDocumentHost::setShared(std::make_shared<TLMainWindowHost>(&window));

    // Then the wake-up, in a fixed order.
    controller->awakeFromNib();
    return interface;
}

TLMainInterface::~TLMainInterface()
{
    TLDocumentHost::setShared(nullptr);
}

void TLMainInterface::showMainWindow()
{
    const QByteArray geometry = TavSettingsStore::standard()->objectForKey(TLAppController::TLMainWindowIdentifier).toByteArray();
    if (geometry.isEmpty() || !m_mainWindow->restoreGeometry(geometry)) m_mainWindow->resize(kInitialWindowWidth, kInitialWindowHeight);
    m_mainWindow->show();
    m_mainWindow->activateWindow();
}

void TLMainInterface::restoreDocuments()
{
    const auto state = TavSettingsStore::standard();
    const auto& controller = TLAppController::sharedInstance();
    controller->windowDidDecodeRestorableState(*state);
    const auto documents = TLDocumentController::sharedDocumentController();
    documents->reopenDocumentsAtLaunch(TLAppController::restorableDocumentPaths(*state), [documents, delegate = m_delegate.get()] {
        // The window comes back with the document it showed; the others wait in the list.
        if (const auto remembered = documents->documentForURL(documents->lastActiveDocumentURL())) documents->setActiveDocument(remembered);
        delegate->applicationDidFinishRestoringWindows();
    });
}

void TLMainInterface::saveWindowGeometry() const
{
    const auto state = TavSettingsStore::standard();
    state->setObjectForKey(m_mainWindow->saveGeometry(), TLAppController::TLMainWindowIdentifier);
    state->synchronize();
}
