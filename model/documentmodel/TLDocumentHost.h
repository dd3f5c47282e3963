#pragma once
// What documents ask of the application around them: whether a modal window is up, the progress
// sheet, alerts, the close question and the save panel, showing a document, and the gates of
// tools and edits. The application installs its own (TLDocumentWidgetsHost); until then a quiet
// host answers as if nothing were on screen.

#include "platform/TavError.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TLDocument;

class TLDocumentHost {
public:
    enum class CloseAnswer { Save, DontSave, Cancel };

    virtual ~TLDocumentHost() = default;

    // A sheet or modal dialog of the application is up.
    virtual bool isPresentingModalWindowControllers() const { return false; }
    // A popup menu or a modal dialog runs its own event loop: timers still fire inside it here,
    // but work that must wait for the user waits for it too.
    virtual bool isMenuOrModalLoopRunning() const { return false; }
    // Runs the action once no modal window is up any longer (at once when none is).
    virtual void performWhenModalWindowsClose(std::function<void()> action) { action(); }

    virtual void showProgressAlertWithTitleDesc(const QString& title, const QString& description) { (void)title, (void)description; }
    virtual void hideProgressAlert() {}
    // A sheet whose bar follows "TLProgressUpdate", without Cancel; hidden by hideProgressAlert.
    virtual void showProgressBarAlertWithTitleDesc(const QString& title, const QString& description) { (void)title, (void)description; }
    // The merged time-lapse movie handed to the application's save panel.
    virtual void exportVideo(const QString& movie) { (void)movie; }
    // The file opened in the desktop's default application for its kind.
    virtual void openInDefaultApplication(const QString& path) { (void)path; }
    virtual void presentError(const TavError& error) { (void)error; }
    // An alert that only informs ("Import Error").
    virtual void showInformationAlertWithTitleDesc(const QString& title, const QString& description) { (void)title, (void)description; }
    // The Save / Don't Save / Cancel question for an edited document about to close.
    virtual CloseAnswer askToSaveChangesOfDocument(const TLDocument& document) { (void)document; return CloseAnswer::Cancel; }
    // The same choice (Save As… / Don't Save / Cancel) when the save taken by a close failed.
    virtual CloseAnswer askToSaveChangesOfDocumentAfterFailedSave(const TLDocument& document, const TavError& error)
    {
        (void)document, (void)error;
        return CloseAnswer::Cancel;
    }
    // Whether to give up the changes for the last saved version; YES to revert.
    virtual bool askToRevertDocumentToSaved(const TLDocument& document) { (void)document; return false; }
    // The destination chosen in the save panel, its name ending in the chosen kind's extension
    // (".tavlora" or ".tavlora.zip"); empty when cancelled.
    virtual QString runSavePanelForDocument(const TLDocument& document) { (void)document; return {}; }
    // The "Export" panel of every export: the document's name proposed with the format's
    // extension; the chosen destination, empty when cancelled. A name typed with another of the
    // format's extensions keeps it ("picture.tif"); any other name gets the extension.
    virtual QString runExportPanelForDocument(const TLDocument& document, const QString& extension)
    {
        (void)document, (void)extension;
        return {};
    }
    virtual void showDocument(const std::shared_ptr<TLDocument>& document) { (void)document; }
    // The new-image dialog; NO when the application has none, and the document controller then
    // makes the document from the new-image settings.
    virtual bool showNewImageController() { return false; }
    // The open panel: the chosen files (package folders, zipped documents, images), none when cancelled.
    virtual QStringList runOpenPanel() { return {}; }
    // The modal "Load Raw Photo" question; YES for the denoised decoding.
    virtual bool askToLoadDenoisedRAW(const QString& path) { (void)path; return false; }
    virtual void reloadDocumentStrip() {}
    // The document's display name or edited state changed: its tab and the window title follow.
    virtual void documentDisplayStateDidChange(const TLDocument& document) { (void)document; }
    // The Window menu's item of a document, which selects it.
    virtual void addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document) { (void)document; }
    virtual void removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document) { (void)document; }
    // A document was opened or closed, or one's file or the place of its autosave changed: what
    // the next launch reopens follows, so that a run that ends uncleanly still leaves it.
    virtual void openDocumentsDidChange() {}
    // The print panel for the flattened picture, which is printed when the user confirms.
    virtual void runPrintPanelForPicture(const QImage& picture, const QString& title) { (void)picture, (void)title; }
    // All documents closed on a close-all that did not come from quitting: the main window goes.
    virtual void closeMainWindow() {}

    // Gates of the tools and interactive edits: the active tool lets the document save, an edit
    // (filter, transform, adjustment, typing) runs on the picture.
    virtual bool activeToolAllowsSaving() const { return true; }
    virtual bool isEditingInProgress() const { return false; }

    // The installed host (the quiet one when none was installed).
    static TLDocumentHost& shared();
    static void setShared(std::shared_ptr<TLDocumentHost> host);
};
