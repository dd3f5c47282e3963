#pragma once
// The application's answers to documents, on Qt Widgets: error alerts, the
// Save / Don't Save / Cancel question, the save and open panels, and modal-window tracking.
// Kept thin: every rule lives in TLDocument and TLDocumentController.

#include "model/documentmodel/TLDocumentHost.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QWidget;

class TLDocumentWidgetsHost : public TLDocumentHost {
public:
    explicit TLDocumentWidgetsHost(QWidget* mainWindow = nullptr) : m_mainWindow(mainWindow) {}

    // A sheet of the main window is up (set by whoever shows one).
    void setSheetPresented(bool presented) { m_sheetPresented = presented; }

    bool isPresentingModalWindowControllers() const override;
    bool isMenuOrModalLoopRunning() const override;
    void performWhenModalWindowsClose(std::function<void()> action) override;
    void presentError(const TavError& error) override;
    void showInformationAlertWithTitleDesc(const QString& title, const QString& description) override;
    bool askToLoadDenoisedRAW(const QString& path) override;
    CloseAnswer askToSaveChangesOfDocument(const TLDocument& document) override;
    CloseAnswer askToSaveChangesOfDocumentAfterFailedSave(const TLDocument& document, const TavError& error) override;
    bool askToRevertDocumentToSaved(const TLDocument& document) override;
    // Opens in the document's folder, else in the folder last saved into, else in the user's
    // documents folder (the home folder without one); offers the package and its zipped form, the name's extension following
    // the chosen kind.
    QString runSavePanelForDocument(const TLDocument& document) override;
    QString runExportPanelForDocument(const TLDocument& document, const QString& extension) override;
    void closeMainWindow() override;
    // An editing session runs on the active document's picture.
    bool isEditingInProgress() const override;
    void runPrintPanelForPicture(const QImage& picture, const QString& title) override;
    // The desktop's default application for the file's kind.
    void openInDefaultApplication(const QString& path) override;

    // Package folders ("….tavlora") as files, zipped documents and images.
    QStringList runOpenPanel() override;

    // The kinds the save panel offers, package first, as name filters.
    static QStringList savePanelNameFilters();
    // The path given the extension of the kind of the name filter (a known extension replaced).
    static QString pathForSavePanelNameFilter(const QString& path, const QString& nameFilter);
    // The folder the save panel opens in for the document.
    QString savePanelDirectoryForDocument(const TLDocument& document) const;

private:
    void runPendingWhenNoModalWindow();

    QPointer<QWidget> m_mainWindow;
    QList<std::function<void()>> m_pending;
    bool m_sheetPresented = false;
    QString m_lastSaveFolder;
};
