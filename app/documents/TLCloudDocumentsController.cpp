/*
 * Lists the documents of a synced folder and tells a delegate which ones appeared or changed. The
 * folder is resolved on a pool thread, then control returns to the application object's thread,
 * where the watcher is attached and the first listing taken. Later directory changes compare a
 * fresh listing with m_results, the last one processed. Two flags hold changes back while updates
 * are disabled and replay them as a single update. Queued calls hold the controller weakly, so
 * they do not keep it alive.
 */
#include "app/documents/TLCloudDocumentsController.h"

#include "app/documents/TLContainedPath.h"
#include "app/documents/TLSyncedFolder.h"
#include "util/TavURLAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>

#include <sys/stat.h>

namespace {

// Names are matched with case. A folder "Sketch.tavlora" is listed, but a plain file of that name
// is not, since files need ".tavlora.zip". Hidden names and symbolic links are left out first.
bool isListedDocument(const QFileInfo& info)
{
    if (info.fileName().startsWith(QLatin1Char('.')) || info.isSymLink()) return false;
    if (info.isDir()) return info.fileName().endsWith(QStringLiteral(".tavlora"));
    return info.isFile() && info.fileName().endsWith(QStringLiteral(".tavlora.zip"));
}

}  // namespace

std::shared_ptr<TLCloudDocumentsController> TLCloudDocumentsController::sharedController()
{
    static const std::shared_ptr<TLCloudDocumentsController> shared = create();
    return shared;
}

std::shared_ptr<TLCloudDocumentsController> TLCloudDocumentsController::create() { return std::make_shared<TLCloudDocumentsController>(); }

// The completion runs even if the controller is gone by then. It receives an empty string when the
// setting is empty, relative or no folder, and in that case a listing already running is left
// alone.
void TLCloudDocumentsController::startInBackground(std::function<void(const QString& containerURL)> completion)
{
    const QString setting = syncedfolder::syncedDocumentsFolder();
    const std::weak_ptr<TLCloudDocumentsController> weak = weak_from_this();
    // Resolving the folder may wait on a slow or network file system.
    QThreadPool::globalInstance()->start([weak, setting, completion = std::move(completion)]() mutable {
        const QString folder = setting.isEmpty() || !QDir::isAbsolutePath(setting) || !QFileInfo(setting).isDir() ? QString() : urlexport::standardisedPath(setting);
        // Back to the application object's thread before any state of the controller is touched.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [weak, folder, completion = std::move(completion)] {
            if (const auto controller = weak.lock(); controller && !folder.isEmpty()) controller->startListing(folder);
            if (completion) completion(folder);
        }, Qt::QueuedConnection);
    });
}

void TLCloudDocumentsController::startListing(const QString& folder)
{
    // The old watcher goes before the folder changes, and the new one is attached before the
    // listing, which leaves no gap between listing and watching. shared_from_this requires that a
    // shared_ptr owns the controller, as create() ensures.
    stop();
    m_containerURL = folder;
    m_watcher = TLDirectoryWatcher::watchDirectoryWithURL(folder, shared_from_this());
    processInitialItems();
}

// Only the watching ends: the last results and the folder's path stay.
void TLCloudDocumentsController::stop() { m_watcher.reset(); }

QList<TLCloudDocumentsController::Item> TLCloudDocumentsController::listFolder() const
{
    QList<Item> items;
    if (m_containerURL.isEmpty()) return items;
    const QFileInfoList entries = QDir(m_containerURL).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        struct stat st {};
        // An item that vanished between the directory listing and lstat is skipped.
        if (!isListedDocument(info) || ::lstat(QFile::encodeName(info.filePath()).constData(), &st) != 0) continue;
        // Inode, time and size together tell a replaced document from an unchanged one. The time
        // is in nanoseconds: 2 s and 5 ns give 2000000005. For a package folder these are the
        // values of the folder itself.
        items.append({info.filePath(), quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)});
    }
    return items;
}

