#pragma once
// Additions to the file manager: folder creation that
// reports failures, copying over an existing item by safe replacement, and moving to the trash
// (the freedesktop trash through QFile::moveToTrash) with a forced-deletion fallback.
// Paths are absolute local paths.

#include "platform/TavError.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace overwrite {

// Creates the folder with its intermediate folders; answers it (also when it existed already),
// or nothing on failure, which is left as a breadcrumb and reported to TLRecordError.
QUrl createDirectoryAtURL(const QUrl& url);
QString createDirectoryAtPath(const QString& path);

// Copies source to destination. An existing destination is replaced as one step: the copy is
// made in a scratch folder on the destination's file system and renamed over it, so the
// destination is never left half written. The scratch folder is removed afterwards.
bool copyAndOverwriteItemAtURLToURLError(const QString& source, const QString& destination, TavError* error);

// Renames without ever replacing what is at the destination; false with errno set when it
// cannot (EEXIST when something is there, EXDEV across file systems, EINVAL or ENOSYS where the
// file system has no such rename).
bool renameItemWithoutReplacing(const QString& source, const QString& destination);

// Deletes a file, or a folder with everything in it, never following a symbolic link; false when
// anything could not be deleted.
bool removeItemWithoutFollowingLinks(const QString& path);

// Moves the item to the destination, where nothing may be yet: a rename where one can be made.
// Across file systems the item is copied complete under a hidden name beside the destination,
// every file and folder flushed to disk, renamed into place, and only then deleted at its source;
// an item holding anything but folders and regular files is not moved across file systems. A
// copy that fails leaves the source as it was and nothing at the destination.
std::optional<TavError> moveItemWithoutReplacing(const QString& item, const QString& destination);

// Flushes the folder's own entries (names created, renamed or deleted in it) to disk.
bool flushFolder(const QString& folder);

// Moves the item to the trash; answers false with the reason when it cannot (no usable trash for
// its volume, or the move failed).
bool trashItemAtURLError(const QString& path, TavError* error, QString* pathInTrash = nullptr);

// Trashes the item; when that fails and force is set, deletes it for good. The completion (may be
// empty) receives the deletion's error, else the trash error, else nothing. Runs synchronously.
void trashLocalFileAtURLForceCompletion(const QString& path, bool force, const std::function<void(const std::optional<TavError>&)>& completion);

}  // namespace overwrite
