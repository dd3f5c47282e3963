#pragma once
// The main window's one window controller. It makes the window once and gives it the identifier
// "TLMainWindowIdentifier", under which the window's frame and state (normal, maximised or full
// screen) are kept for the next launch. At launch the stored frame is brought back through the
// restoration request: the main window's identifier is answered with the application
// controller's main window, any other identifier gets no answer. Main thread only.

#include "ui/dialogs/TLWindowController.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TavSettingsStore;
class TLDocumentController;
class TLMainWindow;

class TLMainWindowController : public TLWindowController {
public:
    using RestorationHandler = std::function<void(QWidget* window)>;
    // The first size of a main window without a stored frame.
    static constexpr int kInitialWindowWidth = 1200;
    static constexpr int kInitialWindowHeight = 850;

    explicit TLMainWindowController(std::shared_ptr<TLDocumentController> documents);

    TLMainWindow& mainWindow();
    // The handler receives the application controller's main window for the main window's
    // identifier (none while there is no main window); other identifiers are not answered.
    static void restoreWindowWithIdentifier(const QString& identifier, const RestorationHandler& handler);
    // The stored frame and state of the window of the identifier, else the first size.
    static void restoreWindowState(QWidget& window, const TavSettingsStore& state);
    // The window's frame and state under its identifier.
    void saveWindowState(TavSettingsStore& state);

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void awakeFromNib() override;

private:
    std::shared_ptr<TLDocumentController> m_documents;
};
