/*
 * Keeps packages that a save replaces as older versions, in one folder per document identifier. A
 * replaced package is given a free name made of the UTC second and a counter, is moved or zipped
 * there, and then the versions beyond the kept count are dropped. Listing reads age and order back
 * from those names alone, so the name format, its pattern and the sorting must change together.
 * Callbacks and pool tasks work on a copy of the store and do not depend on the lifetime of the
 * original.
 */
#include "app/documents/TLDocumentVersionStore.h"

#include "app/documents/TLContainedPath.h"
#include "app/documents/TLDocumentZipArchive.h"
#include "app/documents/TLFileFormat.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavMainThread.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

// Must produce exactly what the first group of kVersionName accepts: eight digits, a hyphen, six
// digits.
const QString kVersionStampFormat = QStringLiteral("yyyyMMdd-HHmmss");
const QString kPackageExtension = QStringLiteral(".tavlora");
const QString kZippedExtension = QStringLiteral(".tavlora.zip");
// An identifier names a folder of the store: nothing in it may lead elsewhere.
const QRegularExpression kPlainIdentifier(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,127}$"));
// "<stamp>[-<n>].tavlora[.zip]": n tells apart versions saved within one second.
const QRegularExpression kVersionName(QStringLiteral("^(\\d{8}-\\d{6})(?:-(\\d{1,6}))?\\.tavlora(?:\\.zip)?$"));

TavError versionStoreError(const QString& message) { return TavError{TavError::kCocoaDomain, 512, message}; }

struct StoredName {
    QDateTime saved;
    // 0 stands for a name without a counter.
    int counter = 0;
};

// "<stamp>-3.tavlora" gives the stamp's time and counter 3. Without "-3" the second capture is
// empty, and toInt makes it 0.
std::optional<StoredName> parseStoredName(const QString& name)
{
    const QRegularExpressionMatch match = kVersionName.match(name);
    if (!match.hasMatch()) return std::nullopt;
    QDateTime saved = QDateTime::fromString(match.captured(1), kVersionStampFormat);
    // The pattern only counts digits, so a month 13 gets this far and is refused here.
    if (!saved.isValid()) return std::nullopt;
    // Declares the digits to be UTC without shifting them, because the names are written from UTC
    // times.
    saved.setTimeSpec(Qt::UTC);
    return StoredName{saved, match.captured(2).toInt()};
}

}  // namespace

QString TLDocumentVersionStore::defaultFolder()
{
    return TavDirectoryUtility::applicationSupportDirectory() + QStringLiteral("/Versions");
}

// A negative setting counts as 0, which turns the keeping of versions off.
int TLDocumentVersionStore::keptCountSetting() { return std::max(0, int(TLSettings::integerForKey(TLSettingDocumentVersionsKeptKey))); }

TLDocumentVersionStore::TLDocumentVersionStore(QString folder, int keptCount) : m_folder(std::move(folder)), m_keptCount(std::max(0, keptCount)) {}

QString TLDocumentVersionStore::documentIdentifierOfPackage(const QString& package)
{
    QFile file(package + QLatin1Char('/') + TLFileFormatTavloraSubdirectoryNameData + QLatin1Char('/') + TLFileFormatTavloraFilenameMetadata);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Reads at most 256 bytes, enough for the 128 characters that the pattern allows plus some
    // white space. An empty result means that the package has no usable identifier.
    const QString identifier = QString::fromUtf8(file.read(256)).trimmed();
    return kPlainIdentifier.match(identifier).hasMatch() ? identifier : QString();
}

