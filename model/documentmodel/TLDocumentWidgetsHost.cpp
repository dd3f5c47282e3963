/*
 * Puts the questions and panels that documents need on screen as Qt widgets and turns the user's
 * choice into a plain answer: an enum value, a bool or a path, with an empty path or list for
 * cancel. The dialogs are run through TLModalRunner, with the main window as their parent. Work
 * that must not run under a modal window is queued and polled for by a timer. The save panel keeps
 * its own record of the typed name, so that a change of file kind swaps the whole document suffix,
 * and it remembers the last folder saved into.
 */
#include "model/documentmodel/TLDocumentWidgetsHost.h"

#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentPrinter.h"
#include "model/documentmodel/TLExportPanel.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documentmodel/TLOpenPanel.h"
#include "model/documents/TLFileFormat.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {
// How often deferred saves look whether the modal window has gone.
constexpr int kModalPollMilliseconds = 200;

// Native documents and every kind of picture the document controller routes.
QString openPanelNameFilter()
{
    // Each extension becomes a pattern of its own, so a zipped document is matched by its last
    // extension alone.
    QStringList extensions{TLFileFormatTavloraFileExtension, TLFileFormatTavloraZIPFileExtension, TLFileFormatBMPFileExtension,
                           TLFileFormatICOFileExtension, TLFileFormatPDFFileExtension};
    extensions += TLFileFormat::supportedImageExtensions() + TLFileFormat::rawExtensions() + TLFileFormat::gifExtensions();
    // The lists are put together from several sources, and an extension found in two of them
    // should appear once in the filter.
    extensions.removeDuplicates();
    QStringList patterns;
    for (const QString& extension : extensions) patterns.append(QStringLiteral("*.") + extension);
    return TavLocalization::tr("TLDocument", "Documents and images") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

const QString kPackageSuffix = QLatin1Char('.') + TLFileFormatTavloraFileExtension;
// Built from the constant above, so the two definitions have to stay in this order.
const QString kZippedSuffix = kPackageSuffix + QLatin1Char('.') + TLFileFormatTavloraZIPFileExtension;

// The name without the extension of either document kind.
QString nameWithoutDocumentSuffix(const QString& name)
{
    // At most one suffix comes off, in any letter case: "Pic.tavlora.zip" and "Pic.tavlora" both
    // give "Pic", while "v.2" and "Pic.zip" come back unchanged.
    for (const QString& suffix : {kZippedSuffix, kPackageSuffix}) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) return name.chopped(suffix.size());
    }
    return name;
}
}  // namespace

bool TLDocumentWidgetsHost::isPresentingModalWindowControllers() const
{
    // Qt knows nothing of the sheet, so its flag is tested beside Qt's own modal widget. It holds
    // deferred actions back just as a dialog does.
    return m_sheetPresented || QApplication::activeModalWidget() != nullptr;
}

bool TLDocumentWidgetsHost::isMenuOrModalLoopRunning() const
{
    // Open popups such as menus count here but not above, and the sheet flag counts above but not
    // here.
    return QApplication::activePopupWidget() != nullptr || QApplication::activeModalWidget() != nullptr;
}

void TLDocumentWidgetsHost::performWhenModalWindowsClose(std::function<void()> action)
{
    // With nothing in the way the action runs at once, before this call returns.
    if (!isPresentingModalWindowControllers()) {
        action();
        return;
    }
    m_pending.append(std::move(action));
    // Only the first queued action starts the timer. Three actions queued under one alert share
    // it, since the size is 1 just for the first; runPendingWhenNoModalWindow restarts it while a
    // window remains.
    if (m_pending.size() == 1) QTimer::singleShot(kModalPollMilliseconds, qApp, [this] { runPendingWhenNoModalWindow(); });
}

void TLDocumentWidgetsHost::runPendingWhenNoModalWindow()
{
    if (isPresentingModalWindowControllers()) {
        QTimer::singleShot(kModalPollMilliseconds, qApp, [this] { runPendingWhenNoModalWindow(); });
        return;
    }
    // The queue is emptied before the actions run, in the order they came. An action that queues
    // another then finds an empty list and starts a new timer, and the list being walked doesn't
    // change.
    const QList<std::function<void()>> pending = std::exchange(m_pending, {});
    for (const auto& action : pending) action();
}

void TLDocumentWidgetsHost::presentError(const TavError& error)
{
    QMessageBox box(QMessageBox::Warning, QString(), error.message, QMessageBox::Ok, m_mainWindow);
    // The failure reason or recovery suggestion, unless the error has only its description.
    const QString details = tlerror::localizedFormattedMessage(error);
    if (details != error.message) box.setInformativeText(details);
    // Blocks until the user dismisses the alert, so the box can live on the stack.
    TLModalRunner::shared().runModal(box);
}

