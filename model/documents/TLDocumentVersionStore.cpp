#include "model/documents/TLDocumentVersionStore.h"

#include "model/documents/TLContainedPath.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "model/documents/TLSaveLeftovers.h"
#include "engine/storage/TavPackageLayout.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavMainThread.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavURLAdditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kVersionStampFormat = QStringLiteral("yyyyMMdd-HHmmss");
const QString kPackageExtension = QStringLiteral(".tavlora");
const QString kZippedExtension = QStringLiteral(".tavlora.zip");
// An identifier names a folder of the store: nothing in it may lead elsewhere.
const QRegularExpression kPlainIdentifier(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,127}$"));
// "<stamp>[-<n>].tavlora[.zip]": n tells apart versions saved within one second.
const QRegularExpression kVersionName(QStringLiteral("^(\\d{8}-\\d{6})(?:-(\\d{1,6}))?\\.tavlora(?:\\.zip)?$"));

const QString kDocumentRecordName = QStringLiteral(".document");

TavError versionStoreError(const QString& message) { return TavError{TavError::kCocoaDomain, 512, message}; }

// Which document a version folder belongs to: its path, and the device and inode of its package
// when its last version was kept, which a rename keeps.
struct DocumentRecord {
    QString path;
    QByteArray identity;

    bool operator==(const DocumentRecord&) const = default;
};

QByteArray identityOfItemAtPath(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino));
}

DocumentRecord recordOfDocument(const QString& document) { return {urlexport::standardisedPath(document), identityOfItemAtPath(document)}; }