QString TLDocumentVersionStore::freeVersionPath(const QString& versionFolder, const QDateTime& saved, const QString& extension)
{
    // Past every version of the same second, so that the newest always sorts first, also after
    // older ones of that second were dropped.
    const QDateTime second = QDateTime::fromSecsSinceEpoch(saved.toSecsSinceEpoch(), Qt::UTC);
    // Empty means that no version of this second exists, while 0 means that one exists without a
    // counter. Folders and zip files both count, since the pattern accepts either extension.
    std::optional<int> lastCounter;
    for (const QString& name : QDir(versionFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const std::optional<StoredName> parsed = parseStoredName(name);
        if (parsed && parsed->saved == second) lastCounter = std::max(lastCounter.value_or(0), parsed->counter);
    }
    const QString stem = versionFolder + QLatin1Char('/') + second.toString(kVersionStampFormat);
    if (!lastCounter) return stem + extension;
    // The first version of a second has no counter and the next gets 2: a highest counter of 0
    // gives max(0, 1) + 1 = 2, and a highest of 2 gives 3.
    return stem + QStringLiteral("-%1").arg(std::max(*lastCounter, 1) + 1) + extension;
}

// Returns no error when versions are off or the package has no identifier, so an empty result does
// not prove that a version was kept. After a successful rename the package is gone from its old
// path.
std::optional<TavError> TLDocumentVersionStore::keepReplacedPackage(const QString& package) const
{
    if (m_keptCount == 0) return std::nullopt;
    const QString identifier = documentIdentifierOfPackage(package);
    if (identifier.isEmpty()) {
        TavBreadcrumbs::leave(QStringLiteral("No version kept of %1: no document identifier").arg(package));
        return std::nullopt;
    }
    const QString versionFolder = versionFolderOfIdentifier(identifier);
    // mkpath also succeeds when the path is a link to an existing folder, so the link is refused
    // separately.
    if (!QDir().mkpath(versionFolder) || QFileInfo(versionFolder).isSymLink())
        return versionStoreError(QStringLiteral("Cannot create the versions folder %1").arg(versionFolder));
    // Named by the moment it is kept, not by the package's own time: a package copied with an
    // old time, or from a clock ahead, must still sort as the newest version.
    const QDateTime saved = QDateTime::currentDateTimeUtc();

    const QString moved = freeVersionPath(versionFolder, saved, kPackageExtension);
    // RENAME_NOREPLACE makes the move fail if something took the name after freeVersionPath chose
    // it, instead of overwriting a stored version.
    if (::renameat2(AT_FDCWD, QFile::encodeName(package).constData(), AT_FDCWD, QFile::encodeName(moved).constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EXDEV) return versionStoreError(QStringLiteral("Cannot keep %1: %2").arg(package, QString::fromLocal8Bit(std::strerror(errno))));
        // Another file system: the package stays where it is, a zipped copy is kept.
        const QString zipped = freeVersionPath(versionFolder, saved, kZippedExtension);
        std::optional<TavError> error;
        if (!TLDocumentZipArchive::zipTavloraFileWithContentsOfFolderOutError(zipped, package, &error)) return error;
    }
    // Runs after the new version is in place, so that it is counted as the newest: with three
    // kept, a fourth pushes out the oldest.
    dropVersionsBeyondKeptCount(identifier);
    return std::nullopt;
}

TLItemReplacement::ReplacedItemKeeper TLDocumentVersionStore::replacedItemKeeper() const
{
    return [store = *this](const QString& replaced) {
        // A failure is only noted as a breadcrumb and not handed back, so the caller of the keeper
        // does not learn of it.
        if (const std::optional<TavError> error = store.keepReplacedPackage(replaced))
            TavBreadcrumbs::leave(QStringLiteral("No version kept of %1: %2").arg(replaced, error->message));
    };
}

void TLDocumentVersionStore::dropVersionsBeyondKeptCount(const QString& identifier) const
{
    const QList<Version> versions = storedVersionsOfDocumentIdentifier(identifier);
    // The list is newest first: with three kept out of five, the entries at index 3 and 4 are
    // removed.
    for (qsizetype i = m_keptCount; i < versions.size(); ++i) containedpath::removeItemWithoutFollowingLinks(versions[i].path);
}

QList<TLDocumentVersionStore::Version> TLDocumentVersionStore::storedVersionsOfDocumentIdentifier(const QString& identifier) const
{
    // The identifier becomes a folder name, so it is checked here again, whoever passes it in.
    if (!kPlainIdentifier.match(identifier).hasMatch()) return {};
    // Carries the counter along for sorting, because Version has no place for it.
    struct Stored {
        Version version;
        int counter;
    };
    QList<Stored> stored;
    const QDir folder(versionFolderOfIdentifier(identifier));
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Names that do not fit the pattern are passed over, so foreign files are neither listed
        // nor dropped.
        if (const std::optional<StoredName> parsed = parseStoredName(name)) stored.append({{folder.filePath(name), parsed->saved, false}, parsed->counter});
    }
    std::sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) {
        // Newest first, and within one second the higher counter first.
        if (a.version.modificationDate != b.version.modificationDate) return a.version.modificationDate > b.version.modificationDate;
        return a.counter > b.counter;
    });
    QList<Version> versions;
    for (const Stored& entry : stored) versions.append(entry.version);
    return versions;
}

QList<TLDocumentVersionStore::Version> TLDocumentVersionStore::versionsOfItemAtPath(const QString& path) const
{
    QList<Version> versions;
    const QFileInfo current(path);
    if (path.isEmpty() || !current.exists()) return versions;
    versions.append({path, current.lastModified().toUTC(), true});
    // A zipped document is a plain file with no metadata path beneath it, so its identifier is
    // empty and no stored versions are added.
    versions.append(storedVersionsOfDocumentIdentifier(documentIdentifierOfPackage(path)));
    // Stored versions carry the second they were saved in: the current one goes first on a tie.
    std::stable_sort(versions.begin(), versions.end(), [](const Version& a, const Version& b) {
        // Compared in whole seconds because a file's time has fractions and a stored name has
        // none: 10.7 and 10 tie, and the stable sort keeps the order in which they were appended.
        return a.modificationDate.toSecsSinceEpoch() > b.modificationDate.toSecsSinceEpoch();
    });
    return versions;
}

void TLDocumentVersionStore::getVersionsOfItemAtURLCompletionHandler(const QString& path, std::function<void(QList<Version>)> completion) const
{
    // An empty path is answered at once, on the caller's thread and before this method returns.
    // Other paths are listed on a pool thread, and the answer is posted to the main thread.
    if (path.isEmpty()) {
        completion({});
        return;
    }
    QThreadPool::globalInstance()->start([store = *this, path, completion = std::move(completion)]() mutable {
        QList<Version> versions = store.versionsOfItemAtPath(path);
        TavMainThread::post([versions = std::move(versions), completion = std::move(completion)] { completion(versions); });
    });
}

// The store's own folder does not count as inside.
bool TLDocumentVersionStore::isInVersionStore(const QString& path) const { return containedpath::isPathInsideFolder(path, m_folder); }
