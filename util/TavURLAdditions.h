#pragma once
// Additions to file URLs and bookmarks of folders the user chose.
//
// Resource values come from the file system: a file's identity is its (device, inode); "the same
// unchanged contents" is (device, inode, modification time, size); there is no separate document
// identity, so documents compare by file identity. A package is a folder with the "tavlora"
// extension. Thumbnails are not kept by the file system here, so none is ever found.
//
// A bookmark is a small versioned blob holding the absolute path; resolving it answers nothing
// when the path is gone.

#include "platform/TavError.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace urlexport {

// The resource values a URL answers. The identifiers compare files (see checkEqualityForKey); the
// synced-folder keys never have a value here, as there is no cloud drive.
enum class ResourceKey {
    FileResourceIdentifier,
    DocumentIdentifier,
    GenerationIdentifier,
    IsRegularFile,
    IsDirectory,
    IsPackage,
    IsSymbolicLink,
    IsHidden,
    Name,
    Path,
    UbiquitousItemHasUnresolvedConflicts,
    UbiquitousItemUploadingError,
    UbiquitousItemDownloadingError,
};

// Resource values by key, each answering the same as "cannot be read" for a key of another type.
// The value as a boolean; false when it cannot be read.
bool getBooleanResourceValueForKey(const QUrl& url, ResourceKey key);
// The value, or nothing when it cannot be read.
std::optional<QString> getStringResourceValueForKey(const QUrl& url, ResourceKey key);
// The error kept under the key, or nothing when it cannot be read.
std::optional<TavError> getErrorResourceValueForKey(const QUrl& url, ResourceKey key);

bool isFile(const QUrl& url);
bool isDirectory(const QUrl& url);
bool isPackage(const QUrl& url);

// The last path component without its extension.
QString filename(const QUrl& url);
bool hasTrailingSlash(const QUrl& url);
QUrl URLByAppendingTrailingSlash(const QUrl& url);
// Removes exactly one trailing "/".
QUrl URLByDeletingTrailingSlash(const QUrl& url);
// One plain path component: not empty, not "." or "..", no '/' and no NUL.
bool isSinglePathComponent(const QString& name);
// The absolute path with every symbolic link of its existing part resolved and the rest cleaned,
// so that "..", "." and links cannot make two names of one item differ.
QString standardisedPath(const QString& path);

// Equal after each path is standardised.
bool isEqualToFileURL(const QUrl& url, const QUrl& other);

// For the identifier keys: true only when the value can be read for both and the values are equal.
bool checkEqualityForKey(const QUrl& url, const QUrl& other, ResourceKey key);
bool isEqualToDocumentFileURL(const QUrl& url, const QUrl& other);
bool isEqualToFileSystemResourceURL(const QUrl& url, const QUrl& other);
bool isEqualToLastModificationFileURL(const QUrl& url, const QUrl& other);

// Whether the folder contains the other item at any depth (an item does not contain itself).
// Fails, with the error, when the folder does not exist.
bool containsError(const QUrl& folder, const QUrl& other, TavError* error);
bool contains(const QUrl& folder, const QUrl& other);

// Whether the item is in the user's trash ($XDG_DATA_HOME/Trash) or a volume's trash
// (".Trash-<uid>", ".Trash", ".Trashes").
bool isInTrashError(const QUrl& url, TavError* error);
bool isInTrash(const QUrl& url);

// A file's size; for a folder the sum of every item below it (no links followed); nothing when
// the item cannot be read.
std::optional<quint64> calculateFileSize(const QUrl& url);
// For a folder, the sizes of every item below it whose extension is exactly "mov"; else nothing.
std::optional<quint64> calculateVideoSize(const QUrl& url);
// No thumbnails are kept by the file system here: always a null image.
QImage getThumbnailByReadingMetadataHasLocalContents(const QUrl& url, bool hasLocalContents);

// A folder "Export" inside a new unique temporary folder; empty when none could be made.
QString createExportSubdirectory();

// Unique file URLs in a folder: the name with the extension, else the name with the first free
// counter from 2 before the extension ("Movie.mov", "Movie 2.mov", "Movie 3.mov", ...). A name
// is taken when anything is at its path, a dangling symbolic link included; the ubiquitous flag
// also counts the name as taken when its synced-folder placeholder (".<name>.icloud") exists.
// The directory flag makes folder URLs (a trailing slash). The name must be one path component:
// an empty name, ".", "..", or a name holding "/" or NUL gives an empty URL, so no name can
// point outside the folder.
QUrl uniqueFileURLWithExtensionParentDirectoryIsDirectoryIsUbiquitous(const QString& name, const QString& extension,
                                                                       const QUrl& parentDirectory, bool isDirectory,
                                                                       bool isUbiquitous);
// With a suffix, the search starts from the name's base for that suffix ("Layer copy").
QUrl uniqueFileURLWithSuffixWithExtensionParentDirectoryIsDirectoryIsUbiquitous(const QString& name, const QString& suffix,
                                                                                 const QString& extension,
                                                                                 const QUrl& parentDirectory,
                                                                                 bool isDirectory, bool isUbiquitous);
QUrl uniqueLocalFileURLWithExtensionParentDirectoryIsDirectory(const QString& name, const QString& extension,
                                                               const QUrl& parentDirectory, bool isDirectory);
QUrl uniqueCloudFileURLWithExtensionParentDirectoryIsDirectory(const QString& name, const QString& extension,
                                                               const QUrl& parentDirectory, bool isDirectory);
// The path followed by " " and the counter, then "." and the extension unless it is empty.
QUrl nextFileURLWithPathCounterPathExtensionIsDirectory(const QString& path, unsigned counter, const QString& extension,
                                                        bool isDirectory);
// Whether anything is at the URL's path (symbolic links are not followed); without localOnly,
// also whether its synced-folder placeholder exists.
bool checkItemIsReachable(const QUrl& url, bool localOnly);

// Bookmark option numbers, as the callers pass them.
constexpr int bookmarkCreationOptions() { return 2048; }
constexpr int bookmarkResolutionOptions() { return 1280; }

}  // namespace urlexport

// Bookmarks of file URLs: nothing for nothing, for data that is not a bookmark, and for a path
// that no longer exists.
QByteArray bookmarkDataFromURL(const QUrl& url);
QUrl bookmarkURLFromData(const QByteArray& data);
// Base64 in lines of 64 characters separated by CR LF; reading skips characters outside the alphabet.
QString bookmarkBase64FromURL(const QUrl& url);
QUrl bookmarkURLFromBase64(const QString& text);
