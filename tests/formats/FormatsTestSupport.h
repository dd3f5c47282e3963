#pragma once
// Bytes written as hexadecimal text, and streams over them, for the file-format tests.

#include "formats/TavInputStream.h"
#include "formats/TavOutputStream.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>

inline QByteArray hexBytes(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

// An open input stream over the bytes.
inline std::unique_ptr<TavInputStream> streamOver(const QByteArray& data)
{
    auto stream = std::make_unique<TavInputStream>(data);
    stream->open();
    return stream;
}

// What an output stream wrote into memory.
class WrittenBytes {
public:
    WrittenBytes() : m_stream(m_buffer) { m_stream.open(); }
    TavOutputStream& stream() { return m_stream; }
    QByteArray bytes() const { return m_buffer.data(); }

private:
    QBuffer m_buffer;
    TavOutputStream m_stream;
};