DocumentRecord recordInVersionFolder(const QString& versionFolder)
{
    QFile file(versionFolder + QLatin1Char('/') + kDocumentRecordName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray identity = file.readLine(64).trimmed();
    return {QString::fromUtf8(file.read(16384)), identity};
}

bool writeRecordInVersionFolder(const QString& versionFolder, const DocumentRecord& record)
{
    QSaveFile file(versionFolder + QLatin1Char('/') + kDocumentRecordName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(record.identity + '\n' + record.path.toUtf8());
    return file.commit();
}

QString versionFolderName(const QString& store, const QString& identifier, int ordinal)
{
    const QString name = ordinal == 1 ? identifier : QStringLiteral("%1.%2").arg(identifier).arg(ordinal);
    return store + QLatin1Char('/') + name;
}

struct StoredName {
    QDateTime saved;
    int counter = 0;
};

std::optional<StoredName> parseStoredName(const QString& name)
{
    const QRegularExpressionMatch match = kVersionName.match(name);
    if (!match.hasMatch()) return std::nullopt;
    QDateTime saved = QDateTime::fromString(match.captured(1), kVersionStampFormat);
    if (!saved.isValid()) return std::nullopt;
    saved.setTimeSpec(Qt::UTC);
    return StoredName{saved, match.captured(2).toInt()};
}

// Versions are kept, dropped and listed one job after another, in the order they were asked for,
// so that a listing sees every version kept before it was asked for. Its end waits for the
// versions still being kept.
struct KeepingQueue : QThreadPool {
    KeepingQueue() { setMaxThreadCount(1); }
};

QThreadPool& keepingQueue()
{
    static KeepingQueue queue;
    return queue;
}

}  // namespace

QString TLDocumentVersionStore::defaultFolder()
{
    return TavDirectoryUtility::applicationSupportDirectory() + QStringLiteral("/Versions");
}

int TLDocumentVersionStore::keptCountSetting() { return std::max(0, int(TLSettings::integerForKey(TLSettingDocumentVersionsKeptKey))); }

TLDocumentVersionStore::TLDocumentVersionStore(QString folder, int keptCount) : m_folder(std::move(folder)), m_keptCount(std::max(0, keptCount)) {}

QString TLDocumentVersionStore::documentIdentifierOfPackage(const QString& package)
{
    QFile file(package + QLatin1Char('/') + TavPackageLayout::dataFolder + QLatin1Char('/') + TavPackageLayout::identifierFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString identifier = QString::fromUtf8(file.read(256)).trimmed();
    return kPlainIdentifier.match(identifier).hasMatch() ? identifier : QString();
}

QString TLDocumentVersionStore::freeVersionPath(const QString& versionFolder, const QDateTime& saved, const QString& extension)
{
    // Past every version of the same second, so that the newest always sorts first, also after
    // older ones of that second were dropped.
    const QDateTime second = QDateTime::fromSecsSinceEpoch(saved.toSecsSinceEpoch(), Qt::UTC);
    std::optional<int> lastCounter;
    for (const QString& name : QDir(versionFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const std::optional<StoredName> parsed = parseStoredName(name);
        if (parsed && parsed->saved == second) lastCounter = std::max(lastCounter.value_or(0), parsed->counter);
    }
    const QString stem = versionFolder + QLatin1Char('/') + second.toString(kVersionStampFormat);
    if (!lastCounter) return stem + extension;
    return stem + QStringLiteral("-%1").arg(std::max(*lastCounter, 1) + 1) + extension;
}

QStringList TLDocumentVersionStore::versionFoldersOfIdentifier(const QString& identifier) const
{
    QStringList folders;
    for (int ordinal = 1;; ++ordinal) {
        const QString folder = versionFolderName(m_folder, identifier, ordinal);
        const QFileInfo info(folder);
        if (!info.exists() && !info.isSymLink()) return folders;
        if (info.isDir() && !info.isSymLink()) folders.append(folder);
    }
}

QString TLDocumentVersionStore::versionFolderOfDocument(const QString& document, const QString& identifier) const
{
    const DocumentRecord wanted = recordOfDocument(document);
    QString renamed, orphaned;
    for (const QString& folder : versionFoldersOfIdentifier(identifier)) {
        const DocumentRecord record = recordInVersionFolder(folder);
        if (record.path == wanted.path) return folder;
        if (renamed.isEmpty() && !wanted.identity.isEmpty() && record.identity == wanted.identity) renamed = folder;
        // A folder whose document no longer lies at its path: the document was moved.
        if (orphaned.isEmpty() && (record.path.isEmpty() || documentIdentifierOfPackage(record.path) != identifier)) orphaned = folder;
    }
    return renamed.isEmpty() ? orphaned : renamed;
}

QString TLDocumentVersionStore::versionFolderForKeeping(const QString& document, const QString& identifier) const
{
    QString folder = versionFolderOfDocument(document, identifier);
    for (int ordinal = 1; folder.isEmpty(); ++ordinal) {
        const QString candidate = versionFolderName(m_folder, identifier, ordinal);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) folder = candidate;
    }
    if (!QDir().mkpath(folder) || QFileInfo(folder).isSymLink()) return {};
    const DocumentRecord record = recordOfDocument(document);
    if (recordInVersionFolder(folder) != record && !writeRecordInVersionFolder(folder, record)) return {};
    return folder;
}

std::optional<TavError> TLDocumentVersionStore::keepReplacedPackage(const QString& package, const QString& document) const
{
    if (m_keptCount == 0) return std::nullopt;
    const QString identifier = documentIdentifierOfPackage(package);
    if (identifier.isEmpty()) {
        TavBreadcrumbs::leave(QStringLiteral("No version kept of %1: no document identifier").arg(package));
        return std::nullopt;
    }
    // Named by the moment it is kept, not by the package's own time: a package copied with an
    // old time, or from a clock ahead, must still sort as the newest version.
    const QDateTime saved = QDateTime::currentDateTimeUtc();
    if (!QDir().mkpath(m_folder)) return versionStoreError(QStringLiteral("Cannot create the versions folder %1").arg(m_folder));

    // The save deletes what is left at the package's path once this returns: the package is only
    // moved out of its way here, into the store when it shares its file system, else beside the
    // document, and the rest (its folder, a zipped copy, the oldest versions dropped) is done by
    // the keeping queue, one version after another.
    int error = 0;
    QString staged = stagePackageBesideItemAtPath(package, m_folder + QLatin1Char('/') + QFileInfo(package).fileName(), error);
    const bool zipping = staged.isEmpty() && error == EXDEV;
    if (zipping) staged = stagePackageBesideItemAtPath(package, document, error);
    if (staged.isEmpty()) return versionStoreError(QStringLiteral("Cannot keep %1: %2").arg(package, QString::fromLocal8Bit(std::strerror(error))));

    keepingQueue().start([store = *this, staged, document, identifier, saved, zipping] {
        if (const std::optional<TavError> error = store.storeStagedPackage(staged, document, identifier, saved, zipping))
            TavBreadcrumbs::leave(QStringLiteral("No version kept of %1: %2").arg(document, error->message));
        QDir(QFileInfo(staged).absolutePath()).removeRecursively();
    });
    return std::nullopt;
}

QString TLDocumentVersionStore::stagePackageBesideItemAtPath(const QString& package, const QString& item, int& error)
{
    // Named as a save's leftover, so that what an interrupted keeping left is removed later.
    TLSaveLeftovers::removeStaleLeftoversBesideItemAtPath(item);
    QTemporaryDir folder(TLSaveLeftovers::temporaryTemplateBesideItemAtPath(item));
    if (!folder.isValid()) {
        error = EIO;
        return {};
    }
    const QString staged = folder.path() + QLatin1Char('/') + QFileInfo(package).fileName();
    if (!overwrite::renameItemWithoutReplacing(package, staged)) {
        error = errno;
        return {};
    }
    folder.setAutoRemove(false);
    return staged;
}

std::optional<TavError> TLDocumentVersionStore::storeStagedPackage(const QString& staged, const QString& document, const QString& identifier,
                                                                   const QDateTime& saved, bool zipping) const
{
    const QString versionFolder = versionFolderForKeeping(document, identifier);
    if (versionFolder.isEmpty()) return versionStoreError(QStringLiteral("Cannot create the versions folder of %1 in %2").arg(document, m_folder));
    if (zipping) {
        std::optional<TavError> error;
        if (!TLDocumentZipArchive::zipTavloraFileWithContentsOfFolderOutError(freeVersionPath(versionFolder, saved, kZippedExtension), staged, &error))
            return error;
    } else if (!overwrite::renameItemWithoutReplacing(staged, freeVersionPath(versionFolder, saved, kPackageExtension))) {
        return versionStoreError(QStringLiteral("Cannot keep %1: %2").arg(staged, QString::fromLocal8Bit(std::strerror(errno))));
    }
    dropVersionsBeyondKeptCount(versionFolder);
    return std::nullopt;
}

void TLDocumentVersionStore::waitForKeeping() { keepingQueue().waitForDone(); }

TLItemReplacement::ReplacedItemKeeper TLDocumentVersionStore::replacedItemKeeper() const
{
    return [store = *this](const QString& replaced, const QString& document) {
        if (const std::optional<TavError> error = store.keepReplacedPackage(replaced, document))
            TavBreadcrumbs::leave(QStringLiteral("No version kept of %1: %2").arg(replaced, error->message));
    };
}

void TLDocumentVersionStore::dropVersionsBeyondKeptCount(const QString& versionFolder) const
{
    const QList<Version> versions = storedVersionsInFolder(versionFolder);
    for (qsizetype i = m_keptCount; i < versions.size(); ++i) overwrite::removeItemWithoutFollowingLinks(versions[i].path);
}

QList<TLDocumentVersionStore::Version> TLDocumentVersionStore::storedVersionsOfDocumentAtPath(const QString& document) const
{
    waitForKeeping();
    return listStoredVersionsOfDocumentAtPath(document);
}

QList<TLDocumentVersionStore::Version> TLDocumentVersionStore::listStoredVersionsOfDocumentAtPath(const QString& document) const
{
    const QString identifier = documentIdentifierOfPackage(document);
    if (identifier.isEmpty()) return {};
    const QString versionFolder = versionFolderOfDocument(document, identifier);
    return versionFolder.isEmpty() ? QList<Version>() : storedVersionsInFolder(versionFolder);
}

QList<TLDocumentVersionStore::Version> TLDocumentVersionStore::storedVersionsInFolder(const QString& versionFolder)
{
    struct Stored {
        Version version;
        int counter;
    };
    QList<Stored> stored;
    const QDir folder(versionFolder);
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (const std::optional<StoredName> parsed = parseStoredName(name)) stored.append({{folder.filePath(name), parsed->saved, false}, parsed->counter});
    }
    std::sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) {
        if (a.version.modificationDate != b.version.modificationDate) return a.version.modificationDate > b.version.modificationDate;
        return a.counter > b.counter;
    });
    QList<Version> versions;
    for (const Stored& entry : stored) versions.append(entry.version);
    return versions;
}

