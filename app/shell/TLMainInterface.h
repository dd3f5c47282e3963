#pragma once
// The main interface, built in code: it creates the application delegate, the central controller
// and the main window (through its window controller) with its root dock, connects the
// controller's outlets and the delegate's window, and only then wakes the objects in one fixed
// order (main window, application controller), so that every object exists, and the settings
// defaults are registered, before any wakes. The window controller wakes as it makes its window,
// which needs nothing connected. Each wake leaves a breadcrumb, so the crash log tells how far a
// launch got. Loading it again replaces the window and rewires the controller to the new one.

#include <QString>

#include <memory>

class TLAppDelegate;
class TLDocumentController;
class TLMainWindow;
class TLMainWindowController;

class TLMainInterface {
public:
    static inline const QString kMainWindowAwakeBreadcrumb = QStringLiteral("Launch: main window awake");
    static inline const QString kApplicationControllerAwakeBreadcrumb = QStringLiteral("Launch: application controller awake");

    static std::unique_ptr<TLMainInterface> load();
    ~TLMainInterface();

    TLAppDelegate& delegate() const { return *m_delegate; }
    TLMainWindow& mainWindow() const;
    TLMainWindowController& windowController() const { return *m_windowController; }

    // The window restored to its stored frame and state (the first size without them), shown and key.
    void showMainWindow();
    // The documents of the last run are reopened, the stored active one is remembered, and the
    // delegate shows the document to show first once the reopening has finished.
    void restoreDocuments();
    // The window's frame and state for the next launch.
    void saveWindowGeometry() const;

private:
    TLMainInterface() = default;

    std::unique_ptr<TLAppDelegate> m_delegate;
    std::unique_ptr<TLMainWindowController> m_windowController;
};
