/*
 * Keeps a list of the documents in one folder current by listing the folder again after reported
 * changes and comparing by path. startInBackground() resolves the folder on a worker, then
 * startListing() sets up the watcher and asks for the first listing, which fills the list; later
 * listings are compared with m_results. Workers get copies and hand their results back through the
 * application's event loop, where the members are updated. m_listing, m_updatePending and
 * m_updatesEnabled together merge changes that come during a listing, or while updates are off,
 * into one further listing.
 */
#include "model/documents/TLCloudDocumentsController.h"

#include "model/documents/TLContainedPath.h"
#include "model/documents/TLSyncedFolder.h"
#include "util/TavURLAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>

#include <sys/stat.h>

namespace {

// The kind of entry must match the suffix: a folder "a.tavlora" and a file "a.tavlora.zip" are
// listed, a plain file "a.tavlora" or a folder "a.tavlora.zip" is not. The comparison is
// case-sensitive.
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

void TLCloudDocumentsController::startInBackground(std::function<void(const QString& containerURL)> completion)
{
    const QString setting = syncedfolder::syncedDocumentsFolder();
    const std::weak_ptr<TLCloudDocumentsController> weak = weak_from_this();
    // Resolving the folder may wait on a slow or network file system.
    QThreadPool::globalInstance()->start([weak, setting, completion = std::move(completion)]() mutable {
        // An unset or relative setting, or one that is no directory, gives an empty folder:
        // nothing is listed then, but the completion is still called.
        const QString folder = setting.isEmpty() || !QDir::isAbsolutePath(setting) || !QFileInfo(setting).isDir() ? QString() : urlexport::standardisedPath(setting);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [weak, folder, completion = std::move(completion)] {
            if (const auto controller = weak.lock(); controller && !folder.isEmpty()) controller->startListing(folder);
            if (completion) completion(folder);
        }, Qt::QueuedConnection);
    });
}

void TLCloudDocumentsController::startListing(const QString& folder)
{
    stop();
    m_containerURL = folder;
    // Watching begins before the listing is asked for, so that a change made while the worker
    // reads the folder leads to another listing. shared_from_this() needs the controller to be
    // owned by a shared_ptr, as create() gives.
    m_watcher = TLDirectoryWatcher::watchDirectoryWithURL(folder, shared_from_this());
    requestListing();
}

void TLCloudDocumentsController::stop()
{
    m_watcher.reset();
    // A listing still on its way is of a folder no longer watched.
    ++m_listingGeneration;
    // The outdated listing is dropped before listingArrived() could clear this flag; left set, it
    // would make requestListing() wait for good.
    m_listing = false;
}

QList<TLCloudDocumentsController::Item> TLCloudDocumentsController::listFolder(const QString& folder)
{
    QList<Item> items;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        struct stat st {};
        if (!isListedDocument(info) || ::lstat(QFile::encodeName(info.filePath()).constData(), &st) != 0) continue;
        // The time is put together in nanoseconds, so two saves within one second differ: 2 s and
        // 5 ns give 2000000005. For a package these figures describe the folder entry itself.
        items.append({info.filePath(), quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)});
    }
    return items;
}

void TLCloudDocumentsController::requestListing()
{
    // One listing at a time: changes seen meanwhile are taken in by one more listing after it.
    if (m_listing) {
        m_updatePending = true;
        return;
    }
    m_listing = true;
    // Cleared before the worker starts: a change from here on sets it again and gets its own
    // listing.
    m_updatePending = false;
    // A folder on a slow or network file system may take long to list: the list is made on a
    // worker and handed back by value.
    QThreadPool::globalInstance()->start([weak = weak_from_this(), folder = m_containerURL, generation = m_listingGeneration] {
        QList<Item> items = listFolder(folder);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [weak, generation, items = std::move(items)] {
            if (const auto controller = weak.lock(); controller && controller->m_listingGeneration == generation) controller->listingArrived(items);
        }, Qt::QueuedConnection);
    });
}

void TLCloudDocumentsController::listingArrived(const QList<Item>& items)
{
    // Cleared before the items are processed, because enableUpdates() at the end of an update may
    // ask for the next listing at once.
    m_listing = false;
    if (!m_gathered) processInitialItems(items);
    else if (m_updatesEnabled) processItemsUpdate(items);
    // Updates are off: the change waits for them, and is listed again then.
    else m_updatePending = true;
    // Takes in a change reported while this listing was being made. If enableUpdates() has already
    // asked for that listing, the pending flag is clear again and no second one is asked for.
    if (m_updatePending && m_updatesEnabled) requestListing();
}

void TLCloudDocumentsController::processInitialItems(const QList<Item>& items)
{
    m_results = items;
    m_initialURLs.clear();
    for (const Item& item : m_results) m_initialURLs.append(item.path);
    m_gathered = true;
    if (const auto delegate = m_delegate.lock()) delegate->cloudDocumentsControllerFirstUpdateAvailable(*this, m_initialURLs);
}

void TLCloudDocumentsController::directoryDidChange(TLDirectoryWatcher& watcher)
{
    (void)watcher;
    // Before the first listing has arrived the change is only noted; listingArrived() then lists
    // once more.
    if (!m_gathered || !m_updatesEnabled) {
        m_updatePending = true;
        return;
    }
    requestListing();
}

// Sorts the difference into added, removed and changed paths. With A and B before, and now A with
// a new inode and C, added is C, removed is B, changed is A and C, and m_initialURLs goes from A,
// B to A, C.
void TLCloudDocumentsController::processItemsUpdate(const QList<Item>& now)
{
    // Updates are off while the tracker and the delegate are called, so a folder change they cause
    // is noted and listed after enableUpdates() below.
    disableUpdates();
    QHash<QString, Item> before;
    for (const Item& item : m_results) before.insert(item.path, item);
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

    // A completion called from here sees the new m_results through generateUpToDateURLs(), while
    // initialURLs() is still the old list.
    if (m_downloadTracker.isTracking()) processDownloadingItemsForDownloadTracker(changed);
    for (const QString& url : removed) m_initialURLs.removeAll(url);
    // New documents go to the end, so this list keeps its own order and not the name order of the
    // listing. The loop below relies on them being in it already.
    m_initialURLs.append(added);
    QStringList previousURLs;
    for (const QString& url : changed) {
        const qsizetype index = m_initialURLs.indexOf(url);
        if (index < 0) continue;
        previousURLs.append(m_initialURLs[index]);
        m_initialURLs[index] = url;
    }
    // A removal alone updates the list without a call to the delegate.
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
    for (const Item& item : m_results) urls.append(item.path);
    return urls;
}

void TLCloudDocumentsController::enableUpdates()
{
    if (!m_gathered || m_updatesEnabled) return;
    m_updatesEnabled = true;
    if (m_updatePending) requestListing();
}

void TLCloudDocumentsController::disableUpdates()
{
    // Has no effect before the first listing, which therefore reaches the delegate in any case.
    if (m_gathered) m_updatesEnabled = false;
}

bool TLCloudDocumentsController::isUbiquitousExternalDocument(const QString& path) const
{
    if (!syncedfolder::isUbiquitousItemAtURL(path)) return false;
    // Without a started folder there is nothing to lie inside, so a synced item counts as
    // external.
    if (!iCloudEnabled()) return true;
    return !containedpath::isPathInsideFolder(path, iCloudDocumentsURL());
}
