#pragma once
// The texture value of brushes, pattern fills and the pattern overlay effect: a picture that also
// produces, on demand, a storage of itself reduced to a scale, in one or four channels, with a
// one-pixel wrap-around margin on every side for seamless filtering when tiled. The last such
// storage is cached until it is asked for with other arguments or its pixels are released.
//
// A copy starts without a cached storage. A fixed pattern is written unchanged. Main thread only.

#include "engine/values/TavImagePresetItem.h"

class TavPatternPresetItem : public TavImagePresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    static inline const QString kDefaultPatternResource = QStringLiteral(":/resources/patterns/PatternDefault.png");

    ~TavPatternPresetItem() override;

    // A new pattern of the built-in default artwork.
    static std::shared_ptr<TavPatternPresetItem> defaultPattern();

    // The pattern at a scale with its wrap-around margin: (w + 2) × (h + 2) for a level of w × h.
    // mono gives one 8-bit component (colour over white), else RGBA 8-bit (one component
    // becomes white with opaque alpha); invert inverts a mono result; premultiply premultiplies
    // the colour of a four-channel result. The storage stays the pattern's.
    std::shared_ptr<TavStorage2> storageForScaleMonoInvertPremultiply(double scale, bool mono, bool invert, bool premultiply);
    const std::shared_ptr<TavStorage2>& scaledStorage() const { return m_scaledStorage; }
    // Frees the scaled texture made for painting (a preview paints with it only once).
    void cleanupScaledStorage();

    void cleanup() override;
    qint64 estimatedMemoryConsumption() const override;
    QString description() const override;
    // The small thumbnail drawn at the big thumbnail size (the argument is not used).
    TavBitmapImage bigThumbnailWithSize(TavSize size) override;

protected:
    TavPatternPresetItem() = default;
    bool thumbnailShowsDetail(TavSize size) const override;
    bool restoresNaturalFormForSave() const override { return false; }

private:
    bool scaledStorageMatches(double scale, bool mono, bool invert, bool premultiply) const;
    // Nine copies of the level: the centre at (1, 1), the others filling the frame.
    std::shared_ptr<TavStorage2> wrappedCopyOfLevel(TavStorage2& level, bool premultiply) const;

    std::shared_ptr<TavStorage2> m_scaledStorage;
    double m_currentScale = 0;
    bool m_currentMono = false;
    bool m_currentInvert = false;
    bool m_currentPremultiply = false;
};
