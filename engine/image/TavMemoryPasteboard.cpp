#include "engine/image/TavMemoryPasteboard.h"

void TavMemoryPasteboard::writeRepresentations(const QList<Representation>& representations)
{
    clear();
    m_item = Item(representations);
}

QByteArray TavMemoryPasteboard::dataForType(const QString& mimeType) const
{
    return m_item.offers(mimeType) ? m_item.dataForType(mimeType) : m_data.value(mimeType);
}

void TavMemoryPasteboard::clear()
{
    m_item = Item();
    m_data.clear();
    m_imageFilePaths.clear();
    m_image = QImage();
    m_text = QString();
}
