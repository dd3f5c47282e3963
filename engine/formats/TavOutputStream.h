#pragma once
// A byte sink for files written front to back. Every write checks the device's answer; the first
// refused or short write marks the stream failed for good, and later writes are dropped. Over a
// path the bytes go to a temporary file beside it that replaces the file only on a commit after
// which nothing failed, so a failed write never destroys what was at the path.

#include "platform/TavError.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class QSaveFile;

class TavOutputStream {
public:
    // A stream into the file at the path, replacing it on commit.
    explicit TavOutputStream(const QString& path);
    // A stream into a device the caller owns and keeps alive (a buffer in memory).
    explicit TavOutputStream(QIODevice& device);
    ~TavOutputStream();
    TavOutputStream(const TavOutputStream&) = delete;
    TavOutputStream& operator=(const TavOutputStream&) = delete;

    bool open();
    void write(const uint8_t* bytes, size_t count);
    void write(const QByteArray& bytes) { write(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())); }
    bool failed() const { return m_failed; }
    // Bytes handed to the stream so far, the ones dropped after a failure included: what a block
    // writer has produced, for checking it against the length it announced.
    uint64_t position() const { return m_position; }
    // Fails the stream for a reason of the caller's (pixels that could not be read), so that
    // nothing more is written and the commit answers the reason.
    void failWithReason(const QString& reason);
    // Nothing when every byte reached the device (and, over a path, the file replaced the old
    // one); otherwise the error, and the file at the path is as it was.
    std::optional<TavError> commit();

private:
    std::unique_ptr<QSaveFile> m_file;
    QIODevice* m_device;
    QString m_path;
    QString m_failureReason;
    uint64_t m_position = 0;
    bool m_failed = false;
};
