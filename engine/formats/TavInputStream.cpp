/*
 * Serves bytes front to back from a file, a buffer or a borrowed device, all through one device
 * pointer. Reading and skipping first ask remaining() how much is left, so a count larger than the
 * rest is never passed to the device. While the device is not open that answer is 0, so reading
 * one or more bytes yields zeros and fails the stream.
 */
#include "engine/formats/TavInputStream.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstring>

TavInputStream::TavInputStream(const QString& path) : m_owned(std::make_unique<QFile>(path)), m_device(m_owned.get()) {}

TavInputStream::TavInputStream(const QByteArray& data) : m_owned(std::make_unique<QBuffer>()), m_device(m_owned.get())
{
    // QBuffer ignores setData while it is open, so the bytes go in before open().
    static_cast<QBuffer*>(m_device)->setData(data);
}

TavInputStream::TavInputStream(QIODevice& device) : m_device(&device) {}

TavInputStream::~TavInputStream() = default;

bool TavInputStream::open()
{
    // Only the closed mark is reset: an earlier failure outlasts reopening.
    m_closed = false;
    // Only random-access devices know their size, and every count is checked against it; a
    // device handed over already open is held to that as well, and left open for its owner.
    if (m_device->isOpen()) {
        if (m_device->isReadable() && !m_device->isSequential()) return true;
        m_failed = true;
        return false;
    }
    if (!m_device->open(QIODevice::ReadOnly) || m_device->isSequential()) {
        m_device->close();
        m_failed = true;
        return false;
    }
    return true;
}

void TavInputStream::close()
{
    if (m_owned) m_device->close();
    m_closed = true;
}

TavInputStream::Status TavInputStream::streamStatus() const
{
    if (m_closed) return Status::Closed;
    // Tested before the end, because a failed stream has 0 bytes remaining and would pass for
    // AtEnd.
    if (m_failed) return Status::Error;
    if (!m_device->isOpen()) return Status::NotOpen;
    return remaining() == 0 ? Status::AtEnd : Status::Open;
}

bool TavInputStream::hasBytesAvailable() const { return remaining() > 0; }

uint64_t TavInputStream::remaining() const
{
    if (m_failed || m_closed || !m_device->isOpen()) return 0;
    const qint64 left = m_device->size() - m_device->pos();
    return left > 0 ? uint64_t(left) : 0;
}

uint64_t TavInputStream::position() const { return m_device->isOpen() ? uint64_t(m_device->pos()) : 0; }

size_t TavInputStream::read(uint8_t* buffer, size_t count)
{
    size_t delivered = 0;
    // With count 4 and 3 bytes left, 3 are copied, the fourth becomes 0 and the stream fails;
    // count 0 touches nothing.
    if (const uint64_t available = std::min<uint64_t>(count, remaining()); available > 0) {
        const qint64 got = m_device->read(reinterpret_cast<char*>(buffer), qint64(available));
        delivered = got > 0 ? size_t(got) : 0;
    }
    if (delivered < count) {
        std::memset(buffer + delivered, 0, count - delivered);
        m_failed = true;
    }
    return delivered;
}

void TavInputStream::skip(uint64_t count)
{
    const uint64_t left = remaining();
    if (count > left) {
        if (m_device->isOpen()) m_device->seek(m_device->size());
        m_failed = true;
        return;
    }
    // Here count is at most left, which came from a qint64, so neither the cast nor the sum
    // overflows.
    if (!m_device->seek(m_device->pos() + qint64(count))) m_failed = true;
}
