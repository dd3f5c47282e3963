#pragma once
// A brush: a preset item (type 1) whose every scalar setting - spacing, opacity and flow, blend
// mode, dual brush, pattern texture, jitter, wet paint, dynamics - is a property of its parameter
// set, declared once here with its range, default, display conventions and option list. The tip
// settings belong to the tips, not to the brush.
//
// The brush owns a main tip, the dual brush's second tip, an optional texture pattern, the colour
// that colour dynamics mix towards, and 35 response curves. It keeps dependent values in step:
// the second tip follows the main tip's size through "auxSizeRatio" (and resizing the second tip
// recomputes the ratio), the second tip needs no border in texture mode, and the main tip keeps a
// magnified rendering when tilt enlarges the dabs. It listens to every "TavPresetItemDidChange"
// for the changes of its own tips.
//
// Its small thumbnail and preview image are the main tip's. Its big thumbnail, a sample stroke
// with its name and the icon of its preferred tool, is composed and cached by the brushes
// library, which paints with the tools and installs itself here (BigThumbnails).
//
// A brush read from a dictionary always has a main and a second tip: a stored tip that cannot be
// built is replaced by the default round tip and the reason is kept as the brush's load warning.
//
// Main thread only.

#include "engine/brushes/TavBrushCurveSlots.h"
#include "engine/presets/TavPresetItem.h"
#include "platform/TavError.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <optional>

class TavColorPresetItem;
class TavCurvePresetItem;
class TavNotification;
class TavObserver;
class TavPatternPresetItem;
class TavStamp;
class TavStorage2;

class TavBrushPresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    using Curve = TavBrushCurveSlots::Slot;
    static constexpr qint32 kCurrentVersion = 3;
    // Load warning codes.
    enum LoadWarning { kMissingMainTip = 1, kMissingSecondTip = 2, kUnusableTipPicture = 3 };

    ~TavBrushPresetItem() override;

    // Where big thumbnails are composed and cached; without one a brush has no big thumbnail.
    class BigThumbnails {
    public:
        virtual ~BigThumbnails() = default;
        virtual TavBitmapImage bigThumbnailForBrush(const std::shared_ptr<TavBrushPresetItem>& brush, TavSize size) = 0;
        // Forgets every cached big thumbnail of the brush.
        virtual void invalidateThumbnailForBrush(const TavBrushPresetItem& brush) = 0;
    };
    static void setBigThumbnails(std::shared_ptr<BigThumbnails> thumbnails);

    // The named object slots, in declaration order: the pattern, the dynamic colour and the 23
    // response curves reached through the parameter set.
    static const QStringList& objectSlotNames();

    // ---- Creation ----
    static std::shared_ptr<TavBrushPresetItem> defaultBrush() { return createWithCircleStamp(); }
    static std::shared_ptr<TavBrushPresetItem> createWithCircleStamp();
    static std::shared_ptr<TavBrushPresetItem> createWithStamp(std::shared_ptr<TavStamp> stamp);
    // An image tip on the image (the default picture, with a warning, when it cannot be used).
    static std::shared_ptr<TavBrushPresetItem> createWithOSImage(const QImage& image);

    qint64 type() const override { return 1; }
    qint32 currentVersion() const override { return kCurrentVersion; }
    QString description() const override;

    // ---- Sub-objects ----
    const std::shared_ptr<TavStamp>& stamp() const { return m_stamp; }
    const std::shared_ptr<TavStamp>& secondStamp() const { return m_secondStamp; }
    const std::shared_ptr<TavPatternPresetItem>& pattern() const { return m_pattern; }
    const std::shared_ptr<TavColorPresetItem>& dynamicColor() const { return m_dynamicColor; }
    void setStamp(const std::shared_ptr<TavStamp>& stamp);
    void setSecondStamp(const std::shared_ptr<TavStamp>& stamp);
    void setPattern(const std::shared_ptr<TavPatternPresetItem>& pattern);
    void setDynamicColor(const std::shared_ptr<TavColorPresetItem>& color);
    // Supplies what every brush has: the white dynamic colour, the default round second tip and
    // the inverted size tilt curve, each only when missing; reports nothing.
    void attachNecessaryObjects();
    // Why a stored tip had to be replaced when the brush was read; nothing for a sound brush.
    const std::optional<TavError>& loadWarning() const override { return m_loadWarning; }
    // Records what reading the brush had to replace; the first problem found is the one kept.
    void keepLoadWarning(LoadWarning code, const QString& message, const std::optional<TavError>& cause = std::nullopt);

    // ---- Curves ----
    // The curve of a slot; null stands for the identity response.
    const std::shared_ptr<TavCurvePresetItem>& curve(Curve slot) const { return m_curves.curve(slot); }
    // A slot keeps a curve that is not the identity or that carries the force flag; anything else
    // empties it. Reports the slot name unless reports are suppressed.
    void setCurve(Curve slot, const std::shared_ptr<TavCurvePresetItem>& curve);
    std::shared_ptr<TavCurvePresetItem> curveNamed(const QString& slotName) const;
    void setCurveNamed(const std::shared_ptr<TavCurvePresetItem>& curve, const QString& slotName);
    // Makes sure the slot holds a curve (an identity curve with the force flag when empty), for
    // editing. Slots registered with the parameter set go through it.
    void forceAttachCurve(const QString& slotName);

    // ---- Tip type mirror ("stampType") ----
    void updateStampTypeProperty();
    void updateStampTypePropertyForSecondStamp();
    void updateStampTypePropertyQuiet();

    // ---- Derived values ----
    void updateStampSizePropertyMaximumValue();
    void updateStampMagnificationMipmapScale();
    void updateBorderNeeded();
    void updateAuxSizeRatio();
    void stampSizeChanged();
    // The pattern for texturing at "patternScale" when "patternFiltering" is "Strong", else at 1;
    // one component, not inverted, not premultiplied. Null without a pattern.
    std::shared_ptr<TavStorage2> patternStorage();

    // ---- Pictures ----
    TavBitmapImage thumbnailWithSize(TavSize size) override;
    void setThumbnailSize(TavSize size) override;
    TavBitmapImage previewImage();
    TavBitmapImage bigThumbnailWithSize(TavSize size) override;
    void invalidateBigThumbnail() override;

    // ---- Changes ----
    void propertyChanged(const QString& key) override;
    void presetItemChanged(const TavNotification& notification);
    void saveQuickChangeIfNecessaryForPresetItemKey(const std::shared_ptr<TavPresetItem>& item, const QString& key);

    // ---- Dictionary, copy, comparison, memory ----
    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;
    bool isEqual(const TavPresetItem& other) const override;
    quint64 sizeInBytes() const override;
    qint64 estimatedMemoryConsumption() const override;
    void cleanup() override;

protected:
    TavBrushPresetItem() = default;
    void commonInit() override;
    void buildProperties() override;
    void readDictionary(const QVariantMap& dictionary) override;

private:
    void registerCurveAccessors();
    void readSubObjects(const QVariantMap& dictionary);
    void readCurves(const QVariantMap& dictionary);
    // Runs fn with delegate calls and notifications off on the brush's, its tips' and its
    // pattern's parameter sets, then switches them on again.
    void withQuietTables(const std::function<void()>& fn);
    void reportObjectChange(const QString& key);

    std::shared_ptr<TavObserver> m_presetItemDidChangeObserver;
    std::shared_ptr<TavStamp> m_stamp;
    std::shared_ptr<TavStamp> m_secondStamp;
    std::shared_ptr<TavPatternPresetItem> m_pattern;
    std::shared_ptr<TavColorPresetItem> m_dynamicColor;
    TavBrushCurveSlots m_curves;
    std::optional<TavError> m_loadWarning;
    bool m_changingSecondStampSizeFromRatio = false;
    bool m_disableObjectChanged = false;
};
