#pragma once
// File operations that must not block the main thread. Every operation returns at once, does its
// work on the global thread pool under the coordinator, and reports on the main thread (a later
// turn of its event loop) through the completion, which may be empty.
//
// There is no system-wide file coordination on Linux: the coordinator is this process's own
// reader-writer lock, so reads share it and writes, moves and deletions hold it alone; the read
// and write operations only obtain the coordinated path and do no input or output themselves.
//
// Renaming never leaves the item's folder: a new name that is empty, "." or "..", starts with a
// full stop or holds a solidus, NUL or another forbidden character is refused with an error.

#include "platform/TavError.h"

#include <QString>

#include <functional>
#include <optional>

class TLCoordinatedFileManager {
public:
    // The path handed out, or the error (exactly one of the two).
    using URLCompletion = std::function<void(const QString& path, const std::optional<TavError>& error)>;
    using ErrorCompletion = std::function<void(const std::optional<TavError>& error)>;

    // Options as bits; callers combine them.
    enum ReadingOptions { ReadingWithoutChanges = 1, ReadingImmediatelyAvailableMetadataOnly = 4 };
    enum WritingOptions { WritingNone = 0, WritingForDeleting = 1, WritingForMoving = 2, WritingForReplacing = 8,
                          WritingContentIndependentMetadataOnly = 16 };

    static TLCoordinatedFileManager& defaultManager();

    void readFileAtURLOptionsCompletion(const QString& path, int options, URLCompletion completion);
    void readFileAtURLCompletion(const QString& path, URLCompletion completion);
    void readMetadataOfFileAtURLCompletion(const QString& path, URLCompletion completion);
    void writeFileAtURLOptionsCompletion(const QString& path, int options, URLCompletion completion);
    void writeFileAtURLCompletion(const QString& path, URLCompletion completion);
    void writeMetadataOfFileAtURLCompletion(const QString& path, URLCompletion completion);

    // Fails when something is at the destination already.
    void copyFileAtURLToDestinationURLCompletion(const QString& source, const QString& destination, ErrorCompletion completion);
    void createDirectoryAtURLCompletion(const QString& path, ErrorCompletion completion);
    // Fails when something is at the destination already.
    void moveItemAtURLToDestinationURLCompletion(const QString& source, const QString& destination, ErrorCompletion completion);
    void moveFileAtURLToDestinationURLCompletion(const QString& source, const QString& destination, ErrorCompletion completion);
    void moveDirectoryAtURLToDestinationURLCompletion(const QString& source, const QString& destination, ErrorCompletion completion);

    // The item moved to newName in its own folder; a file or a package keeps its extension, a
    // plain folder takes the new name as it is.
    void renameItemAtURLWithNewItemNameIsDirectoryCompletion(const QString& path, const QString& newName, bool isDirectory,
                                                             ErrorCompletion completion);
    // The folder flag taken from whether the path ends with "/".
    void renameItemAtURLWithNewItemNameCompletion(const QString& path, const QString& newName, ErrorCompletion completion);
    void renameFileAtURLWithNewFilenameCompletion(const QString& path, const QString& newName, ErrorCompletion completion);
    void renameDirectoryAtURLWithNewDirectoryNameCompletion(const QString& path, const QString& newName, ErrorCompletion completion);

    void deleteItemAtURLCompletion(const QString& path, ErrorCompletion completion);
    void deleteFileAtURLCompletion(const QString& path, ErrorCompletion completion);
    void deleteDirectoryAtURLCompletion(const QString& path, ErrorCompletion completion);

    // Moves the item to the trash; when that fails and force is set, deletes it for good.
    void trashItemAtURLForceCompletion(const QString& path, bool force, ErrorCompletion completion);
    void trashFileAtURLForceCompletion(const QString& path, bool force, ErrorCompletion completion);

    // Copies source to destination; without useLocal (the destination is a synced folder) the
    // copy is made in a scratch folder first and moved into place, and the scratch folder removed.
    void duplicateFileAtURLToDestinationURLUseLocalCompletion(const QString& source, const QString& destination, bool useLocal,
                                                               ErrorCompletion completion);

    // Whether newName can name an item inside the folder it is renamed in.
    static bool isValidNewItemName(const QString& newName);

private:
    TLCoordinatedFileManager() = default;
};
