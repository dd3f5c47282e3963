#pragma once
// The live list of the documents in the synced folder: package folders ("*.tavlora") and zipped
// documents ("*.tavlora.zip") directly in it, hidden items left out. The first listing is the
// first gathering; later changes of the folder are listed again and compared, and the delegate
// hears of them on the main thread: items that appeared or whose file was replaced are changed
// items, given with the URLs they had in the list before.

#include "model/documents/TLCloudDocumentDownloadTracker.h"
#include "model/documents/TLDirectoryWatcher.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TLCloudDocumentsController;

class TLCloudDocumentsDelegate {
public:
    virtual ~TLCloudDocumentsDelegate() = default;
    virtual void cloudDocumentsControllerFirstUpdateAvailable(TLCloudDocumentsController& controller, const QStringList& urls)
    {
        (void)controller, (void)urls;
    }
    virtual void cloudDocumentsControllerUpdateAvailableForPreviousURLs(TLCloudDocumentsController& controller, const QStringList& urls,
                                                                       const QStringList& previousURLs)
    {
        (void)controller, (void)urls, (void)previousURLs;
    }
};

class TLCloudDocumentsController : public TLDirectoryWatcherDelegate, public std::enable_shared_from_this<TLCloudDocumentsController> {
public:
    static std::shared_ptr<TLCloudDocumentsController> sharedController();
    static std::shared_ptr<TLCloudDocumentsController> create();

    // Looks up the synced folder on a worker; back on the main thread, starts listing and
    // watching it when there is one and hands it (or an empty path) to the completion.
    void startInBackground(std::function<void(const QString& containerURL)> completion);

    void setDelegate(std::weak_ptr<TLCloudDocumentsDelegate> delegate) { m_delegate = std::move(delegate); }
    // The synced folder once started; documents are kept directly in it.
    const QString& iCloudContainerURL() const { return m_containerURL; }
    const QString& iCloudDocumentsURL() const { return m_containerURL; }
    bool iCloudEnabled() const { return !m_containerURL.isEmpty(); }
    bool cloudDocumentsReady() const { return m_gathered; }
    // The list as the delegate was told it.
    const QStringList& initialURLs() const { return m_initialURLs; }
    TLCloudDocumentDownloadTracker& downloadTracker() { return m_downloadTracker; }

    // The documents of the latest listing once the first listing was made; empty before.
    QStringList generateUpToDateURLs();
    // While updates are off, changes of the folder wait; enabling them again takes them in.
    void enableUpdates();
    void disableUpdates();
    // Whether the item is synced but lies outside this application's documents folder.
    bool isUbiquitousExternalDocument(const QString& path) const;
    // Stops watching; the list is kept.
    void stop();

    void directoryDidChange(TLDirectoryWatcher& watcher) override;

private:
    struct Item {
        QString path;
        // Replaced when the file or package is put in place anew.
        quint64 inode = 0;
        qint64 modified = 0;
        qint64 size = 0;
        bool operator==(const Item&) const = default;
    };
    static QList<Item> listFolder(const QString& folder);
    void startListing(const QString& folder);
    // Lists the folder on a worker; the list arrives on the main thread.
    void requestListing();
    void listingArrived(const QList<Item>& items);
    void processInitialItems(const QList<Item>& items);
    void processItemsUpdate(const QList<Item>& now);
    void processDownloadingItemsForDownloadTracker(const QStringList& changed);

    QString m_containerURL;
    std::unique_ptr<TLDirectoryWatcher> m_watcher;
    QList<Item> m_results;
    QStringList m_initialURLs;
    std::weak_ptr<TLCloudDocumentsDelegate> m_delegate;
    TLCloudDocumentDownloadTracker m_downloadTracker;
    bool m_gathered = false;
    bool m_updatesEnabled = true;
    bool m_updatePending = false;
    bool m_listing = false;
    // Tells a listing of the folder now watched from one of a folder watched before.
    quint64 m_listingGeneration = 0;
};
