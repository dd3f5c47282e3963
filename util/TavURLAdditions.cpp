/*
 * Answers questions about local file URLs straight from the file system, finds free file names and
 * turns paths into bookmarks and back. Resource values come out of getResourceValueForKey as a
 * QVariant, which the typed getters accept only when its type fits; identity questions go through
 * identityFor instead. Containment and trash tests compare path strings, so they run paths through
 * standardisedPath first. The free-name search builds a candidate, asks checkItemIsReachable about
 * it and counts up until nothing is there. No state is kept between calls, so an answer holds for
 * the moment of asking.
 */
#include "util/TavURLAdditions.h"

#include "util/TavDataBase64.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavStringAdditions.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace urlexport {

namespace {

// Follows links: a link is described by its target, and a dangling link gives nothing, like a
// missing file.
std::optional<struct stat> statOf(const QUrl& url)
{
    if (!url.isLocalFile()) return std::nullopt;
    struct stat st {};
    if (::stat(QFile::encodeName(url.toLocalFile()).constData(), &st) != 0) return std::nullopt;
    return st;
}


// checkEqualityForKey compares all five fields whatever the key, so a field that a key does not
// use must hold the same constant on both sides.
struct Identity {
    dev_t device;
    ino_t inode;
    qint64 mtimeSeconds;
    qint64 mtimeNanoseconds;
    off_t size;
};

std::optional<Identity> identityFor(const QUrl& url, ResourceKey key)
{
    const auto st = statOf(url);
    if (!st) return std::nullopt;
    // Writing to a file in place keeps its device and inode, so the time and size are what reveal
    // changed contents.
    if (key == ResourceKey::GenerationIdentifier) return Identity{st->st_dev, st->st_ino, st->st_mtim.tv_sec, st->st_mtim.tv_nsec, st->st_size};
    // The zeros take time and size out of the comparison: a file edited between two looks still
    // counts as the same file.
    return Identity{st->st_dev, st->st_ino, 0, 0, 0};
}

bool isUnder(const QString& path, const QString& folder)
{
    // The added slash keeps the match on whole components: "/a/b" holds "/a/b/c" but neither
    // "/a/bc" nor itself. An empty folder must be refused, as it would become "/" and match every
    // absolute path.
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

bool existsWithoutFollowingLinks(const QString& path)
{
    struct stat st {};
    // lstat looks at the link itself, so a dangling link counts as existing, where
    // QFileInfo::exists would deny it.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QUrl fileURL(const QString& path, bool isDirectory)
{
    return QUrl::fromLocalFile(isDirectory ? path + QLatin1Char('/') : path);
}


}  // namespace

bool isSinglePathComponent(const QString& name)
{
    // A NUL would end the C string given to lstat early, so a different, shorter path would be
    // tested.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

QString standardisedPath(const QString& path)
{
    // Resolve the longest existing ancestor, then add what does not exist yet.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // Each round moves one component from the path to the rest, and the root ends the loop. With
    // "/tmp/link" pointing to "/data", "/tmp/link/new/a.mov" stops at "/tmp/link" with the rest
    // "new/a.mov" and becomes "/data/new/a.mov".
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        const QFileInfo info(existing);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        existing = info.absolutePath();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath is empty when the item cannot be found, for example when it vanished after
    // the loop; the cleaned but unresolved path is the fallback.
    if (canonical.isEmpty()) return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Cleaning also covers the root as ancestor, where joining gives "//new" instead of "/new".
    return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
}

namespace {

// The one place resource values are read; an invalid value means "cannot be read". Identifier
// keys are compared through identityFor and have no single value to hand out.
QVariant getResourceValueForKey(const QUrl& url, ResourceKey key)
{
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    struct stat st {};
    // The link flag has to be taken from lstat before stat overwrites the result below. A dangling
    // link therefore still answers IsSymbolicLink, while its other keys have no value.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    const bool isLink = S_ISLNK(st.st_mode);
    if (isLink && key != ResourceKey::IsSymbolicLink) {
        // Everything but the link flag describes the item the link points to.
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    }
    // Without cleaning, a folder path ending in "/" would have an empty file name. For a link this
    // is the link's own name, although the type comes from its target.
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    switch (key) {
    // The flags must go into the variant as bool, since getBooleanResourceValueForKey takes any
    // other type for false.
    case ResourceKey::IsRegularFile: return S_ISREG(st.st_mode);
    case ResourceKey::IsDirectory: return S_ISDIR(st.st_mode);
    case ResourceKey::IsPackage: return S_ISDIR(st.st_mode) && QFileInfo(name).suffix() == QLatin1String("tavlora");
    case ResourceKey::IsSymbolicLink: return isLink;
    case ResourceKey::IsHidden: return name.startsWith(QLatin1Char('.'));
    case ResourceKey::Name: return name;
    case ResourceKey::Path: return QDir::cleanPath(path);
    case ResourceKey::FileResourceIdentifier:
    case ResourceKey::DocumentIdentifier:
    case ResourceKey::GenerationIdentifier:
    case ResourceKey::UbiquitousItemHasUnresolvedConflicts:
    case ResourceKey::UbiquitousItemUploadingError:
    case ResourceKey::UbiquitousItemDownloadingError: return {};
    }
    return {};
}

}  // namespace

bool getBooleanResourceValueForKey(const QUrl& url, ResourceKey key)
{
    const QVariant value = getResourceValueForKey(url, key);
    // The type is checked before converting, because toBool alone would turn a non-empty name or
    // path into true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

std::optional<QString> getStringResourceValueForKey(const QUrl& url, ResourceKey key)
{
    const QVariant value = getResourceValueForKey(url, key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<TavError> getErrorResourceValueForKey(const QUrl& url, ResourceKey key)
{
    const QVariant value = getResourceValueForKey(url, key);
    if (value.metaType() != QMetaType::fromType<TavError>()) return std::nullopt;
    return value.value<TavError>();
}

bool isFile(const QUrl& url) { return getBooleanResourceValueForKey(url, ResourceKey::IsRegularFile); }

bool isDirectory(const QUrl& url) { return getBooleanResourceValueForKey(url, ResourceKey::IsDirectory); }

bool isPackage(const QUrl& url) { return getBooleanResourceValueForKey(url, ResourceKey::IsPackage); }

// Cuts at the last dot only: "Take.1.mov" gives "Take.1".
QString filename(const QUrl& url) { return QFileInfo(url.path()).completeBaseName(); }

bool hasTrailingSlash(const QUrl& url) { return url.toString(QUrl::FullyEncoded).endsWith(QLatin1Char('/')); }

QUrl URLByAppendingTrailingSlash(const QUrl& url)
{
    if (hasTrailingSlash(url)) return url;
    // Going through the encoded form keeps names intact: a "#" in a file name travels as "%23" and
    // is not parsed as the start of a fragment.
    return QUrl(url.toString(QUrl::FullyEncoded) + QLatin1Char('/'), QUrl::StrictMode);
}

QUrl URLByDeletingTrailingSlash(const QUrl& url)
{
    if (!hasTrailingSlash(url)) return url;
    return QUrl(url.toString(QUrl::FullyEncoded).chopped(1), QUrl::StrictMode);
}

bool isEqualToFileURL(const QUrl& url, const QUrl& other)
{
    // Compares text only, without touching the disk: "/a/./b/" equals "/a/b", but a link and its
    // target stay different.
    return QDir::cleanPath(url.toLocalFile()) == QDir::cleanPath(other.toLocalFile()) && url.scheme() == other.scheme();
}

bool checkEqualityForKey(const QUrl& url, const QUrl& other, ResourceKey key)
{
    const auto a = identityFor(url, key);
    const auto b = identityFor(other, key);
    // Two unreadable items are never equal, so a missing file does not even equal itself.
    return a && b && a->device == b->device && a->inode == b->inode && a->mtimeSeconds == b->mtimeSeconds &&
           a->mtimeNanoseconds == b->mtimeNanoseconds && a->size == b->size;
}

bool isEqualToDocumentFileURL(const QUrl& url, const QUrl& other)
{
    return checkEqualityForKey(url, other, ResourceKey::DocumentIdentifier);
}

bool isEqualToFileSystemResourceURL(const QUrl& url, const QUrl& other)
{
    return checkEqualityForKey(url, other, ResourceKey::FileResourceIdentifier);
}

bool isEqualToLastModificationFileURL(const QUrl& url, const QUrl& other)
{
    return checkEqualityForKey(url, other, ResourceKey::GenerationIdentifier);
}

bool containsError(const QUrl& folder, const QUrl& other, TavError* error)
{
    if (!isDirectory(folder)) {
        // The error is written only here. A plain "not contained" leaves it untouched, so a caller
        // who tells the two apart must clear it beforehand.
        if (error) *error = TavError{TavError::kCocoaDomain, 260, QStringLiteral("No folder at ") + folder.toLocalFile()};
        return false;
    }
    // The other item need not exist, as standardisedPath also handles paths whose end is missing.
    return isUnder(standardisedPath(other.toLocalFile()), standardisedPath(folder.toLocalFile()));
}

bool contains(const QUrl& folder, const QUrl& other) { return containsError(folder, other, nullptr); }

bool isInTrashError(const QUrl& url, TavError* error)
{
    if (!url.isLocalFile()) {
        if (error) *error = TavError{TavError::kCocoaDomain, 260, QStringLiteral("Not a local file: ") + url.toString()};
        return false;
    }
    const QString path = standardisedPath(url.toLocalFile());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString homeTrash = data.isEmpty() ? QString() : QDir::cleanPath(data + QStringLiteral("/Trash"));
    // The path under test has its links resolved, so a trash reached through a link matches only
    // in canonical form. This is empty when there is no such folder, which isUnder refuses.
    const QString canonicalHomeTrash = QFileInfo(homeTrash).canonicalFilePath();
    if (isUnder(path, homeTrash) || isUnder(path, canonicalHomeTrash)) return true;
    // Slashes on both sides demand a whole component with something below it: for user 1000,
    // "/.Trash-1000/" matches items in that folder but not the folder itself.
    const QString volumeTrash = QStringLiteral("/.Trash-%1/").arg(::getuid());
    return path.contains(volumeTrash) || path.contains(QLatin1String("/.Trash/")) || path.contains(QLatin1String("/.Trashes/"));
}

bool isInTrash(const QUrl& url) { return isInTrashError(url, nullptr); }

std::optional<quint64> calculateFileSize(const QUrl& url)
{
    const auto st = statOf(url);
    if (!st) return std::nullopt;
    if (S_ISDIR(st->st_mode)) return TavDirectoryUtility::directoryCalculatedSize(url.toLocalFile());
    return quint64(st->st_size);
}

std::optional<quint64> calculateVideoSize(const QUrl& url)
{
    if (!isDirectory(url)) return std::nullopt;
    quint64 total = 0;
    // Subdirectories are entered, linked ones are not, so a link cycle cannot trap the walk. A
    // folder without videos gives 0, not nothing.
    QDirIterator it(url.toLocalFile(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        // The match is case-sensitive, so "A.MOV" is left out. lstat makes a link count with its
        // own small size, not its target's.
        if (QFileInfo(path).suffix() == QLatin1String("mov") && ::lstat(QFile::encodeName(path).constData(), &st) == 0)
            total += quint64(st.st_size);
    }
    return total;
}

QImage getThumbnailByReadingMetadataHasLocalContents(const QUrl&, bool) { return {}; }

QString createExportSubdirectory()
{
    const QString scratch = TavDirectoryUtility::uniqueTemporarySubdirectory();
    // Going on with an empty scratch path would aim at "/Export" in the root folder.
    if (scratch.isEmpty()) return {};
    const QString folder = scratch + QStringLiteral("/Export");
    QDir().mkpath(folder);
    return folder;
}

QUrl uniqueFileURLWithExtensionParentDirectoryIsDirectoryIsUbiquitous(const QString& name, const QString& extension,
                                                                       const QUrl& parentDirectory, bool isDirectory,
                                                                       bool isUbiquitous)
{
    if (!isSinglePathComponent(name) || !parentDirectory.isLocalFile()) return {};
    const QString base = QDir(parentDirectory.toLocalFile()).filePath(name);
    QUrl candidate = fileURL(replace::stringByAppendingPathExtension(base, extension), isDirectory);
    // Reachability is asked with localOnly as the opposite of isUbiquitous. Nothing is created
    // here, so repeated calls give the same URL until the caller makes the item.
    for (unsigned counter = 2; checkItemIsReachable(candidate, !isUbiquitous); ++counter)
        candidate = nextFileURLWithPathCounterPathExtensionIsDirectory(base, counter, extension, isDirectory);
    return candidate;
}

QUrl uniqueFileURLWithSuffixWithExtensionParentDirectoryIsDirectoryIsUbiquitous(const QString& name, const QString& suffix,
                                                                                 const QString& extension,
                                                                                 const QUrl& parentDirectory,
                                                                                 bool isDirectory, bool isUbiquitous)
{
    // The derived start name goes through the same component check and search as a plain one.
    const QString start = suffix.isEmpty() ? name : replace::baseNameWithSuffix(name, suffix);
    return uniqueFileURLWithExtensionParentDirectoryIsDirectoryIsUbiquitous(start, extension, parentDirectory,
                                                                            isDirectory, isUbiquitous);
}

QUrl uniqueLocalFileURLWithExtensionParentDirectoryIsDirectory(const QString& name, const QString& extension,
                                                               const QUrl& parentDirectory, bool isDirectory)
{
    return uniqueFileURLWithExtensionParentDirectoryIsDirectoryIsUbiquitous(name, extension, parentDirectory,
                                                                            isDirectory, false);
}

QUrl uniqueCloudFileURLWithExtensionParentDirectoryIsDirectory(const QString& name, const QString& extension,
                                                               const QUrl& parentDirectory, bool isDirectory)
{
    return uniqueFileURLWithExtensionParentDirectoryIsDirectoryIsUbiquitous(name, extension, parentDirectory,
                                                                            isDirectory, true);
}

QUrl nextFileURLWithPathCounterPathExtensionIsDirectory(const QString& path, unsigned counter, const QString& extension,
                                                        bool isDirectory)
{
    // The number is added before the extension, so the path must come without one: "/d/Movie" and
    // 2 give "/d/Movie 2.mov".
    const QString numbered = path + QLatin1Char(' ') + QString::number(counter);
    return fileURL(replace::stringByAppendingPathExtension(numbered, extension), isDirectory);
}

bool checkItemIsReachable(const QUrl& url, bool localOnly)
{
    if (!url.isLocalFile()) return false;
    // Folder candidates end in "/", which would make lstat follow a link. Cleaning removes the
    // slash, so a dangling link still counts as taken.
    const QFileInfo item(QDir::cleanPath(url.toLocalFile()));
    if (existsWithoutFollowingLinks(item.filePath())) return true;
    if (localOnly) return false;
    // For "/d/Movie.mov" this looks for "/d/.Movie.mov.icloud".
    const QString placeholder = QLatin1Char('.') + item.fileName() + QStringLiteral(".icloud");
    return existsWithoutFollowingLinks(item.dir().filePath(placeholder));
}

}  // namespace urlexport

namespace {
constexpr char kBookmarkMagic[] = "TLBM";
constexpr quint8 kBookmarkVersion = 1;
}  // namespace

QByteArray bookmarkDataFromURL(const QUrl& url)
{
    if (!url.isLocalFile()) return {};
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Writer and reader must set the same stream version, or stored bookmarks could become
    // unreadable under another Qt.
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kBookmarkMagic, 4);
    // After the four raw bytes come one version byte and the path as a length and UTF-16 text:
    // "/a" makes 4 + 1 + 4 + 4 = 13 bytes.
    out << kBookmarkVersion << QFileInfo(url.toLocalFile()).absoluteFilePath();
    return data;
}

QUrl bookmarkURLFromData(const QByteArray& data)
{
    // This also guarantees that the four bytes skipped below are there.
    if (!data.startsWith(kBookmarkMagic)) return {};
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    in.skipRawData(4);
    quint8 version = 0;
    QString path;
    in >> version >> path;
    // Cut-off data shows up in the stream status, and an empty path fails as not absolute.
    if (in.status() != QDataStream::Ok || version != kBookmarkVersion || !QFileInfo(path).isAbsolute()) return {};
    // Only the path is remembered: a moved item is not found, and another item now at that path is
    // accepted.
    if (!QFileInfo::exists(path)) return {};
    return QUrl::fromLocalFile(path);
}

QString bookmarkBase64FromURL(const QUrl& url)
{
    const QByteArray data = bookmarkDataFromURL(url);
    return data.isEmpty() ? QString() : zip::base64EncodedLines(data);
}

QUrl bookmarkURLFromBase64(const QString& text)
{
    const QByteArray data = zip::dataFromBase64IgnoringUnknownCharacters(text);
    // Text that decodes to no bytes gives an empty URL.
    return data.isEmpty() ? QUrl() : bookmarkURLFromData(data);
}
