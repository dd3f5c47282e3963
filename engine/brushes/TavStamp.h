#pragma once
// A brush tip: the shape every dab of a stroke stamps. The base of the round, square and image
// tips. It keeps the tip's parameters as properties with cached copies for the dab code, renders
// the tip lazily at its own size with a transparent border, keeps a pyramid of reduced
// renderings (optionally headed by one magnified rendering) from which a dab takes the closest
// rendering at or above its scale, a trimmed RGBA preview, and a thumbnail with the size printed
// under it.
//
// Renderings are made on the main thread only. The stroke engine reads the pyramid and the cached
// values from worker threads while it prepares dabs, so the pyramid must be complete before that
// fan-out; asking a worker to build a rendering is a programming error and throws.

#include "engine/presets/TavPresetItem.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TavStorage2;

class TavStamp : public TavPresetItem {
public:
    enum Type : qint64 { None = 0, Circle = 1, Square = 2, Image = 3 };
    static constexpr float kMaxPreviewSize = 140;
    static constexpr int kMaxRenderedSize = 4000;
    // Preview renderings keep the pixels whose alpha exceeds 2.1 / 255.
    static constexpr float kPreviewTrimAlpha = 0.008235294f;

    // Tip kinds by number and by type name ("circle", "square", "image"; case-sensitive).
    static const TavPresetItemClass* classFromType(qint64 type);
    static qint64 typeFromName(const QString& name);
    static QString nameFromType(qint64 type);
    // A tip read from a tip dictionary; null when its "type" names no tip kind.
    static std::shared_ptr<TavStamp> stampWithDictionary(const QVariantMap& dictionary);

    ~TavStamp() override;

    QString typeName() const override { return nameFromType(type()); }
    QString description() const override;
    bool isEqual(const TavPresetItem& other) const override;
    std::shared_ptr<TavPresetItem> copy() const override;
    void cleanup() override;
    quint64 sizeInBytes() const override;
    qint64 estimatedMemoryConsumption() const override;

    // --- Size and measures ------------------------------------------------------------------
    // The key of the size property.
    virtual QString sizePropertyName() const = 0;
    // The rounded size capped by maxSize; 0 for kinds without a diameter.
    virtual float clampedDiameter() const { return 0; }
    // The storage side for a nominal size (soft-edged kinds enlarge it).
    virtual int fixedStorageSizeForSize(int size) const { return size; }
    virtual float currentScale() const;
    virtual int infoSize();
    virtual float spacingSize();
    virtual TavPoint scatterSize();
    virtual float maxPreviewSize() const { return kMaxPreviewSize; }
    virtual float previewScale() const = 0;
    virtual bool lowerFlowFor1PxRadius() const { return false; }
    // Sets the size property's maximum and brush-size slider curvature; lowers the value above it.
    void updateSizePropertyMaximumValue(float maximum);
    int borderSize() const { return m_dontAddBorder ? 0 : 1; }

    // --- Cached values ------------------------------------------------------------------------
    float angle() const { return m_angle; }
    void setAngle(float value) { m_angle = value; }
    float hardness() const { return m_hardness; }
    void setHardness(float value) { m_hardness = value; }
    float edgeSoftness() const { return m_edgeSoftness; }
    void setEdgeSoftness(float value) { m_edgeSoftness = value; }
    float squeeze() const { return m_squeeze; }
    void setSqueeze(float value) { m_squeeze = value; }
    float diameter() const { return m_diameter; }
    void setDiameter(float value) { m_diameter = value; }

    int maxSize() const { return m_maxSize; }
    void setMaxSize(int maxSize);
    float magnificationMipmapScale() const { return m_magnificationMipmapScale; }
    void setMagnificationMipmapScale(float scale);
    bool dontAddBorder() const { return m_dontAddBorder; }
    void setDontAddBorder(bool flag);

