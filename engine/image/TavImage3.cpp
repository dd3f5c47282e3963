#include "engine/image/TavImage3.h"

#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"

#include <cmath>
#include "platform/TavUndoManager.h"

namespace {
const QString kUndoMultiLayersDetails = QStringLiteral("undoMultiLayersDetails");
const QString kBlending = QStringLiteral("blending");

// The floors below see the active document's image through interfaces of their own; only here is
// the image class known, so the views are installed when this floor is loaded.
const bool viewsInstalled = [] {
    TavProcessingImage::setActiveImageView(
        [] { return std::dynamic_pointer_cast<TavProcessingImage>(TavDocumentControllerInterface::currentActiveImage()); });
    TavPropertiesImage::setActiveImageView(
        [] { return std::shared_ptr<TavPropertiesImage>(TavDocumentControllerInterface::currentActiveImage()); });
    return true;
}();
}  // namespace

std::shared_ptr<TavImage3> TavImage3::createWithSize(const TavSize& size)
{
    std::shared_ptr<TavImage3> image(new TavImage3);
    image->commonInitWithSize(size, false);
    return image;
}

std::shared_ptr<TavImage3> TavImage3::createForBrushPreviewWithSize(const TavSize& size)
{
    std::shared_ptr<TavImage3> image(new TavImage3);
    image->commonInitWithSize(size, true);
    return image;
}

TavImage3::~TavImage3()
{
    if (m_rootLayers) m_rootLayers->cleanup();
    if (m_selectable) m_selectable->cleanup();
}

void TavImage3::commonInitWithSize(const TavSize& size, bool preview)
{
    m_size = size;
    m_preview = preview;
    if (!preview) m_undoManager = TavUndoManager::create();
    m_properties = TavProperties::properties();
    m_properties->setImage(weak_from_this());
    m_rootLayers = TavMerger::createWithImage<TavRootLayers>(shared_from_this());
    m_selectable = TavMerger::createWithImage<TavSelectable>(shared_from_this());
}

QVariantMap TavImage3::undoDetails() const
{
    return {{QStringLiteral("selected"), selectedLayersIdentifiers()}, {QStringLiteral("expanded"), expandedGroupsIdentifiers()}};
}

QStringList TavImage3::selectedLayersIdentifiers() const
{
    QStringList identifiers;
    for (const auto& layer : selectedLayers()) identifiers.append(layer->identifier());
    return identifiers;
}

QStringList TavImage3::expandedGroupsIdentifiers() const
{
    QStringList identifiers;
    if (!m_rootLayers) return identifiers;
    for (const auto& group : m_rootLayers->allGroupDescendants()) {
        if (std::static_pointer_cast<TavLayersGroup>(group)->isExpanded()) identifiers.append(group->identifier());
    }
    return identifiers;
}

QList<std::shared_ptr<TavMerger>> TavImage3::selectedLayers() const
{
    QList<std::shared_ptr<TavMerger>> layers;
    if (!m_rootLayers) return layers;
    for (const auto& layer : m_rootLayers->allDescendants()) {
        if (layer->isSelected()) layers.append(layer);
    }
    return layers;
}

QList<std::shared_ptr<TavMerger>> TavImage3::selectedLayersExcludingLayer(const std::shared_ptr<TavMerger>& layer) const
{
    QList<std::shared_ptr<TavMerger>> layers = selectedLayers();
    layers.removeAll(layer);
    return layers;
}

void TavImage3::prepareToUndo()
{
    details::prepareToUndo(*m_undoManager);
}

void TavImage3::finalizeUndoWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData)
{
    details::finalizeUndoWithTitleImageAuxData(*m_undoManager, title, shared_from_this(), auxData);
}

std::optional<QVariantMap> TavImage3::undoAuxData() const
{
    return details::undoAuxData(*m_undoManager);
}

bool TavImage3::isRemovingUndo() const
{
    return details::isRemovingUndo();
}

void TavImage3::startRemovingUndo()
{
    details::startRemovingUndo(*m_undoManager);
}

void TavImage3::finishRemovingUndo()
{
    details::finishRemovingUndo(*m_undoManager);
}

