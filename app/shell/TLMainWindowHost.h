#pragma once
// The application's document host: the Qt Widgets dialogs, with showing documents, the document
// strip and the Window menu handed to the main window and the new-image dialog to the application
// controller; the application controller's sheets count as modal windows.

#include "app/documentmodel/TLDocumentWidgetsHost.h"

#include <QPointer>

class TLMainWindow;

class TLMainWindowHost : public TLDocumentWidgetsHost {
public:
    explicit TLMainWindowHost(TLMainWindow* mainWindow);

    bool isPresentingModalWindowControllers() const override;
    void showDocument(const std::shared_ptr<TLDocument>& document) override;
    void reloadDocumentStrip() override;
    void documentDisplayStateDidChange(const TLDocument& document) override;
    void addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document) override;
    void removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document) override;
    // The application controller's new-image dialog.
    bool showNewImageController() override;

private:
    QPointer<TLMainWindow> m_window;
};
