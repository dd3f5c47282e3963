#pragma once
// The image tip: a picture (from the stamp images library or an imported brush) in tip-mask form,
// drawn at the tip's size, squeezed vertically, with a choice of filtering. Its size property's
// default is the picture's larger side.
//
// A tip read from a dictionary whose picture cannot be read gets the default picture and keeps a
// load warning for whoever reads the brush, so a damaged file never leaves a tip without picture.

#include "engine/brushes/TavStamp.h"
#include "platform/TavError.h"

#include <QImage>

#include <optional>

class TavImagePresetItem;

class TavImageStamp : public TavStamp {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr int kMaxPreviewPictureSide = 1024;
    static inline const QString kDefaultPictureResource = QStringLiteral(":/resources/brushes/DefaultStamp.png");
    static inline const QString kDefaultPictureName = QStringLiteral("Default Stamp");
    static inline const QString kFixedStorageName = QStringLiteral("TavImageStamp Fixed Storage");

    // The default tip: the built-in picture, named "Default Stamp".
    static std::shared_ptr<TavImageStamp> createDefault();
    // A tip on a picture in its natural form, which it turns into tip-mask form. Here and below, a
    // missing picture or one without pixels gives the default tip with a warning.
    static std::shared_ptr<TavImageStamp> createWithImageItem(const std::shared_ptr<TavImagePresetItem>& item);
    // A tip on a picture already in tip-mask form, taken as it is and marked fixed.
    static std::shared_ptr<TavImageStamp> createWithFixedImageItem(std::shared_ptr<TavImagePresetItem> item);
    // A tip on an image in its natural form; the default tip, with a warning, for an image that
    // cannot be used.
    static std::shared_ptr<TavImageStamp> createWithOSImage(const QImage& image);
    // The tip-mask form of a picture: a fixed item itself; otherwise a new fixed item named like it
    // whose storage is the picture inverted and, unless already, converted to one 8-bit component.
    static std::shared_ptr<TavImagePresetItem> fixedImageItemFromImageItem(const std::shared_ptr<TavImagePresetItem>& item);
    // The built-in picture in tip-mask form.
    static std::shared_ptr<TavImagePresetItem> defaultImageItem();

    qint64 type() const override { return Image; }
    QString sizePropertyName() const override { return QStringLiteral("size"); }
    // The size rounded half away from zero, capped by maxSize when that is set.
    float clampedSize() const;
    float currentScale() const override;
    int infoSize() override;
    float spacingSize() override;
    float maxPreviewSize() const override;
    float previewScale() const override;
    quint64 sizeInBytes() const override;
    bool isEqual(const TavPresetItem& other) const override { return this == &other; }
    QString description() const override;
    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;
    void renderWithPreview(bool preview) override;

    const std::shared_ptr<TavImagePresetItem>& imageItem() const { return m_imageItem; }
    // The picture's larger side.
    int maxWidthHeight() const;
    // Sets the size default, and with it the value, to the picture's larger side; without take
    // the previous size value is put back.
    void updateDefaultSizeProperty(bool take);
    // Why the picture of the dictionary could not be read (the default picture stands in).
    const std::optional<TavError>& loadWarning() const override { return m_loadWarning; }

protected:
    TavImageStamp() = default;
    void buildProperties() override;
    void readDictionary(const QVariantMap& dictionary) override;
    bool thumbnailShowsAngle() const override { return false; }
    bool dropsTinyMipmapLevels() const override { return false; }

private:
    static std::shared_ptr<TavImageStamp> createDefaultForUnusablePicture();
    // Takes the picture and makes its larger side the size default and value, quietly.
    void adoptImageItem(std::shared_ptr<TavImagePresetItem> item);
    std::shared_ptr<TavStorage2> renderPicture(int targetSize);
    int pictureWidth() const;
    int pictureHeight() const;

    std::shared_ptr<TavImagePresetItem> m_imageItem;
    std::optional<TavError> m_loadWarning;
};
