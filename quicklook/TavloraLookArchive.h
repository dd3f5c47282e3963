#pragma once
// A zipped document opened for reading single entries into memory. The archive may come from
// anywhere and is read unasked by the file manager, so an entry is handed out only when it is a
// regular file, unencrypted, declares no more than the caller's cap, and yields exactly the bytes
// it declares with a matching checksum; nothing is written to disk.

#include "quicklook/TavloraLookResult.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// One entry read from the archive: its path there and its bytes.
struct TavloraLookEntry {
    QString path;
    QByteArray bytes;
};

class TavloraLookArchive {
public:
    // The archive at the path, which must be a regular file holding a zip archive.
    static TavloraLookResult<std::shared_ptr<TavloraLookArchive>> openAtPath(const QString& path);
    ~TavloraLookArchive();
    TavloraLookArchive(const TavloraLookArchive&) = delete;
    TavloraLookArchive& operator=(const TavloraLookArchive&) = delete;

    // The first entry, in the archive's order, whose path contains the wanted path; none when no
    // entry does or the listing is damaged before one is found.
    std::optional<QString> GetFilePathWithinArchive(const QString& wanted);
    // The bytes of that first entry, refused when it declares more than maxBytes or is anything
    // but a plain regular file.
    TavloraLookResult<TavloraLookEntry> UnzipFileWithinArchive(const QString& wanted, quint64 maxBytes);

private:
    explicit TavloraLookArchive(void* zip) : m_zip(zip) {}
    TavloraLookResult<QByteArray> readCurrentEntry(const QString& path, quint64 maxBytes);

    void* m_zip;
};
