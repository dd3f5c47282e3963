#pragma once
// The colour value of the whole engine: tools, brushes, gradient stops and swatch groups hold their
// colours as these items.
//
// One colour is held at once in four models, RGB, HSV, CMYK and CIE L*a*b*, each as its own
// component parameters so that editor sliders can bind to any of them. The model edited last is
// the source space; the four slots "a".."d" mirror its components and are the only components
// written to files ("d" only for CMYK). RGB is derived from the source space, the other models
// from that RGB. Every value passes through the parameter set, which keeps the precision the
// editors show: RGB in 1/255, whole degrees of hue, whole percents, whole L*, a*, b*.
//
// Space 4 (grey) has no component of its own: a colour stored with it loads as black.
//
// Main thread only.

#include "engine/presets/TavPresetItem.h"
#include "platform/TavColor.h"

#include <QImage>
#include <QList>

class TavProperty;

class TavColorPresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    enum Space { RGB = 0, HSV = 1, CMYK = 2, Lab = 3, Grey = 4 };
    static inline const QString kDefaultColorName = QStringLiteral("Color");
    static constexpr int kControlImageWidth = 200;

    static std::shared_ptr<TavColorPresetItem> createWithRedGreenBlue(double red, double green, double blue);
    static std::shared_ptr<TavColorPresetItem> colorWithRedGreenBlue(double red, double green, double blue)
    {
        return createWithRedGreenBlue(red, green, blue);
    }
    // Hue as a fraction of a turn.
    static std::shared_ptr<TavColorPresetItem> createWithHueSaturationValue(double hue, double saturation, double value);
    static std::shared_ptr<TavColorPresetItem> createWithCyanMagentaYellowBlack(double cyan, double magenta, double yellow, double black);
    // L* 0..100, a* and b* -128..127.
    static std::shared_ptr<TavColorPresetItem> createWithLightnessComponentAComponentB(double lightness, double a, double b);
    // Red, green and blue of the colour (a grey gives its level three times).
    static std::shared_ptr<TavColorPresetItem> createWithColor(const TavColor& color);
    static std::shared_ptr<TavColorPresetItem> colorWithColor(const TavColor& color) { return createWithColor(color); }
    static std::shared_ptr<TavColorPresetItem> blackColor() { return createWithRedGreenBlue(0, 0, 0); }
    static std::shared_ptr<TavColorPresetItem> whiteColor() { return createWithRedGreenBlue(1, 1, 1); }
    static std::shared_ptr<TavColorPresetItem> redColor() { return createWithRedGreenBlue(1, 0, 0); }
    // A colour from a swatch of a colour swatch or swatch exchange file: "name", "colorModel",
    // "valueType", "w", "x", "y", "z". Null for a colour model that is not read (3 to 6, grey 8,
    // above 8).
    static std::shared_ptr<TavColorPresetItem> createWithDictACOorASE(const QVariantMap& swatch);

    qint64 type() const override { return 1; }
    std::shared_ptr<TavPresetItem> copy() const override;
    QString description() const override;
    // Same class (or a subclass) and equal parameter sets, slot ranges included; then equal names
    // when the other has one.
    bool isEqual(const TavPresetItem& other) const override;
    // Same red, green and blue.
    bool isEqualToColor(const TavColorPresetItem& other) const;

    Space space() const;
    TavColor color() const;
    // "a", "b", "c", "d" in this order.
    QList<std::shared_ptr<TavProperty>> componentPropertiesArray() const;
    TavBitmapImage thumbnailWithSize(TavSize size) override;
    // The 200 x 1 images behind the component sliders: each lets its own component run over its
    // range while the others keep their values.
    void updateControlImages() override;

    // Makes n the source space and derives everything from the slots.
    void updateFromSpace(int space);
    // Gives the slots the ranges of the source space and copies its components into them.
    void updateABCDProperties();
    // Derives RGB from the slots, the other models from that RGB.
    void updateFromABCD();

    // An edit of a component makes its model the source space.
    void propertyChanged(const QString& key) override;

protected:
    TavColorPresetItem() = default;
    void commonInit() override;
    void buildProperties() override;
    void readDictionary(const QVariantMap& dictionary) override;

private:
    // A new colour whose source-space components are set quietly, then derived.
    static std::shared_ptr<TavColorPresetItem> createWithComponents(Space space, const QStringList& keys, const QList<double>& values);
    float value(const QString& key) const;
    void setValue(const QString& key, double value);
};
