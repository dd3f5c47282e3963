#pragma once
// A sequential byte source over a file or a byte buffer that knows how many bytes remain. Readers
// of file formats take every count from untrusted data: a read that cannot be served whole
// zero-fills what is missing and marks the stream failed, and the failure stays, so a reader can
// check it once at each record boundary instead of after every value.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

class TavInputStream {
public:
    enum class Status { NotOpen, Open, AtEnd, Closed, Error };

    // A stream over the file at the path.
    explicit TavInputStream(const QString& path);
    // A stream over the bytes.
    explicit TavInputStream(const QByteArray& data);
    // A stream over a device the caller owns and keeps alive.
    explicit TavInputStream(QIODevice& device);
    ~TavInputStream();
    TavInputStream(const TavInputStream&) = delete;
    TavInputStream& operator=(const TavInputStream&) = delete;

    bool open();
    void close();
    Status streamStatus() const;
    bool hasBytesAvailable() const;

    // Copies `count` bytes into buffer and answers how many came from the stream. When fewer than
    // `count` remain, or the stream has failed, the rest of the buffer is zeros and the stream is
    // failed from then on.
    size_t read(uint8_t* buffer, size_t count);
    // Moves past `count` bytes; beyond the end it stops at the end and fails.
    void skip(uint64_t count);
    // The bytes between the position and the end (0 once failed or closed).
    uint64_t remaining() const;
    uint64_t position() const;
    bool failed() const { return m_failed; }
    // Marks the stream failed: for readers that find a count they refuse.
    void fail() { m_failed = true; }

private:
    std::unique_ptr<QIODevice> m_owned;
    QIODevice* m_device;
    bool m_failed = false;
    bool m_closed = false;
};
