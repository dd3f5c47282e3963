#pragma once
// The picture of an image tip in tip-mask form: one 8-bit component, the mark high (library
// pictures are dark marks on a light ground, so the natural form is inverted). It travels in the
// tip dictionary under "image" as a picture-item dictionary: "name", "version", "properties",
// "image" (the storage's dictionary) and "image_md5" (its content key).
//
// This is the image tip's own narrow view of a picture; it owns its storage and releases it in
// cleanup() and on destruction. Main thread only.

#include "platform/TavError.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <variant>

class TavStorage2;

class TavStampPicture {
public:
    static inline const QString kDefaultPictureResource = QStringLiteral(":/resources/brushes/DefaultStamp.png");
    static inline const QString kDefaultPictureName = QStringLiteral("Default Stamp");
    static inline const QString kFixedStorageName = QStringLiteral("TavImageStamp Fixed Storage");

    // The tip-mask form of a picture in its natural form: an inverted copy, converted to format 1
    // unless it is already.
    static std::shared_ptr<TavStampPicture> createWithNaturalStorageName(TavStorage2& natural, const QString& name);
    // A picture already in tip-mask form, taken over as it is.
    static std::shared_ptr<TavStampPicture> createWithFixedStorageName(std::shared_ptr<TavStorage2> fixed, const QString& name);
    // The tip-mask form of an image in its natural form; an error for a null image or when its
    // pixels cannot be had.
    static std::variant<std::shared_ptr<TavStampPicture>, TavError> createWithOSImageName(const QImage& image, const QString& name);
    // The built-in default picture, named "Default Stamp".
    static std::shared_ptr<TavStampPicture> defaultPicture();
    // A picture read from its dictionary (already in tip-mask form), or why it could not be read.
    static std::variant<std::shared_ptr<TavStampPicture>, TavError> createWithDictionary(const QVariantMap& dictionary);

    ~TavStampPicture();
    TavStampPicture(const TavStampPicture&) = delete;
    TavStampPicture& operator=(const TavStampPicture&) = delete;

    QVariantMap dictionaryValue() const;
    // A picture with a copy of the storage under the same name.
    std::shared_ptr<TavStampPicture> copy() const;
    void cleanup();

    const std::shared_ptr<TavStorage2>& storage() const { return m_storage; }
    const QString& name() const { return m_name; }
    int width() const;
    int height() const;

private:
    TavStampPicture(std::shared_ptr<TavStorage2> storage, QString name);

    std::shared_ptr<TavStorage2> m_storage;
    QString m_name;
};
