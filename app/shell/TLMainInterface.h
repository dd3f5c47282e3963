#pragma once
// The main interface, built in code: it creates the application delegate, the central controller
// and the main window with its root dock, connects the controller's outlets and the delegate's
// window, and only then wakes the objects in one fixed order (main window, application
// controller), so that every object exists, and the settings defaults are registered, before any
// wakes. Loading it again replaces the window and rewires the controller to the new one.

#include <memory>

class TLAppDelegate;
class TLDocumentController;
class TLMainWindow;

class TLMainInterface {
public:
    // The first size of a main window without a stored geometry.
    static constexpr int kInitialWindowWidth = 1200;
    static constexpr int kInitialWindowHeight = 850;

    static std::unique_ptr<TLMainInterface> load();
    ~TLMainInterface();

    TLAppDelegate& delegate() const { return *m_delegate; }
    TLMainWindow& mainWindow() const { return *m_mainWindow; }

    // The window at its stored geometry (the first size without one), shown and key.
    void showMainWindow();
    // The documents of the last run are reopened, the stored active one is remembered, and the
    // delegate shows the document to show first once the reopening has finished.
    void restoreDocuments();
    // The window's geometry for the next launch.
    void saveWindowGeometry() const;

private:
    TLMainInterface() = default;

    std::unique_ptr<TLAppDelegate> m_delegate;
    std::unique_ptr<TLMainWindow> m_mainWindow;
};