void TLCloudDocumentsController::processInitialItems()
{
    m_results = listFolder();
    m_initialURLs.clear();
    for (const Item& item : m_results) m_initialURLs.append(item.path);
    m_gathered = true;
    // Queued with a copy of the paths, so the delegate hears of them after startListing has
    // returned and after the completion of startInBackground has run.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [weak = weak_from_this(), urls = m_initialURLs] {
        const auto controller = weak.lock();
        if (!controller) return;
        if (const auto delegate = controller->m_delegate.lock()) delegate->cloudDocumentsControllerFirstUpdateAvailable(*controller, urls);
    }, Qt::QueuedConnection);
}

void TLCloudDocumentsController::directoryDidChange(TLDirectoryWatcher& watcher)
{
    (void)watcher;
    if (!m_updatesEnabled) {
        // Several changes while updates are off collapse into this one flag, and enableUpdates
        // then makes one comparison for all of them.
        m_updatePending = true;
        return;
    }
    processItemsUpdate();
}

void TLCloudDocumentsController::processItemsUpdate()
{
    // Held off during the comparison, so that a change reported meanwhile is marked pending
    // instead of starting a second pass inside this one.
    disableUpdates();
    m_updatePending = false;
    const QList<Item> now = listFolder();
    QHash<QString, Item> before;
    for (const Item& item : m_results) before.insert(item.path, item);
    // If the last listing held A and B and the new one holds a modified A and a new C, then added
    // is C, removed is B, and changed is A and C.
    QStringList added, removed, changed;
    QSet<QString> present;
    for (const Item& item : now) {
        present.insert(item.path);
        const auto found = before.constFind(item.path);
        if (found == before.constEnd()) added.append(item.path);
        // A document that appeared has arrived complete: it is a changed item as well.
        if (found == before.constEnd() || !(*found == item)) changed.append(item.path);
    }
    for (const Item& item : m_results) {
        if (!present.contains(item.path)) removed.append(item.path);
    }
    m_results = now;

    if (m_downloadTracker.isTracking()) processDownloadingItemsForDownloadTracker(changed);
    // Added paths must be in m_initialURLs before the loop below looks them up. A new document is
    // then found too, and its previous path is its own.
    for (const QString& url : removed) m_initialURLs.removeAll(url);
    m_initialURLs.append(added);
    QStringList previousURLs;
    for (const QString& url : changed) {
        const qsizetype index = m_initialURLs.indexOf(url);
        if (index < 0) continue;
        previousURLs.append(m_initialURLs[index]);
        m_initialURLs[index] = url;
    }
    if (!changed.isEmpty()) {
        if (const auto delegate = m_delegate.lock()) delegate->cloudDocumentsControllerUpdateAvailableForPreviousURLs(*this, changed, previousURLs);
    }
    enableUpdates();
}

void TLCloudDocumentsController::processDownloadingItemsForDownloadTracker(const QStringList& changed)
{
    // Every item of the folder is local: a changed tracked item is downloaded and current.
    const QString tracked = QDir::cleanPath(m_downloadTracker.trackingURL());
    if (changed.contains(tracked)) m_downloadTracker.updateTrackerCompleted(100.0, true);
}

QStringList TLCloudDocumentsController::generateUpToDateURLs()
{
    if (!m_gathered) return {};
    QStringList urls;
    // Lists the folder afresh but leaves m_results alone, so the next update still finds and
    // reports the same differences.
    for (const Item& item : listFolder()) urls.append(item.path);
    return urls;
}

void TLCloudDocumentsController::enableUpdates()
{
    if (!m_gathered || m_updatesEnabled) return;
    m_updatesEnabled = true;
    // The update calls this method again at its end. It clears the pending flag first, so the
    // recursion stops unless another change came in meanwhile.
    if (m_updatePending) processItemsUpdate();
}

void TLCloudDocumentsController::disableUpdates()
{
    if (m_gathered) m_updatesEnabled = false;
}

bool TLCloudDocumentsController::isUbiquitousExternalDocument(const QString& path) const
{
    if (!syncedfolder::isUbiquitousItemAtURL(path)) return false;
    // With no cloud folder in use, a synced item counts as external wherever it lies.
    if (!iCloudEnabled()) return true;
    return !containedpath::isPathInsideFolder(path, iCloudDocumentsURL());
}
