#pragma once
// The folder the user chose to keep documents in sync ("TLSettingSyncedDocumentsFolderKey"; empty
// is off), and moving documents into it and back to the Documents folder. Another program keeps
// the folder in sync: every item in it is local, so it is always downloaded and current.

#include "platform/TavError.h"

#include <QString>

#include <functional>
#include <optional>

namespace syncedfolder {

// The setting's folder, resolved; empty when unset, relative or not an existing folder.
QString syncedDocumentsFolder();
// Whether the move commands can run: a synced folder is set.
bool isSyncedFolderAvailable();
// Whether the item lies inside the synced folder.
bool isUbiquitousItemAtURL(const QString& path);

using MoveCompletion = std::function<void(std::optional<TavError>)>;
// Moves the item into the synced folder (YES) or into the Documents folder (NO), on a worker;
// the completion gets the result on the main thread.
void makeUbiquitousItemAtURLUbiquitousURLCompletion(bool ubiquitous, const QString& item, const QString& destination, MoveCompletion completion);
void makeItemUbiquitousAtURLUbiquitousURLCompletion(const QString& item, const QString& destination, MoveCompletion completion);
void makeItemLocalAtURLLocalURLCompletion(const QString& item, const QString& destination, MoveCompletion completion);
// The move itself, on the calling thread. The destination must lie inside the folder the move
// goes to, with a plain last component, and nothing may be there yet. Across file systems the
// item is copied complete under a hidden name beside the destination, renamed into place, and
// only then deleted at its source; an item holding anything but folders and regular files is not
// moved across file systems.
std::optional<TavError> setUbiquitousItemAtURLDestinationURL(bool ubiquitous, const QString& item, const QString& destination);

// Whether the placeholder of a not yet downloaded item exists: ".<name>.icloud" beside it.
bool checkiCloudPlaceholderIsReachable(const QString& path);
// Every existing item is current here: the completion (called before this returns) gets YES for
// an item that exists, whatever statuses are accepted, and NO with the error for one that cannot
// be read.
void checkDownloadingStatusCompletion(const QString& path, const std::function<void(bool, std::optional<TavError>)>& completion);

}  // namespace syncedfolder
