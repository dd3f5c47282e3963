/*
 * Passes bytes to a save file or a borrowed device and gathers every failure in one flag that
 * commit() turns into an error. Callers open the stream, write, and check once at the commit,
 * since write() itself returns nothing.
 */
#include "engine/formats/TavOutputStream.h"

#include "util/TavErrorAdditions.h"

#include <QSaveFile>

namespace {

TavError outputWriteError(const QString& path, const QString& reason)
{
    // One arg call fills both places, so a path that itself contains %2 is not expanded.
    return TavError(TavError::kCocoaDomain, tlerror::kFileWriteError, QStringLiteral("The file \"%1\" could not be written: %2").arg(path, reason));
}

}  // namespace

TavOutputStream::TavOutputStream(const QString& path) : m_file(std::make_unique<QSaveFile>(path)), m_device(m_file.get()), m_path(path) {}

TavOutputStream::TavOutputStream(QIODevice& device) : m_device(&device) {}

TavOutputStream::~TavOutputStream() = default;

bool TavOutputStream::open()
{
    if (m_device->isOpen()) return m_device->isWritable();
    if (!m_device->open(QIODevice::WriteOnly)) m_failed = true;
    return !m_failed;
}

void TavOutputStream::write(const uint8_t* bytes, size_t count)
{
    // Counted before the failure test, so a block's length still adds up once writes are being
    // dropped.
    m_position += count;
    if (m_failed || count == 0) return;
    if (!m_device->isOpen() || m_device->write(reinterpret_cast<const char*>(bytes), qint64(count)) != qint64(count)) m_failed = true;
}

void TavOutputStream::failWithReason(const QString& reason)
{
    // The first failure wins: a reason given after a device error is ignored, and the commit
    // reports the device's text.
    if (m_failed) return;
    m_failed = true;
    m_failureReason = reason;
}

std::optional<TavError> TavOutputStream::commit()
{
    // A buffered file reports a full disk only when its buffer is handed over: flush first.
    if (m_file && !m_failed && !m_file->flush()) m_failed = true;
    if (m_failed) {
        const QString reason = m_failureReason.isEmpty() ? m_device->errorString() : m_failureReason;
        // Discards the temporary file, leaving the target untouched.
        if (m_file) m_file->cancelWriting();
        return outputWriteError(m_path, reason);
    }
    if (m_file && !m_file->commit()) {
        m_failed = true;
        return outputWriteError(m_path, m_file->errorString());
    }
    return std::nullopt;
}
