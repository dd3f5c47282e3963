#include "engine/image/TavMemoryPasteboard.h"

void TavMemoryPasteboard::writeRepresentations(const QList<Representation>& representations)
{
    clear();
    m_item = Item(representations);
}

QByteArray TavMemoryPasteboard::dataForType(const QString& mimeType) const
{
    // Data set directly replaces what the offered item has of the type.
    if (const auto found = m_data.constFind(mimeType); found != m_data.cend()) return *found;
    return m_item.dataForType(mimeType);
}

void TavMemoryPasteboard::clear()
{
    m_item = Item();
    m_data.clear();
    m_imageFilePaths.clear();
    m_image = QImage();
    m_text = QString();
}
