#pragma once
// ZIP archives through minizip: made from a folder on disk or from a file-wrapper tree, entry by
// entry, and extracted into a folder with a callback before and after each entry.
//
// Extraction trusts nothing in the archive: every entry name is checked before anything is
// created (no absolute path, no ".." component, no backslash, no NUL, nothing empty); entries
// that are symbolic links or other special files, encrypted entries, and archives whose entry
// count or total declared size exceeds the limits (or the room left on the destination's file
// system, less a margin), or whose deflated entries declare more than deflate can produce, are
// refused whole. Only regular files (0644) and folders (0755) are made, never through a
// symbolic link, and every entry must yield exactly the bytes it declared, matching its CRC.

#include "platform/TavError.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TavFileWrapper;

// What an extraction accepts at most: entries, and declared bytes in all.
struct TLZipExtractionLimits {
    qint64 maxEntries = 100000;
    quint64 maxTotalBytes = 256ull << 30;
};

class TLZipArchive {
public:
    static inline const QString kErrorDomain = QStringLiteral("TLZipArchiveErrorDomain");
    // The library's default compression level.
    static constexpr int kDefaultCompressionLevel = -1;

    // An archive being written at the path (created or truncated by open()).
    static std::shared_ptr<TLZipArchive> createWithPath(const QString& path);
    ~TLZipArchive();
    TLZipArchive(const TLZipArchive&) = delete;
    TLZipArchive& operator=(const TLZipArchive&) = delete;

    bool open();
    // Writes the central directory; false when the archive was not open or cannot be finished.
    bool close();
    // A regular file: one entry with the name; a folder: its children, recursively, each named
    // by the path joined with "/" (the child's name alone under the empty name), never a folder
    // entry; a symbolic link: nothing, and false.
    bool writeFileWrapperFilenameWithCompressionLevel(const TavFileWrapper& wrapper, const QString& name, int level);
    // One entry holding the regular file at the path (read without following links).
    bool writeFileAtPathWithFilenameCompressionLevel(const QString& path, const QString& name, int level);
    // One folder entry "name/".
    bool writeFolderAtPathWithFilename(const QString& name);

    // The whole tree in a new archive at the path. The root name is the wrapper's preferred name,
    // or empty for a folder whose parent is not kept.
    static bool createZipFileAtPathWithContentsOfFileWrapper(const QString& path, const TavFileWrapper& wrapper);
    static bool createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectory(const QString& path, const TavFileWrapper& wrapper, bool keepParent);
    static bool createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectoryWithCompressionLevel(const QString& path, const TavFileWrapper& wrapper, bool keepParent, int level);
    // The folder's contents in a new archive: regular files as entries, empty folders as "name/"
    // entries, symbolic links skipped.
    static bool createZipFileAtPathWithContentsOfDirectoryKeepParentDirectoryCompressionLevel(const QString& path, const QString& folder, bool keepParent, int level);

    // Asked before each entry, in archive order: false stops the extraction there (no error).
    using ShouldUnzip = std::function<bool(qint64 index, qint64 total, const QString& archivePath)>;
    // Told after each entry was written.
    using DidUnzip = std::function<void(qint64 index, qint64 total, const QString& archivePath, const QString& unzippedPath)>;
    // Extracts into the folder (created when missing), replacing files of the same names.
    static std::optional<TavError> unzipFileAtPathToDestination(const QString& path, const QString& destination, const ShouldUnzip& shouldUnzip = {},
                                                                const DidUnzip& didUnzip = {}, const TLZipExtractionLimits& limits = {});

private:
    explicit TLZipArchive(QString path) : m_path(std::move(path)) {}
    bool writeDirectoryContents(const QString& folder, const QString& prefix, int level);

    QString m_path;
    void* m_zip = nullptr;
};
