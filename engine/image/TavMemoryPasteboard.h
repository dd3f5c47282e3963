#pragma once
// A clipboard held in memory: what tests and command-line programs copy to and paste from. It
// keeps the offered item and makes each representation on its first read, as the system
// clipboard does; its other contents (raw data of a type, file paths, a picture object, text)
// are set directly.

#include "engine/image/TavPasteboard.h"

class TavMemoryPasteboard : public TavPasteboard {
public:
    void writeRepresentations(const QList<Representation>& representations) override;
    bool hasDataForType(const QString& mimeType) const override { return m_item.offers(mimeType) || m_data.contains(mimeType); }
    QByteArray dataForType(const QString& mimeType) const override;
    QStringList imageFilePaths() const override { return m_imageFilePaths; }
    bool hasImage() const override { return !m_image.isNull(); }
    QImage image() const override { return m_image; }
    bool hasText() const override { return !m_text.isNull(); }

    // Empties the clipboard; the setters then add one kind of content each.
    void clear();
    void setDataForType(const QByteArray& data, const QString& mimeType) { m_data.insert(mimeType, data); }
    void setImageFilePaths(const QStringList& paths) { m_imageFilePaths = paths; }
    void setImage(const QImage& image) { m_image = image; }
    void setText(const QString& text) { m_text = text; }
    // How many representations of the last copy were made.
    int encodings() const { return m_item.encodings(); }

private:
    Item m_item;
    QHash<QString, QByteArray> m_data;
    QStringList m_imageFilePaths;
    QImage m_image;
    QString m_text;
};
