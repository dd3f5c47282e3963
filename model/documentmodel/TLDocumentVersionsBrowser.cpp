/*
 * Builds the dialog, then asks the version store for its listing, which fills the rows when it
 * arrives. A row number is also an index into m_versions, and a change of row opens that version
 * as a viewing document whose window moves into the pane. Both restore actions work on that one
 * document, m_shownVersion, and do nothing while it is null. Selecting another row, finishing the
 * dialog and destroying it all go through closeShownVersion, so at most one version is open at a
 * time.
 */
#include "model/documentmodel/TLDocumentVersionsBrowser.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentVersionWindowController.h"
#include "engine/storage/TavPackageLayout.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace {
QString browserText(const char* text) { return TavLocalization::tr("TLDocument", text); }

// When the version was saved: its data file was written then. The store dates a kept version by
// the later save that replaced it; a zipped one has no such file and shows that date.
QDateTime savedDateOfVersion(const TLDocumentVersionStore::Version& version)
{
    // The path only exists inside a package folder. For a zipped version it leads nowhere,
    // isFile() is false and the store's date is used.
    const QFileInfo data(version.path + QLatin1Char('/') + TavPackageLayout::dataFolder + QLatin1Char('/') + TavPackageLayout::dataFile);
    return data.isFile() ? data.lastModified() : version.modificationDate;
}

QString rowTitleOfVersion(const TLDocumentVersionStore::Version& version)
{
    const QString saved = QLocale().toString(savedDateOfVersion(version).toLocalTime(), QLocale::LongFormat);
    return version.isCurrent ? browserText("Current Version") + QLatin1Char('\n') + saved : saved;
}
}  // namespace

TLDocumentVersionsBrowser::TLDocumentVersionsBrowser(std::shared_ptr<TLDocument> document, QWidget* parent)
    : QDialog(parent), m_document(std::move(document))
{
    setWindowTitle(browserText("Versions of \"%1\"").arg(m_document->displayName()));
    auto* layout = new QVBoxLayout(this);
    auto* panes = new QHBoxLayout;
    layout->addLayout(panes, 1);
    m_versionsList = new QListWidget(this);
    m_versionsList->setFixedWidth(260);
    panes->addWidget(m_versionsList);
    auto* versionPane = new QWidget(this);
    m_versionPane = new QVBoxLayout(versionPane);
    m_versionPane->setContentsMargins(0, 0, 0, 0);
    panes->addWidget(versionPane, 1);

    auto* buttons = new QDialogButtonBox(this);
    // Buttons with the action role don't end the dialog by themselves, so it stays open when a
    // restore fails. Done has the reject role and ends it through rejected.
    m_restoreCopyButton = buttons->addButton(browserText("Restore a Copy"), QDialogButtonBox::ActionRole);
    m_restoreButton = buttons->addButton(browserText("Restore"), QDialogButtonBox::ActionRole);
    buttons->addButton(browserText("Done"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Both stay disabled until showVersionAtRow has opened a kept version.
    m_restoreButton->setEnabled(false);
    m_restoreCopyButton->setEnabled(false);
    connect(m_restoreButton, &QPushButton::clicked, this, &TLDocumentVersionsBrowser::restore);
    connect(m_restoreCopyButton, &QPushButton::clicked, this, &TLDocumentVersionsBrowser::restoreCopy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before any row exists, so the selection made by showVersions already opens a
    // version.
    connect(m_versionsList, &QListWidget::currentRowChanged, this, &TLDocumentVersionsBrowser::showVersionAtRow);
    resize(960, 620);

    // The token identifies this browser as the observer, and the destructor removes it under the
    // same token. reject() ends in done(), which also closes the version shown.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification&) { reject(); }, TLDocument::TLDocumentWillCloseNotification,
        TavObjectRef(m_document));
    // The listing can arrive after the browser is gone; the pointer is null by then and the result
    // is dropped.
    const QPointer<TLDocumentVersionsBrowser> browser(this);
    TLDocumentVersionStore().getVersionsOfItemAtURLCompletionHandler(m_document->fileURL(), [browser](const QList<TLDocumentVersionStore::Version>& versions) {
        if (browser) browser->showVersions(versions);
    });
}

TLDocumentVersionsBrowser::~TLDocumentVersionsBrowser()
{
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
    // Needed for a browser deleted without passing through done(). After done() the member is null
    // and this does nothing.
    closeShownVersion();
}

void TLDocumentVersionsBrowser::showVersions(const QList<TLDocumentVersionStore::Version>& versions)
{
    // Stored before a row is selected, because the selection calls showVersionAtRow, which looks
    // the row up in this list.
    m_versions = versions;
    for (const TLDocumentVersionStore::Version& version : versions) m_versionsList->addItem(rowTitleOfVersion(version));
    // The newest kept version, where there is one: the current one is what the document shows.
    m_versionsList->setCurrentRow(versions.size() > 1 ? 1 : 0);
}

void TLDocumentVersionsBrowser::showVersionAtRow(int row)
{
    // The former version closes even when the new row opens none, such as the current version or
    // row -1, which Qt reports for no selection.
    closeShownVersion();
    if (row >= 0 && row < m_versions.size() && !m_versions[row].isCurrent) {
        m_shownVersion = TLDocumentController::sharedDocumentController()->makeDocumentForViewingVersionAtURL(m_versions[row].path);
        for (TLDocumentVersionWindowController* window : m_shownVersion->versionWindowControllers()) {
            // The version's window becomes the pane beside the list.
            window->setParent(m_versionPane->parentWidget(), Qt::Widget);
            m_versionPane->addWidget(window);
            window->show();
        }
    }
    m_restoreButton->setEnabled(m_shownVersion != nullptr);
    m_restoreCopyButton->setEnabled(m_shownVersion != nullptr);
}

void TLDocumentVersionsBrowser::closeShownVersion()
{
    // The member is cleared before close() runs, so a nested call finds nothing, while the local
    // pointer keeps the document alive until close() returns.
    if (const std::shared_ptr<TLDocument> version = std::exchange(m_shownVersion, nullptr)) version->close();
}

void TLDocumentVersionsBrowser::restore()
{
    if (!m_shownVersion) return;
    // A failure is reported and the browser stays open with the same version, so another row can
    // still be tried.
    if (const std::optional<TavError> error = m_document->replaceContentsWithVersion(*m_shownVersion)) {
        TLDocumentHost::shared().presentError(*error);
        return;
    }
    accept();
}

void TLDocumentVersionsBrowser::restoreCopy()
{
    if (!m_shownVersion) return;
    std::optional<TavError> error;
    // False without an error ends quietly, and the browser stays open in both cases.
    if (!TLDocumentController::sharedDocumentController()->duplicateDocumentWithContentsOfURLCopyingDisplayNameError(m_shownVersion, &error)) {
        if (error) TLDocumentHost::shared().presentError(*error);
        return;
    }
    accept();
}

void TLDocumentVersionsBrowser::done(int result)
{
    // The version closes before the base class hides the dialog and reports the result. accept()
    // and reject() both arrive here.
    closeShownVersion();
    QDialog::done(result);
}
