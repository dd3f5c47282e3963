#pragma once
// A picture carried through the preset machinery: the item of the stamp images library, the
// picture inside every image tip and the base of patterns. It owns one pixel storage.
//
// Library pictures keep dark marks on a light ground. An image tip needs the tip-mask form (the
// picture inverted, one 8-bit component, the mark high); the tip makes that form and sets `fixed`.
// A fixed item is inverted back before it is written into a library file.
//
// In files a picture is known by its content key (MD5 of its pixels, "_", width "x" height): a
// group file stores each distinct picture once under "image", and every later item with the same
// picture carries only "image_md5". A picture that cannot be decoded leaves a black placeholder
// and a load warning, and the original entry is written back unchanged, so that saving the group
// does not overwrite it.
//
// Main thread only.

#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetPictureReferences.h"
#include "platform/TavError.h"

#include <QByteArray>
#include <QImage>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavStorage2;

class TavImagePresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    static inline const QString kStorageName = QStringLiteral("ImagePresetItem");
    static inline const QString kImageKey = TavPresetPictureReferences::kPictureKey;
    static inline const QString kImageMD5Key = TavPresetPictureReferences::kContentKey;
    // The largest side of an imported picture.
    static constexpr int kMaxPictureSide = 4000;

    // A new item of class T whose storage holds the image (RGBA 8-bit, on the GPU); null for a
    // null image or when the pixels cannot be had.
    template<class T = TavImagePresetItem>
    static std::shared_ptr<T> createWithOSImage(const QImage& image)
    {
        std::shared_ptr<TavStorage2> storage = storageWithOSImage(image);
        return storage ? createAdopting<T>(std::move(storage)) : nullptr;
    }
    // A new item of class T whose storage is a copy of the given one.
    template<class T = TavImagePresetItem>
    static std::shared_ptr<T> createWithStorage(TavStorage2& storage)
    {
        return createAdopting<T>(copyOfStorage(storage));
    }
    // A new item of class T from a pattern or sampled-brush dictionary of an Adobe file reader;
    // null when no storage results. With invert the picture is inverted.
    template<class T = TavImagePresetItem>
    static std::shared_ptr<T> createWithDictPATInvert(const QVariantMap& dictionary, bool invert)
    {
        std::shared_ptr<TavStorage2> storage = storageForPATDictionary(dictionary, invert);
        if (!storage) return nullptr;
        std::shared_ptr<T> item = createAdopting<T>(std::move(storage));
        item->takePATName(dictionary);
        return item;
    }
    // A plain image item from a sampled tip of a brush file, inverted.
    static std::shared_ptr<TavImagePresetItem> createWithSampleDictABR(const QVariantMap& dictionary);
    // A plain image item, whatever class asks.
    static std::shared_ptr<TavImagePresetItem> imageWithOSImage(const QImage& image);

    // The storage of a pattern dictionary ("colorModel", "bitsPerComponent", "bytesPerRow",
    // "width", "height", "containsAlpha", "forBrush", "channelsDataPath") and its channel bytes;
    // without data the bytes are read from "channelsDataPath". Null when the entry is unusable.
    static std::shared_ptr<TavStorage2> storageFromDictPATData(const QVariantMap& dictionary, const std::optional<QByteArray>& data);
    // The bytes of a channel file inside this instance's temporary folder; nothing for a missing
    // file or one elsewhere.
    static std::optional<QByteArray> readPATDataFromPath(const QString& path);
    // One byte per big-endian 16-bit sample: (v × 255) >> 15, at most 255. An odd last byte is
    // not a sample.
    static QByteArray getBytesFrom16BitPATData(const QByteArray& data);

    ~TavImagePresetItem() override;

    qint64 type() const override { return 1; }
    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;
    bool describesItem() const override { return m_storage != nullptr; }
    // A fixed plain image item gets its natural form back and is no longer fixed.
    void prepareForSave() override;
    void cleanup() override;
    qint64 estimatedMemoryConsumption() const override;
    QString description() const override;
    // Two image items are never equal by content.
    bool isEqual(const TavPresetItem& other) const override { return this == &other; }

    const std::shared_ptr<TavStorage2>& storage() const { return m_storage; }
    bool fixed() const { return m_fixed; }
    void setFixed(bool fixed) { m_fixed = fixed; }
    // Why the picture of the dictionary could not be read; nothing when it was.
    const std::optional<TavError>& loadWarning() const override { return m_loadWarning; }

    // A new plain image item with an inverted copy of the storage, named like this one.
    std::shared_ptr<TavImagePresetItem> invertedCopy() const;
    // The picture reduced for drawing at a scale: the item's own storage from 0.5 up, else the
    // largest power-of-two reduction 2^-k below twice the scale, linearly filtered from
    // premultiplied levels, with straight alpha. Its mipmapScale tells the level's scale. A
    // storage other than the item's own belongs to the caller.
    std::shared_ptr<TavStorage2> mipmapStorageForScale(float scale);
    TavBitmapImage thumbnailWithSize(TavSize size) override;

protected:
    TavImagePresetItem() = default;
    void readDictionary(const QVariantMap& dictionary) override;
    // Whether the thumbnail shows an unscaled crop at the origin instead of the whole picture.
    virtual bool thumbnailShowsDetail(TavSize size) const;
    // Whether prepareForSave turns a fixed item back to its natural form.
    virtual bool restoresNaturalFormForSave() const { return true; }
    void cleanupStorage();

private:
    template<class T>
    static std::shared_ptr<T> createAdopting(std::shared_ptr<TavStorage2> storage)
    {
        std::shared_ptr<T> item = create<T>();
        item->m_storage = std::move(storage);
        return item;
    }
    static std::shared_ptr<TavStorage2> storageWithOSImage(const QImage& image);
    static std::shared_ptr<TavStorage2> copyOfStorage(TavStorage2& storage);
    static std::shared_ptr<TavStorage2> storageForPATDictionary(const QVariantMap& dictionary, bool invert);
    void takePATName(const QVariantMap& dictionary);
    // The black placeholder for an "image" entry that could not be decoded; the entry is kept.
    void keepUnreadablePicture(const QVariant& image, const QString& contentKey, const TavError& error);
    // The black 3 x 3 placeholder for a content key whose picture was not read; the key is kept.
    void keepUnresolvedReference(const QString& contentKey);
    void warnOfPlaceholder(const TavError& error);

    std::shared_ptr<TavStorage2> m_storage;
    bool m_fixed = false;
    std::optional<TavError> m_loadWarning;
    // The "image" entry that could not be decoded, or the key whose picture was not read, written
    // back as read.
    std::optional<QVariant> m_unreadImage;
    QString m_unreadImageKey;
};
