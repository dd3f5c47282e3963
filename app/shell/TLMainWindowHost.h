#pragma once
// The application's document host: the Qt Widgets dialogs, with showing documents, the document
// strip and the Window menu handed to the main window and the new-image dialog to the application
// controller; the application controller's sheets count as modal windows. The documents' progress
// (saving, opening) goes on the application controller's stack of progress sheets.

#include "model/documentmodel/TLDocumentWidgetsHost.h"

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
    // The application controller stores the open documents' paths at once.
    void openDocumentsDidChange() override;
    // The application controller's new-image dialog.
    bool showNewImageController() override;
    // An indeterminate sheet without Cancel on the application controller's stack.
    void showProgressAlertWithTitleDesc(const QString& title, const QString& description) override;
    // A sheet with a bar following "TLProgressUpdate", without Cancel, on the same stack.
    void showProgressBarAlertWithTitleDesc(const QString& title, const QString& description) override;
    // The application controller's save panel for the movie.
    void exportVideo(const QString& movie) override;
    // Takes down the top sheet while one the documents showed is still up. The document layer
    // hides more often than it shows (an imported document's first save hides the sheet of its
    // opening, which the opening hides too); an extra hide must not take down a sheet someone
    // else put on the stack.
    void hideProgressAlert() override;

private:
    QPointer<TLMainWindow> m_window;
    int m_progressSheetsShown = 0;
};