void TavImage3::multiSetLayerPropertyValueLayers(const QString& key, float value, const QList<std::shared_ptr<TavMerger>>& layers)
{
    QList<MultiLayerChange> entries;
    for (const auto& layer : layers) entries.append({layer->properties(), key, value});
    addMultiLayerUndoWithArray(entries);
}

void TavImage3::multiSetLayerFillEffectPropertyValueLayers(const QString& key, float value, const QList<std::shared_ptr<TavMerger>>& layers)
{
    QList<MultiLayerChange> entries;
    for (const auto& layer : layers) {
        if (!layer->effects()) continue;
        const auto& fill = layer->effects()->fillEffect()->properties();
        float layerValue = value;
        if (key == kBlending) {
            layerValue = std::trunc(value);
            // Pass Through exists only for groups.
            constexpr float passThrough = float(kBlendModePassThrough);
            if (layerValue == passThrough && fill->propertyForKey(kBlending)->maximumValue() < passThrough)
                layerValue = float(kBlendModeNormal);
        }
        entries.append({fill, key, layerValue});
    }
    addMultiLayerUndoWithArray(entries);
}

void TavImage3::addMultiLayerUndoWithArray(const QList<MultiLayerChange>& entries)
{
    if (entries.isEmpty()) return;
    // Taking back the previous step of a run: hand its entries (the values from before the run)
    // over and change nothing.
    if (m_undoManager && isRemovingUndo()) {
        m_undoObject = entries;
        return;
    }
    QList<MultiLayerChange> oldEntries;
    QString identifiers;
    for (const auto& entry : entries) {
        oldEntries.append({entry.properties, entry.key, entry.properties->floatForKey(entry.key)});
        identifiers += entry.properties->identifier();
    }
    m_multiLayerChangeProperty = true;
    for (const auto& entry : entries) entry.properties->setFloatForKey(entry.value, entry.key);
    m_multiLayerChangeProperty = false;
    if (!m_undoManager || !m_undoManager->isUndoRegistrationEnabled()) return;
    TavUndoManager& undoManager = *m_undoManager;
    const MultiLayerChange& last = entries.last();
    const QString signature = QStringLiteral("addMultiLayerUndoWithArray %1 %2").arg(last.key, identifiers);
    const auto aux = undoAuxData();
    if (aux && aux->value(kUndoMultiLayersDetails).toString() == signature && !undoManager.isUndoing() && !undoManager.isRedoing()) {
        // The same change of the same layers again (a slider drag): one step from before the run.
        startRemovingUndo();
        undoManager.undo();
        finishRemovingUndo();
        oldEntries = m_undoObject;
    }
    undoManager.beginUndoGrouping();
    prepareToUndo();
    undoManager.registerUndoWithTargetHandler(shared_from_this(), [oldEntries](const std::shared_ptr<TavImage3>& image) {
        image->addMultiLayerUndoWithArray(oldEntries);
    });
    const auto property = last.properties->propertyForKey(last.key);
    finalizeUndoWithTitleAuxData(TavLocalization::tr("Layers", "Set %1").arg(property ? property->title() : last.key),
                                 QVariantMap{{kUndoMultiLayersDetails, signature}});
    TavBreadcrumbs::leave(QStringLiteral("endUndoGrouping from: %1").arg(QStringLiteral("-[TavImage3 addMultiLayerUndoWithArray:]")));
    undoManager.endUndoGrouping();
}

void TavImage3::resetAllAnimationThumbnails()
{
    if (!m_rootLayers) return;
    for (const auto& layer : m_rootLayers->allDescendants()) layer->setAnimationThumbnailIsInvalid(true);
}

bool TavImage3::claimLayerIdentifier(const QString& identifier)
{
    if (m_layerIdentifiers.contains(identifier)) return false;
    m_layerIdentifiers.insert(identifier);
    return true;
}

std::shared_ptr<TavNode3> TavImage3::displayNode() const
{
    const auto display = m_rootLayers ? m_rootLayers->display() : nullptr;
    return display ? display->mergeNode() : nullptr;
}
