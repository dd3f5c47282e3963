/*
 * Passes what the document layer asks for on to the main window or to the application controller.
 * Requests for the window go through a weak pointer and do nothing once the window is gone, while
 * the others go to the shared controller. The one piece of state kept here besides that pointer is
 * a count of the progress sheets shown, which ties each hide to an earlier show.
 */
#include "app/shell/TLMainWindowHost.h"

#include "app/shell/TLAppController.h"
#include "app/shell/TLMainWindow.h"

// The same window goes to the base class and into a QPointer, which turns null by itself when the
// window is destroyed.
TLMainWindowHost::TLMainWindowHost(TLMainWindow* mainWindow) : TLDocumentWidgetsHost(mainWindow), m_window(mainWindow) {}

bool TLMainWindowHost::isPresentingModalWindowControllers() const
{
    return TLDocumentWidgetsHost::isPresentingModalWindowControllers() || TLAppController::sharedInstance()->isPresentingModalWindowControllers();
}

void TLMainWindowHost::showDocument(const std::shared_ptr<TLDocument>& document)
{
    if (m_window) m_window->showDocument(document);
}

void TLMainWindowHost::reloadDocumentStrip()
{
    if (m_window) m_window->reloadDocumentStrip();
}

void TLMainWindowHost::documentDisplayStateDidChange(const TLDocument&)
{
    // The document is ignored: a change in one reloads the whole strip.
    if (m_window) m_window->reloadDocumentStrip();
}

void TLMainWindowHost::addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    if (m_window) m_window->addDocumentToWindowMenu(document);
}

void TLMainWindowHost::removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    if (m_window) m_window->removeDocumentFromWindowMenu(document);
}

void TLMainWindowHost::openDocumentsDidChange() { TLAppController::sharedInstance()->storeRestorableState(); }

bool TLMainWindowHost::showNewImageController() { return TLAppController::sharedInstance()->showNewImageController(); }

void TLMainWindowHost::showProgressAlertWithTitleDesc(const QString& title, const QString& description)
{
    TLAppController::sharedInstance()->showProgressAlertWithTitleDescProgressCancel(title, description, TLAppController::kIndeterminateProgress,
                                                                                   nullptr);
    // Both kinds of sheet raise the same count, because hideProgressAlert does not know which kind
    // it takes down.
    ++m_progressSheetsShown;
}

void TLMainWindowHost::showProgressBarAlertWithTitleDesc(const QString& title, const QString& description)
{
    TLAppController::sharedInstance()->showProgressAlertWithTitleDescProgressCancel(title, description, TLAppController::kDeterminateProgress, nullptr);
    ++m_progressSheetsShown;
}

void TLMainWindowHost::exportVideo(const QString& movie)
{
    TLAppController::sharedInstance()->exportVideo(movie);
}

void TLMainWindowHost::hideProgressAlert()
{
    // After one show, a first hide takes the count from 1 to 0 and reaches the controller; a
    // second finds 0 and stops here.
    if (m_progressSheetsShown == 0) return;
    --m_progressSheetsShown;
    TLAppController::sharedInstance()->hideProgressAlert();
}
