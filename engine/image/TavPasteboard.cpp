#include "engine/image/TavPasteboard.h"

#include <QImageReader>

TavSize TavPasteboard::imageSizeAtPath(const QString& path) const
{
    const QSize size = QImageReader(path).size();
    return size.isValid() ? TavSize(size.width(), size.height()) : TavSize(0, 0);
}

QImage TavPasteboard::imageAtPath(const QString& path) const
{
    QImageReader reader(path);
    // A size the header gives was checked against the engine's own limit (Qt's smaller default
    // would refuse pictures the engine holds); without one, Qt's default limit stands.
    if (reader.size().isValid()) reader.setAllocationLimit(0);
    return reader.read();
}

QStringList TavPasteboard::Item::types() const
{
    QStringList types;
    for (const Representation& representation : m_representations) types.append(representation.mimeType);
    return types;
}

QByteArray TavPasteboard::Item::dataForType(const QString& mimeType) const
{
    if (const auto found = m_made.constFind(mimeType); found != m_made.cend()) return *found;
    for (const Representation& representation : m_representations) {
        if (representation.mimeType != mimeType) continue;
        ++m_encodings;
        return m_made[mimeType] = representation.data ? representation.data() : QByteArray();
    }
    return {};
}
