#pragma once
// Describes one exported layer, folder or folder end of a Photoshop export, and turns itself
// (and for a folder everything inside it) into write-ready records, topmost first. The blend-mode
// map gives each engine blend number its four-character key.

#include "engine/storage/QVMaskBuilder.h"
#include "engine/storage/QVPhotoshopDocument.h"

#include <QVariantMap>

#include <memory>

class QVLayerBuilder {
public:
    using Ptr = std::shared_ptr<QVLayerBuilder>;
    using List = QList<Ptr>;

    static Ptr createWithBlendingModeMap(const QVariantMap& blendingModeMap);

    uint32_t colorMode = 3;
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    int64_t blendingMode = 0;
    uint8_t opacity = 0;
    uint8_t clipping = 0;
    QString name;
    uint32_t identifier = 0;
    bool selected = false;
    bool isVisible = false;
    bool isTransparencyLocked = false;
    bool isPixelDataLocked = false;
    bool isPositionLocked = false;
    bool isNestingLocked = false;
    bool areAllSettingsLocked = false;
    bool containsAlpha = false;
    uint64_t numberOfColorChannels = 0;
    QVLayerGeneratorPtr layerGenerator;
    std::shared_ptr<QVMaskBuilder> maskBuilder;

    // A folder's children, topmost first and its end last, and whether it shows collapsed.
    void setLayerBuildersClosedFolder(const List& builders, bool closedFolder);
    const List& layerBuilders() const { return m_layerBuilders; }
    bool isClosedFolder() const { return m_closedFolder; }
    const QVariantMap& blendingModeMap() const { return m_blendingModeMap; }

    // The records of this builder and of everything inside it, topmost first; a folder's end
    // (its last record) gets type 3.
    QList<QVRLEOptimizedLayer> createLayers() const;
    // The key the map gives the number; "norm" without one.
    static QString blendModeKeyForNumber(const QVariantMap& blendingModeMap, int64_t number);

private:
    explicit QVLayerBuilder(QVariantMap blendingModeMap) : m_blendingModeMap(std::move(blendingModeMap)) {}
    QVRLEOptimizedLayer createRecord() const;

    QVariantMap m_blendingModeMap;
    List m_layerBuilders;
    bool m_closedFolder = false;
};
