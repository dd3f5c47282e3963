#pragma once
// A group file writes each picture once, inside the first item that shows it ("image" beside its
// content key "image_md5"), and every later item carries the key alone. Reading only some items
// of a file (one item, or the ones a merge adds) skips the item that carries a picture; these are
// the pictures of the skipped items, put back beside the keys that stand alone.

#include <QHash>
#include <QString>
#include <QVariantMap>

class TavPresetPictureReferences {
public:
    static inline const QString kPictureKey = QStringLiteral("image");
    static inline const QString kContentKey = QStringLiteral("image_md5");

    // Remembers every picture the dictionary carries, at any depth, under its content key.
    void collect(const QVariantMap& dictionary);
    // The dictionary with a remembered picture beside every content key that stands alone.
    QVariantMap resolved(const QVariantMap& dictionary) const;

private:
    QHash<QString, QVariantMap> m_pictures;
};
