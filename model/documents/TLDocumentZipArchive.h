#pragma once
// The zipped form of a document: the package tree in one ZIP file, one entry per file named by
// its path inside the package, every entry deflated at level 0 (stored), no password. Reading
// unpacks it into a fresh temporary package first.

#include "platform/TavError.h"

#include <QString>

#include <memory>
#include <optional>

class TavFileWrapper;

class TLDocumentZipArchive {
public:
    // Writes the package folder's contents as an archive at the destination, each entry streamed
    // from its file: into a temporary file beside it, renamed over it once complete. Any failure
    // is error 100 over the error already held, and leaves the destination as it was.
    static bool zipTavloraFileWithContentsOfFolderOutError(const QString& destination, const QString& package, std::optional<TavError>* error);
    // A temporary archive of the package folder ("<name>-Temporary-Zipped.tavlora" in a fresh
    // temporary folder, which the caller then owns); empty with error 100 on failure.
    static QString zipTavloraFileAtURLOutError(const QString& package, std::optional<TavError>* error);
    // That archive read into memory.
    static std::shared_ptr<TavFileWrapper> zipTavloraFileOutError(const QString& package, std::optional<TavError>* error);

    // The unpacked package ("<name>-Temporary-Unzipped.tavlora" in a fresh temporary folder, or
    // the package folder nested in it); the caller deletes the temporary folder. With a file
    // name, the extraction stops after the first entry of that last path component and still
    // succeeds. On failure the extraction's error over the error already held, no folder left.
    // Opening the whole archive also removes what interrupted saves left beside it.
    static QString unzipTavloraFileAtURLOutError(const QString& archive, std::optional<TavError>* error);
    static QString unzipTavloraFileAtURLUntilFileOutError(const QString& archive, const QString& filename, std::optional<TavError>* error);
    // The unpacked package read into memory (its temporary folder is removed).
    static std::shared_ptr<TavFileWrapper> unzipTavloraFileOutError(const QString& archive, std::optional<TavError>* error);
    // The archive held in memory unpacked: from its file when its path is given, else from a copy
    // written first.
    static std::shared_ptr<TavFileWrapper> unzipTavloraFileWrapperOriginalContentsURLOutError(const TavFileWrapper& archive, const QString& path, std::optional<TavError>* error);

    // A regular file whose type is the zipped document.
    static bool isDocumentInZipFormat(const QString& path);
    // Whether the unpacked folder holds the package inside a folder of its own.
    static bool doesDocumentPreserveParentDirectory(const QString& archive, const QString& folder);
    // The first top-level item of the folder whose extension is the archive's ("tavlora" for
    // "<name>.tavlora.zip"); the folder itself when there is none.
    static QString extractDocumentFromParentDirectory(const QString& archive, const QString& folder);
};
