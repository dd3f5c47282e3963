#pragma once
// Makes a colour group from a photo: the picture the dialog loads is cut into 5, 8, 16 or 24
// colours ("numberOfColors" 1 to 4), of which all, the more or the less saturated half, or the
// lighter or the darker half are kept ("style" 1 to 5), shown by hue, highest first. Done adds
// the swatches last shown as a new group of the colours library. The feature reads the loaded
// picture, never the document; the values live in the document's property set.

#include "engine/features/TavFeaturable.h"

#include <QImage>
#include <QList>

class TavColorCut;
class TavNotification;
class TavObserver;
class TavPresetItem;
class TavStorage2;

// Asks the feature's dialog to read its values again (no object).
inline const QString TavFeatureRefreshRequestNotification = QStringLiteral("TavFeatureRefreshRequestNotification");

class TavPaletteFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("TavPaletteFeature");
    static inline const QString kNumberOfColorsKey = QStringLiteral("numberOfColors");
    static inline const QString kStyleKey = QStringLiteral("style");
    enum Style { kAll = 1, kSaturated = 2, kMuted = 3, kLight = 4, kDark = 5 };
    using Swatches = QList<std::shared_ptr<TavPresetItem>>;

    static std::shared_ptr<TavPaletteFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return QStringLiteral("TLPaletteController"); }
    std::shared_ptr<TavProperties> properties() const override;

    // The picture to take the colours from, replacing the one before; a picture without pixels
    // leaves none.
    void setImage(const QImage& picture);
    bool hasImage() const { return m_storage != nullptr; }
    // The colours for the picture and the values now; none without a picture.
    Swatches colorItems();
    const Swatches& lastSwatches() const { return m_lastSwatches; }
    // The colours asked of the quantiser: those of "numberOfColors", twice as many for a style
    // that keeps half.
    int requestedColorCount() const;

    void process() override;
    void reset() override;
    void cleanup() override;

private:
    TavPaletteFeature() = default;
    void buildProperties() override;
    void propertyValueChanged(const TavNotification& notification);

    std::shared_ptr<TavStorage2> m_storage;
    std::shared_ptr<TavColorCut> m_colorCut;
    Swatches m_lastSwatches;
    std::shared_ptr<TavObserver> m_propertyObserver;
};
