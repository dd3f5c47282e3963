// TLDocument: viewing a kept version, reverting to the last saved package and restoring a version
// into the document.

#include "model/documentmodel/TLDocument.h"

#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentVersionWindowController.h"
#include "model/documents/TLDocumentVersionStore.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"

#include <utility>

// A store made on the spot answers this, as everywhere in these methods; no store is kept as a
// member.
bool TLDocument::isInVersionStore(const QString& path) { return TLDocumentVersionStore().isInVersionStore(path); }

void TLDocument::makeWindowControllers()
{
    // Any other document is shown in the one main window.
    if (!m_inViewingMode) return;
    // The window is given the version's own file, the file of the active document beside it and
    // the preview.
    auto* window = new TLDocumentVersionWindowController(TLDocumentVersionWindowController::VersionDocument{
        m_fileURL, TLDocumentController::sharedDocumentController()->activeDocumentFileURL(), m_preview});
    m_versionWindowControllers.append(window);
    window->windowDidLoad();
}

void TLDocument::closeDocumentVersionWindowIfNecessary()
{
    // The list is emptied before the first window closes, so a close that leads back here finds
    // nothing to do. A window already deleted elsewhere, for instance along with a parent widget,
    // is null and skipped.
    for (const QPointer<TLDocumentVersionWindowController>& window : std::exchange(m_versionWindowControllers, {})) {
        if (!window) continue;
        window->close();
        delete window.data();
    }
}

QString TLDocument::lastSavedVersionURL() const
{
    // Empty means there is nothing to go back to: no file yet, or only a draft. A file without an
    // autosave is itself the last saved state.
    if (m_fileURL.isEmpty() || m_draft) return {};
    if (!m_fileHoldsAutosave) return m_fileURL;
    // The first autosave over a saved state kept that state as the newest version.
    const QList<TLDocumentVersionStore::Version> kept = TLDocumentVersionStore().storedVersionsOfDocumentAtPath(m_fileURL);
    return kept.isEmpty() ? QString() : kept.first().path;
}

bool TLDocument::canRevertDocumentToSaved() const
{
    // A file holding an autosave differs from what was saved, edited or not.
    return (m_fileHoldsAutosave || isDocumentEdited()) && !lastSavedVersionURL().isEmpty();
}

bool TLDocument::canBrowseDocumentVersions() const
{
    // The cheap tests come first, so the store is searched only for a document that has a real
    // file.
    return !m_fileURL.isEmpty() && !m_draft && !TLDocumentVersionStore().storedVersionsOfDocumentAtPath(m_fileURL).isEmpty();
}

bool TLDocument::validateMenuItem(const QString& action) const
{
    // Actions other than the two version ones are enabled whenever the menu may show at all.
    if (!canShowMenu()) return false;
    if (action == kRevertDocumentToSavedAction) return canRevertDocumentToSaved();
    if (action == kBrowseDocumentVersionsAction) return canBrowseDocumentVersions();
    return true;
}

void TLDocument::revertDocumentToSaved()
{
    // The path is worked out only after a running save has ended, since that save could still
    // change the file being read.
    waitForAsynchronousSave();
    const QString saved = lastSavedVersionURL();
    // The user is asked only when a saved state exists; declining leaves the document untouched.
    if (saved.isEmpty() || !TLDocumentHost::shared().askToRevertDocumentToSaved(*this)) return;
    if (const std::optional<TavError> error = revertToContentsOfURLOfTypeError(saved, TLDocumentController::typeForContentsOfURL(saved)))
        TLDocumentHost::shared().presentError(*error);
}

std::optional<TavError> TLDocument::readVersionWhole()
{
    // Success here doesn't promise a picture: a document outside the version store returns without
    // reading. The caller has to check image() itself.
    if (m_image || !isInVersionStore(m_fileURL)) return std::nullopt;
    // The flag covers just this read and is cleared before the result is returned, so a failed
    // read doesn't leave it on.
    m_restoringCopyFromVersionBrowser = true;
    std::optional<TavError> error = readFromURLOfTypeError(m_fileURL, m_fileType);
    m_restoringCopyFromVersionBrowser = false;
    return error;
}

std::optional<TavError> TLDocument::replaceContentsWithVersion(TLDocument& version)
{
    // The version is read and both pictures are checked before anything changes, so an error
    // leaves this document as it was.
    if (std::optional<TavError> error = version.readVersionWhole()) return error;
    if (!m_image || !version.image()) return tlerror::unsupportedFileError(259);
    // An unfinished stroke is committed before the swap, so it belongs to the content being
    // replaced.
    m_image->commitPendingStroke();
    m_image->geometry().replaceContentWithImageUndoTitle(*version.image(), TavLocalization::tr("TLDocument", "Restore Version"));
    return std::nullopt;
}
