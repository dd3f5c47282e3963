/*
 * Makes the main window and carries its geometry to and from the settings store. The object name
 * set in awakeFromNib is the key for both saving and restoring, so it must be set before either
 * runs.
 */
#include "app/shell/TLMainWindowController.h"

#include "app/shell/TLAppController.h"
#include "app/shell/TLMainWindow.h"
#include "platform/TavSettingsStore.h"

TLMainWindowController::TLMainWindowController(std::shared_ptr<TLDocumentController> documents)
    : TLWindowController(QStringLiteral("TLMainWindowController")), m_documents(std::move(documents))
{
}

// The unchecked cast relies on loadInterface making a TLMainWindow.
TLMainWindow& TLMainWindowController::mainWindow() { return static_cast<TLMainWindow&>(*window()); }

std::unique_ptr<QWidget> TLMainWindowController::loadInterface()
{
    auto made = std::make_unique<TLMainWindow>(m_documents);
    made->resize(kInitialWindowWidth, kInitialWindowHeight);
    return made;
}

void TLMainWindowController::awakeFromNib()
{
    // The identifier the window's frame is stored and restored under.
    window()->setObjectName(TLAppController::TLMainWindowIdentifier);
}

void TLMainWindowController::restoreWindowWithIdentifier(const QString& identifier, const RestorationHandler& handler)
{
    // An empty handler is skipped, since calling an empty std::function throws.
    if (identifier == TLAppController::TLMainWindowIdentifier && handler) handler(TLAppController::sharedInstance()->mainWindow());
}

void TLMainWindowController::restoreWindowState(QWidget& window, const TavSettingsStore& state)
{
    const QByteArray stored = state.objectForKey(window.objectName()).toByteArray();
    // A missing entry and one that restoreGeometry rejects both end in the 1200 by 850 size.
    if (stored.isEmpty() || !window.restoreGeometry(stored)) window.resize(kInitialWindowWidth, kInitialWindowHeight);
}

void TLMainWindowController::saveWindowState(TavSettingsStore& state)
{
    state.setObjectForKey(window()->saveGeometry(), window()->objectName());
}
