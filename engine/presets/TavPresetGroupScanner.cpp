#include "engine/presets/TavPresetGroupScanner.h"

#include <array>
#include <cstdint>
#include <cstring>

bool TavPresetGroupScanner::readChunk(const ObjectHandler& handler)
{
    if (m_pending != 0) {
        // Keep only the object being read, at the front of the buffer.
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pending, size_t(m_valid - m_pending));
        m_valid -= m_pending;
        m_pending = 0;
    }
    if (m_buffer.size() < m_valid + kReadChunk) m_buffer.resize(m_valid + kReadChunk);
    const qint64 read = m_device.read(m_buffer.data() + m_valid, kReadChunk);
    if (read <= 0) return false;
    const qsizetype from = m_valid;
    m_valid += read;
    m_sawAnything = true;
    examine(from, handler);
    return true;
}

void TavPresetGroupScanner::readAll(const ObjectHandler& handler)
{
    while (readChunk(handler)) {
    }
}

bool TavPresetGroupScanner::isDamaged() const
{
    if (!m_sawAnything) return false;
    return m_damaged || m_depth != 0 || m_inString || !m_sawOpening || !m_sawClosing;
}

namespace {
// Bytes that end a run of bytes the scanner passes over: inside a string the quote and the
// backslash; inside an object also the braces. Most of a pretty-printed object is such a run.
constexpr std::array<bool, 256> stopTable(bool inString)
{
    std::array<bool, 256> table{};
    table[uint8_t('"')] = table[uint8_t('\\')] = true;
    if (!inString) table[uint8_t('{')] = table[uint8_t('}')] = true;
    return table;
}
constexpr std::array<bool, 256> kStringStops = stopTable(true);
constexpr std::array<bool, 256> kObjectStops = stopTable(false);
}  // namespace

void TavPresetGroupScanner::examine(qsizetype from, const ObjectHandler& handler)
{
    const char* bytes = m_buffer.constData();
    for (qsizetype i = from; i < m_valid; ++i) {
        if (!m_escape && (m_inString || m_depth > 0)) {
            const std::array<bool, 256>& stops = m_inString ? kStringStops : kObjectStops;
            while (i < m_valid && !stops[uint8_t(bytes[i])]) ++i;
            if (i == m_valid) break;
        }
        const char byte = bytes[i];
        if (m_escape) {
            m_escape = false;
            continue;
        }
        if (m_inString) {
            if (byte == '"')
                m_inString = false;
            else if (byte == '\\')
                m_escape = true;
            continue;
        }
        switch (byte) {
        case '"':
            m_inString = true;
            if (m_depth <= 0) m_damaged = true;
            break;
        case '\\':
            m_escape = true;
            if (m_depth <= 0) m_damaged = true;
            break;
        case '{':
            if (m_depth == 0) {
                m_pending = i;
                if (!m_sawOpening || m_sawClosing) m_damaged = true;
            }
            ++m_depth;
            break;
        case '}':
            --m_depth;
            if (m_depth < 0) m_damaged = true;
            if (m_depth == 0) {
                // The view lives as long as the call; the handler parses it without a copy.
                const QByteArray object = QByteArray::fromRawData(bytes + m_pending, i + 1 - m_pending);
                if (!handler(object)) m_damaged = true;
                m_inString = m_escape = false;
                // The byte after the object is passed over (a comma or a line feed in our files).
                if (i + 1 < m_valid) noteFraming(bytes[++i]);
                m_pending = i + 1;
            }
            break;
        default:
            if (m_depth == 0) noteFraming(byte);
            break;
        }
    }
    if (m_depth == 0 && !m_inString) m_pending = m_valid;
}

void TavPresetGroupScanner::noteFraming(char byte)
{
    const bool whiteSpace = byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t';
    // Nothing but white space may follow the closing bracket.
    if (m_sawClosing && !whiteSpace) m_damaged = true;
    if (whiteSpace) return;
    switch (byte) {
    case '[':
        if (m_sawOpening) m_damaged = true;
        m_sawOpening = true;
        return;
    case ',':
        return;
    case ']':
        m_sawClosing = true;
        return;
    default:
        m_damaged = true;
    }
}