    // --- Renderings ---------------------------------------------------------------------------
    // The tip at its clamped size with its border, rendered when absent.
    std::shared_ptr<TavStorage2> storage();
    bool hasStorage() const { return m_storage != nullptr; }
    void setStorage(std::shared_ptr<TavStorage2> storage);
    // The trimmed, bordered RGBA preview, rendered when absent.
    std::shared_ptr<TavStorage2> previewStorage();
    bool hasPreviewStorage() const { return m_previewStorage != nullptr; }
    void setPreviewStorage(std::shared_ptr<TavStorage2> storage);
    TavBitmapImage previewImage();
    void cleanupPeviewImage();
    void render() { renderWithPreview(false); }
    void renderForPreview() { renderWithPreview(true); }
    // Draws the shape into a new storage at the clamped size (preview NO) or at maxPreviewSize
    // (YES) and hands it to setStorage or setPreviewStorage.
    virtual void renderWithPreview(bool preview) = 0;
    bool isMono();

    // --- Pyramid ------------------------------------------------------------------------------
    bool areMipmapsReady() const { return m_mipmapStorages.has_value(); }
    // Empty until built.
    const std::vector<std::shared_ptr<TavStorage2>>& mipmapStorages() const;
    void addMipmapStorages();
    void addMipmapStoragesIfNecessary();
    // The rendering for a dab drawn at scale (x, y) of the tip's own size. isSmallest, when
    // given, is set YES when the smallest level (or no level) answered, NO when a larger one did;
    // it is left alone when the scale is exactly 1:1 and the tip rendering answers.
    std::shared_ptr<TavStorage2> storageWithScaleIsSmallest(TavPoint scale, bool* isSmallest);
    void cleanupMipmapStorages();
    // The side of the level a source halves into, from the halved side: odd, between 1.5 and 3.5
    // pixels larger, so that the halved tip keeps a transparent margin and its centre stays on a
    // pixel centre.
    static double levelSide(double halvedSide);
    // The GPU's one-pixel softening of a source too small to halve without flicker, into a clear
    // storage of the source's size (TavStampCpuLevels::blurInto is the CPU's).
    static void blurLevelOnGPU(const std::shared_ptr<TavStorage2>& source, const std::shared_ptr<TavStorage2>& blurred);
    // Drops the pyramid and the tip rendering, refreshes the cached diameter, drops thumbnails.
    void invalidate();

    // --- Thumbnail ----------------------------------------------------------------------------
    TavBitmapImage thumbnailWithSize(TavSize size) override;

    void propertyChanged(const QString& key) override;

protected:
    TavStamp() = default;
    void commonInit() override;
    void readDictionary(const QVariantMap& dictionary) override;
    // Kinds without a rotation in their thumbnail (image tips) answer NO.
    virtual bool thumbnailShowsAngle() const { return true; }
    // Round and square tips drop pyramid levels smaller than 3 pixels on both sides.
    virtual bool dropsTinyMipmapLevels() const { return true; }
    // The cached values from the properties.
    void updateCachedValues();
    void updateCachedDiameter();
    // Copies the cached values, magnification and border flag into a copy of this tip.
    void copyStampStateTo(TavStamp& copy) const;
    // Throws when a rendering would be made off the main thread.
    static void requireMainThreadToRender(const char* what);

private:
    void releaseStorage();
    void releasePreviewStorage();
    std::shared_ptr<TavStorage2> borderedStorage();
    // Halves the source into the pyramid (steps 4 and 5 of the build).
    void appendReducedLevels(std::vector<std::shared_ptr<TavStorage2>>& levels, std::shared_ptr<TavStorage2> source,
                             TavSize workingSize, float scale, TavSize tipSize) const;

    std::optional<std::vector<std::shared_ptr<TavStorage2>>> m_mipmapStorages;
    std::shared_ptr<TavStorage2> m_storage;
    std::shared_ptr<TavStorage2> m_previewStorage;
    int m_maxSize = 0;
    float m_magnificationMipmapScale = 1;
    bool m_dontAddBorder = false;
    float m_angle = 0;
    float m_hardness = 0;
    float m_edgeSoftness = 0;
    float m_squeeze = 0;
    float m_diameter = 0;
};