QList<TLDocumentVersionStore::Version> TLDocumentVersionStore::versionsOfItemAtPath(const QString& path) const
{
    waitForKeeping();
    return listVersionsOfItemAtPath(path);
}

QList<TLDocumentVersionStore::Version> TLDocumentVersionStore::listVersionsOfItemAtPath(const QString& path) const
{
    QList<Version> versions;
    const QFileInfo current(path);
    if (path.isEmpty() || !current.exists()) return versions;
    versions.append({path, current.lastModified().toUTC(), true});
    // Every stored version was replaced by a later save: the current one is the newest, also when
    // a version was kept in a later second than the current package was last written, or the
    // package carries an old time.
    versions.append(listStoredVersionsOfDocumentAtPath(path));
    return versions;
}

void TLDocumentVersionStore::getVersionsOfItemAtURLCompletionHandler(const QString& path, std::function<void(QList<Version>)> completion) const
{
    if (path.isEmpty()) {
        completion({});
        return;
    }
    keepingQueue().start([store = *this, path, completion = std::move(completion)]() mutable {
        QList<Version> versions = store.listVersionsOfItemAtPath(path);
        TavMainThread::post([versions = std::move(versions), completion = std::move(completion)] { completion(versions); });
    });
}

bool TLDocumentVersionStore::isInVersionStore(const QString& path) const { return containedpath::isPathInsideFolder(path, m_folder); }