void TLDocumentWidgetsHost::showInformationAlertWithTitleDesc(const QString& title, const QString& description)
{
    TLModalRunner::shared().runInformationAlert(m_mainWindow, title, description);
}

// True only for a click on the denoised button; any other ending means the original. The path
// plays no part in the question.
bool TLDocumentWidgetsHost::askToLoadDenoisedRAW(const QString&)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), QStringLiteral("Load Raw Photo"), QMessageBox::NoButton,
                    m_mainWindow);
    box.setInformativeText(QStringLiteral("Would you like to load original RAW photo or image processed with default settings?"));
    // One role for both keeps the buttons in the order they are added.
    box.addButton(TavLocalization::tr("Document", "Load Original RAW"), QMessageBox::ActionRole);
    QAbstractButton* denoised = box.addButton(TavLocalization::tr("Document", "Load Denoised RAW"), QMessageBox::ActionRole);
    TLModalRunner::shared().runModal(box);
    return box.clickedButton() == denoised;
}

TLDocumentHost::CloseAnswer TLDocumentWidgetsHost::askToSaveChangesOfDocument(const TLDocument& document)
{
    QMessageBox box(QMessageBox::Warning, QString(),
                    TavLocalization::tr("TLDocument", "Do you want to save the changes made to the document \"%1\"?").arg(document.displayName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_mainWindow);
    box.setInformativeText(TavLocalization::tr("TLDocument", "Your changes will be lost if you don't save them."));
    box.setDefaultButton(QMessageBox::Save);
    // Anything but Save or Discard counts as Cancel, so dismissing the box never discards changes.
    switch (TLModalRunner::shared().runModal(box)) {
    case QMessageBox::Save:
        return CloseAnswer::Save;
    case QMessageBox::Discard:
        return CloseAnswer::DontSave;
    default:
        return CloseAnswer::Cancel;
    }
}

TLDocumentHost::CloseAnswer TLDocumentWidgetsHost::askToSaveChangesOfDocumentAfterFailedSave(const TLDocument& document, const TavError& error)
{
    QMessageBox box(QMessageBox::Warning, QString(),
                    TavLocalization::tr("TLDocument", "The document \"%1\" could not be saved.").arg(document.displayName()), QMessageBox::NoButton,
                    m_mainWindow);
    box.setInformativeText(tlerror::localizedFormattedMessage(error) + QStringLiteral("\n\n")
                           + TavLocalization::tr("TLDocument", "You can save it in another place, or close it without saving."));
    // This button gives the same answer as a plain Save, so the caller has to know that Save after
    // a failure means another place.
    QAbstractButton* saveAs = box.addButton(TavLocalization::tr("TLDocument", "Save As..."), QMessageBox::AcceptRole);
    QAbstractButton* dontSave = box.addButton(QMessageBox::Discard);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(static_cast<QPushButton*>(saveAs));
    // The returned value is of no use for buttons with their own text, which have no standard
    // button code. The clicked button is compared instead.
    TLModalRunner::shared().runModal(box);
    if (box.clickedButton() == saveAs) return CloseAnswer::Save;
    return box.clickedButton() == dontSave ? CloseAnswer::DontSave : CloseAnswer::Cancel;
}

bool TLDocumentWidgetsHost::askToRevertDocumentToSaved(const TLDocument& document)
{
    QMessageBox box(QMessageBox::Warning, QString(),
                    TavLocalization::tr("TLDocument", "Do you want to revert to the most recently saved version of the document \"%1\"?")
                        .arg(document.displayName()),
                    QMessageBox::NoButton, m_mainWindow);
    box.setInformativeText(TavLocalization::tr("TLDocument", "Your current changes will be lost."));
    QAbstractButton* revert = box.addButton(TavLocalization::tr("TLDocument", "Revert"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // The cast holds because addButton with a text creates a QPushButton, the type
    // setDefaultButton asks for.
    box.setDefaultButton(static_cast<QPushButton*>(revert));
    TLModalRunner::shared().runModal(box);
    // Cancel and a dismissed box both give false, so only an explicit Revert discards changes.
    return box.clickedButton() == revert;
}

// The order is relied on elsewhere: pathForSavePanelNameFilter and runSavePanelForDocument take
// index 1 for the zipped kind.
QStringList TLDocumentWidgetsHost::savePanelNameFilters()
{
    return {TavLocalization::tr("TLDocument", "Tavlora Document") + QStringLiteral(" (*") + kPackageSuffix + QLatin1Char(')'),
            TavLocalization::tr("TLDocument", "Zipped Tavlora Document") + QStringLiteral(" (*") + kZippedSuffix + QLatin1Char(')')};
}

QString TLDocumentWidgetsHost::pathForSavePanelNameFilter(const QString& path, const QString& nameFilter)
{
    // Only the last path component is changed. For "/docs/Pic.tavlora" and the zipped filter the
    // name starts at 6, is cut to "Pic" and gives "/docs/Pic.tavlora.zip". Without a slash
    // lastIndexOf returns -1, so the name starts at 0.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    // Any filter other than the zipped one counts as the package.
    const QString suffix = nameFilter == savePanelNameFilters().at(1) ? kZippedSuffix : kPackageSuffix;
    return path.left(nameStart) + nameWithoutDocumentSuffix(path.mid(nameStart)) + suffix;
}

QString TLDocumentWidgetsHost::savePanelDirectoryForDocument(const TLDocument& document) const
{
    // Drafts live in the application's own folder, not where the user keeps documents.
    const QString folder = export_panel::folderOfDocument(document);
    if (!folder.isEmpty()) return folder;
    // The remembered folder may have been removed since the last save, so it is tested again each
    // time.
    if (!m_lastSaveFolder.isEmpty() && QFileInfo(m_lastSaveFolder).isDir()) return m_lastSaveFolder;
    return export_panel::userDocumentsFolder();
}

QString TLDocumentWidgetsHost::runSavePanelForDocument(const TLDocument& document)
{
    QFileDialog dialog(m_mainWindow);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog is required, as the code below looks for the name field inside it, which a
    // native panel doesn't have.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(savePanelDirectoryForDocument(document));
    dialog.setNameFilters(savePanelNameFilters());
    const bool zipped = document.fileType() == TLFileFormatTavloraFileZipUTI;
    const QString filter = savePanelNameFilters().at(zipped ? 1 : 0);
    dialog.selectNameFilter(filter);
    // Holds the name as last proposed or typed. Both handlers below share it, so it has to outlive
    // the dialog's run.
    QString typed = pathForSavePanelNameFilter(document.displayName(), filter);
    dialog.selectFile(typed);
    // The name as the user typed it takes the extension of the kind chosen. The dialog's own swap
    // of the last extension would turn "Pic.tavlora" into "Pic.zip" and "v.2" into "v.zip".
    if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::connect(field, &QLineEdit::textEdited, &dialog, [&typed](const QString& text) { typed = text; });
    // Works from the recorded name, not from what the dialog made of it: "v.2" becomes
    // "v.2.tavlora.zip", and back to "v.2.tavlora" for the package. selectFile doesn't emit
    // textEdited, so the record is updated here by hand. A name the user has cleared stays empty.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &typed](const QString& chosen) {
        if (typed.isEmpty()) return;
        typed = pathForSavePanelNameFilter(typed, chosen);
        dialog.selectFile(typed);
    });
    if (TLModalRunner::shared().runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Applied once more for a name typed without a suffix or with that of the other kind; a path
    // that already fits comes out with the same name.
    const QString path = pathForSavePanelNameFilter(dialog.selectedFiles().first(), dialog.selectedNameFilter());
    // Recorded only for an accepted panel, so cancelling doesn't move the next starting folder.
    m_lastSaveFolder = QFileInfo(path).absolutePath();
    return path;
}

QString TLDocumentWidgetsHost::runExportPanelForDocument(const TLDocument& document, const QString& extension)
{
    return export_panel::runForDocument(m_mainWindow, &document, document.displayName(), extension);
}

QStringList TLDocumentWidgetsHost::runOpenPanel()
{
    TLOpenPanel panel(m_mainWindow);
    panel.setNameFilter(openPanelNameFilter());
    if (TLModalRunner::shared().runModal(panel) != QDialog::Accepted) return {};
    return panel.chosenFiles();
}

void TLDocumentWidgetsHost::closeMainWindow()
{
    // The window may already have been destroyed, which leaves the pointer null.
    if (m_mainWindow) m_mainWindow->close();
}

bool TLDocumentWidgetsHost::isEditingInProgress() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Without an active picture there is nothing to edit, and the answer is false.
    return image && image->sessions().isEditingInProgress();
}

void TLDocumentWidgetsHost::runPrintPanelForPicture(const QImage& picture, const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // Prepared before the dialog is built, so the dialog starts from these settings. It writes the
    // user's choices into the same printer, which then prints.
    TLDocumentPrinter::preparePrinter(printer);
    QPrintDialog dialog(&printer, m_mainWindow);
    dialog.setOption(QAbstractPrintDialog::PrintSelection);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize);
    if (TLModalRunner::shared().runModal(dialog) == QDialog::Accepted) TLDocumentPrinter::printPictureOnPrinter(picture, printer);
}

void TLDocumentWidgetsHost::openInDefaultApplication(const QString& path)
{
    // fromLocalFile keeps characters such as "#" or "%" as part of the file name, where parsing
    // the path as a URL would give them a meaning.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
