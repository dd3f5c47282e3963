/*
 * Builds an image document, tears it down, and passes much of its work on to parts for sessions,
 * renders, layers, helpers and geometry, which refer back to the image. What stays here is shared
 * state: selection, active layer, undo steps and the validity of the graph. Creation runs in two
 * stages, because the root layers need a shared pointer to the image. Before an evaluation the
 * graph is reconnected if it is invalid, and then the parameters of the layers and the selection
 * are refreshed. Preview images go without undo and change observers.
 */
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/properties/TavUndoStepGuard.h"

#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/image/TavDocumentProperties.h"
#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavGroupNesting.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavErrorAdditions.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include "platform/TavUndoManager.h"

namespace {

using namespace TavImage3Internals;

// The floors below see the active document's image through interfaces of their own; only here is
// the image class known, so the views are installed when this floor is loaded.
const bool viewsInstalled = [] {
    // The lambdas ask for the active image on each call instead of capturing one, so they follow a
    // change of document and don't keep an image alive.
    TavProcessingImage::setActiveImageView(
        [] { return std::dynamic_pointer_cast<TavProcessingImage>(TavDocumentControllerInterface::currentActiveImage()); });
    TavPropertiesImage::setActiveImageView(
        [] { return std::shared_ptr<TavPropertiesImage>(TavDocumentControllerInterface::currentActiveImage()); });
    return true;
}();
}  // namespace

// Construction and initialisation are separate steps because shared_from_this works only once a
// shared pointer owns the image.
std::shared_ptr<TavImage3> TavImage3::createWithSize(const TavSize& size)
{
    std::shared_ptr<TavImage3> image(new TavImage3);
    image->commonInitWithSize(size, false);
    return image;
}

// The layers are added after the common initialisation, which creates the root layers they attach
// to.
std::shared_ptr<TavImage3> TavImage3::createForBrushPreviewWithSize(const TavSize& size)
{
    std::shared_ptr<TavImage3> image(new TavImage3);
    image->commonInitWithSize(size, true);
    image->addBrushPreviewLayers();
    return image;
}

void TavImage3::addBrushPreviewLayers()
{
    // The preview paints on an empty layer over the previews' dark background.
    static constexpr TavColor kBrushPreviewBackground = TavColor::grey(0.1, 1);
    const auto self = shared_from_this();
    const TavRect canvas(0, 0, m_size.width, m_size.height);
    // The background goes to index 0 and the paint layer to index 1, above it. Format 5 is the
    // 8-bit RGBA storage format.
    const auto background = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(self, canvas, kBrushPreviewBackground, 5);
    m_rootLayers->attachMergerAtIndex(background, 0);
    const auto paintLayer = TavMerger::createWithImage<TavLayer3>(self);
    m_rootLayers->attachMergerAtIndex(paintLayer, 1);
    // The drawable is added once its layer is attached, and its class is found by name, so its
    // type isn't needed here.
    paintLayer->addDrawableWithModeAndClass(5, TavDrawable3::classNamed(QStringLiteral("TavPaintDrawable")));
}

// Limits the level to 1 through 4: 0 and negative levels become 1, 3 stays 3, and 7 becomes 4.
void TavImage3::setMipmapLevel(int level)
{
    constexpr int kMinMipmapLevel = 1;
    constexpr int kMaxMipmapLevel = 4;
    // Compared in single precision, as the canvas computes its levels.
    if (level <= 0) m_mipmapLevel = kMinMipmapLevel;
    else m_mipmapLevel = float(level) > float(kMaxMipmapLevel) ? kMaxMipmapLevel : level;
}

// The parts get a reference to an image that is still being constructed. Their constructors can't
// use shared_from_this, and the root layers, properties and undo manager don't exist yet.
TavImage3::TavImage3()
    : m_storedForm(std::make_unique<TavImageStoredForm>(*this)),
      m_clipboard(std::make_unique<TavImageClipboard>(*this)),
      m_helpers(std::make_unique<TavImageHelpers>(*this)),
      m_layers(std::make_unique<TavImageLayers>(*this)),
      m_geometry(std::make_unique<TavImageGeometry>(*this)),
      m_sessions(std::make_unique<TavImageSessions>(*this)),
      m_renders(std::make_unique<TavImageRenders>(*this))
{
}

// These flags live in the sessions part, so the image keeps no second copy that could get out of
// step.
bool TavImage3::isLayerAdjusting() const { return m_sessions->flags().layerAdjusting; }
bool TavImage3::isQuickAdjusting() const { return m_sessions->flags().quickAdjusting; }
bool TavImage3::isTransforming() const { return m_sessions->flags().transforming; }
bool TavImage3::isFiltering() const { return m_sessions->flags().filtering; }
bool TavImage3::isElastifying() const { return m_sessions->flags().elastifying; }
bool TavImage3::isFeaturing() const { return m_sessions->flags().featuring; }
void TavImage3::prepareToProcess() { m_sessions->prepareToProcess(); }
void TavImage3::deleteDrawableIfExists() { m_sessions->deleteDrawableIfExists(); }
void TavImage3::addDrawableIfActiveToolNeedsIt() { m_sessions->addDrawableIfActiveToolNeedsIt(); }

std::shared_ptr<TavTiledBuffer> TavImage3::mergedTileBuffer() { return m_renders->mergedTileBuffer(); }
std::shared_ptr<TavTiledBuffer> TavImage3::currentAndBelowTileBufferStart(bool belowOnly)
{
    return m_renders->currentAndBelowTileBufferStart(belowOnly);
}
void TavImage3::currentAndBelowTileBufferFinalize() { m_renders->currentAndBelowTileBufferFinalize(); }
TavImage3::MergerList TavImage3::referencedLayers() const { return m_renders->referencedLayers(); }
std::shared_ptr<TavTiledBuffer> TavImage3::referenceTileBufferStartWithMergersDisableMasking(const MergerList& mergers, bool& disableMasking)
{
    return m_renders->referenceTileBufferStartWithMergersDisableMasking(mergers, disableMasking);
}
void TavImage3::referenceTileBufferFinalizeWithMergersRestoreMasking(const MergerList& mergers, bool restoreMasking)
{
    m_renders->referenceTileBufferFinalizeWithMergersRestoreMasking(mergers, restoreMasking);
}
std::shared_ptr<TavStorage2> TavImage3::storageForRootMerger(const MergerPtr& merger) { return m_renders->storageForRootMerger(merger); }

// The body runs while the parts still exist, so they can be used here, but shared_from_this no
// longer works for code called from it. The null checks cover an image that is dropped before its
// initialisation is complete.
TavImage3::~TavImage3()
{
    // A flash left running would keep the application's animation flag set.
    m_layers->cancelFadeAnimationMerger();
    m_sessions->cleanupDetachedDrawable();
    if (m_rootLayers) m_rootLayers->cleanup();
    if (m_selectable) m_selectable->cleanup();
    if (m_select) m_select->cleanup();
}

// The order matters: size, profile and properties are set before the root layers are created with
// this image, and the selection and undo manager come last. The guides start without a stored
// dictionary.
void TavImage3::commonInitWithSize(const TavSize& size, bool preview)
{
    commonInitBeforeRootLayers(size, preview);
    m_rootLayers = TavMerger::createWithImage<TavRootLayers>(shared_from_this());
    m_helpers->setGuides(TavImageGuides::createWithDictionaryImage(std::nullopt, shared_from_this()));
    commonInitAfterRootLayers();
}

void TavImage3::commonInitBeforeRootLayers(const TavSize& size, bool preview)
{
    m_size = size;
    m_preview = preview;
    m_colorProfile = ColorProfileUtils::srgbProfileName();
    m_mipmapLevel = 1;
    m_properties = TavProperties::properties();
    // The image holds the property set, so the link back is weak; a strong one would keep both
    // alive forever.
    m_properties->setImage(weak_from_this());
    TavDocumentProperties::buildPropertiesForSize(*m_properties, size);
    m_helpers->addHelperActions();
}

void TavImage3::commonInitAfterRootLayers()
{
    // A selection that was set earlier is kept.
    if (!m_select) m_select = TavImageSelect::createWithImage(shared_from_this());
    // In a preview the undo manager stays null, so code that can run there has to test it or avoid
    // undo.
    if (!m_preview) m_undoManager = TavUndoManager::create();
    // Makes the first updateGraphIfNecessary connect the graph.
    m_graphIsInvalid = true;
    if (!m_preview) installChangeObservers();
}

// Both kinds of thumbnail are marked stale first, so that whoever reacts to the tree notification
// already sees the flags.
void TavImage3::resetLayersThumbnails()
{
    for (const auto& layer : m_layers->allLayers()) {
        layer->setThumbnailIsInvalid(true);
        layer->setAnimationThumbnailIsInvalid(true);
    }
    updateLayersTreeView();
}

// The colour profile follows the metadata: without metadata, or when the profile entry is not a
// string, an empty name is passed on, so the profile of the previous metadata is not simply left
// in place.
void TavImage3::setExifData(const std::optional<QVariantMap>& exif)
{
    m_exifData = exif;
    const QVariant name = exif ? exif->value(kExifProfileName) : QVariant();
    m_geometry->setColorProfile(name.typeId() == QMetaType::QString ? name.toString() : QString());
}

void TavImage3::autosetGridAndGuidesForMerger(const std::shared_ptr<TavMerger>& merger) { m_helpers->autosetGridAndGuidesForMerger(merger); }

void TavImage3::attachGuidesForMerger(const std::shared_ptr<TavMerger>& merger)
{
    m_helpers->attachHelperForMerger(TavImageHelpers::Helper::Guides, merger);
}

void TavImage3::attachGridForMerger(const std::shared_ptr<TavMerger>& merger)
{
    m_helpers->attachHelperForMerger(TavImageHelpers::Helper::Grid, merger);
}

void TavImage3::attachPerspectiveGridForMerger(const std::shared_ptr<TavMerger>& merger)
{
    m_helpers->attachHelperForMerger(TavImageHelpers::Helper::PerspectiveGrid, merger);
}

// Records layers by identifier instead of pointer, so the details can be kept as plain data and
// hold no layer alive.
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
        // The unchecked cast relies on allGroupDescendants returning nothing but groups.
        if (std::static_pointer_cast<TavLayersGroup>(group)->isExpanded()) identifiers.append(group->identifier());
    }
    return identifiers;
}

// Gathers the selection anew from the layers' own flags on each call, so there is no separate list
// to keep in step. Before the root layers exist the result is empty.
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
    // This works on a copy, so the layer stays selected; one that is not in the list changes
    // nothing.
    layers.removeAll(layer);
    return layers;
}

// Needs the undo manager, as do the other undo methods here that dereference it, so they must not
// be called on a preview image.
void TavImage3::prepareToUndo()
{
    details::prepareToUndo(*m_undoManager, shared_from_this());
}

void TavImage3::finalizeUndoWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData)
{
    details::finalizeUndoWithTitleImageAuxData(*m_undoManager, title, shared_from_this(), auxData);
}

std::optional<QVariantMap> TavImage3::undoAuxData() const
{
    return details::undoAuxData(*m_undoManager);
}

// Unlike its neighbours this doesn't use the manager, so it can be asked on a preview too.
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

// Lets a run of similar edits take back its last step before registering a new one. The step
// qualifies when its auxiliary data holds the given signature under the key; otherwise an invalid
// variant is returned and the undo stack stays untouched.
QVariant TavImage3::takeBackPreviousStepOfRun(const QString& key, const QString& signature)
{
    const auto aux = undoAuxData();
    if (!aux || aux->value(key).toString() != signature) return {};
    // Cleared first, so that an object left by an earlier undo can't be taken for this one's. The
    // undo below may fill it, and the exchange at the end hands it over and empties it again.
    m_undoObject.clear();
    startRemovingUndo();
    m_undoManager->undo();
    finishRemovingUndo();
    return std::exchange(m_undoObject, QVariant());
}

// Collects one entry per layer and hands them over in a single call, so the change is treated as
// one multi-layer edit.
void TavImage3::multiSetLayerPropertyValueLayers(const QString& key, float value, const QList<std::shared_ptr<TavMerger>>& layers)
{
    QList<TavImageLayers::MultiLayerChange> entries;
    for (const auto& layer : layers) entries.append({layer->properties(), key, value});
    m_layers->addMultiLayerUndoWithArray(entries);
}

void TavImage3::multiSetLayerFillEffectPropertyValueLayers(const QString& key, float value, const QList<std::shared_ptr<TavMerger>>& layers)
{
    QList<TavImageLayers::MultiLayerChange> entries;
    for (const auto& layer : layers) {
        // Layers without effects have no fill to change and get no entry.
        if (!layer->effects()) continue;
        const auto& fill = layer->effects()->fillEffect()->properties();
        // A copy for this layer, so that a replacement made for one layer doesn't carry over to
        // the next.
        float layerValue = value;
        if (key == kBlending) {
            // Blend modes are whole numbers held as floats; 3.7 becomes 3 before the comparison.
            layerValue = std::trunc(value);
            // Pass Through exists only for groups.
            constexpr float passThrough = float(kBlendModePassThrough);
            // The property's own maximum tells whether Pass Through is allowed. In a mixed
            // selection a group can therefore get Pass Through while a plain layer gets Normal.
            if (layerValue == passThrough && fill->propertyForKey(kBlending)->maximumValue() < passThrough)
                layerValue = float(kBlendModeNormal);
        }
        entries.append({fill, key, layerValue});
    }
    m_layers->addMultiLayerUndoWithArray(entries);
}

void TavImage3::resetAllAnimationThumbnails()
{
    if (!m_rootLayers) return;
    for (const auto& layer : m_rootLayers->allDescendants()) layer->setAnimationThumbnailIsInvalid(true);
}

// Tests and reserves in one step: the first claim of an identifier returns true, a second claim of
// the same one returns false, and the caller then needs another identifier.
bool TavImage3::claimLayerIdentifier(const QString& identifier)
{
    if (m_layerIdentifiers.contains(identifier)) return false;
    m_layerIdentifiers.insert(identifier);
    return true;
}

// Reconnecting comes before the parameters, so that these reach the operations of the new graph.
// The parameters are refreshed even when the graph was still valid.
void TavImage3::updateGraphIfNecessary()
{
    if (!m_rootLayers) return;
    if (m_graphIsInvalid) m_renders->reconnectGraph();
    updateGraphParameters();
}

void TavImage3::updateGraphParameters()
{
    // Every evaluation needs the parameters of edits begun since the last one: a preview
    // processed with a fresh operation's empty parameters shows nothing until it is dirtied again.
    if (m_rootLayers) m_rootLayers->updateParametersIfNecessary();
    if (m_selectable) m_selectable->updateParametersIfNecessary();
}

// Null until there are root layers with a display, so callers have to test the result.
std::shared_ptr<TavNode3> TavImage3::displayNode() const
{
    const auto display = m_rootLayers ? m_rootLayers->display() : nullptr;
    return display ? display->mergeNode() : nullptr;
}

void TavImage3::dirtyDisplayAll()
{
    if (const auto node = displayNode()) node->dirtyAll();
}

// Swaps a layer's effects and makes the swap undoable. The undo action calls this method with the
// old effects and the same title, so running it registers the opposite swap, which serves as redo.
// A null title, or an image without an undo manager, makes the change without a step.
void TavImage3::setLayerEffectsEffectsUndoTitle(const std::shared_ptr<TavMerger>& layer, const std::shared_ptr<TavEffects>& effects,
                                                const QString& undoTitle)
{
    const auto old = layer->effects();
    // The old effects leave the layer before the new ones come in; the undo action's captured
    // pointer then keeps them alive.
    if (old) old->detachFromMerger();
    if (!undoTitle.isNull() && m_undoManager) {
        TavUndoStepGuard step(shared_from_this());
        registerUndo([layer, old, undoTitle](TavImage3& image) { image.setLayerEffectsEffectsUndoTitle(layer, old, undoTitle); });
        step.finalizeWithTitleAuxData(undoTitle);
    }
    layer->setEffects(effects);
    updateLayersTreeView();
    // Rebuilt after setEffects, so that the graph is made from the new effects; the layer's node
    // is marked dirty after that, when the rebuilt connections are in place.
    m_renders->rebuildGraph();
    if (const auto node = layer->hasMergeNode() ? layer->mergeNode() : nullptr) node->dirtyAll();
    refreshCanvasUnlessPreview();
}

// Derives the active layer from the selection: exactly one selected layer becomes active, while
// none, or two and more, leave the image without an active layer.
void TavImage3::updateActiveLayer()
{
    // While updates are deferred the old active layer stays, even if the selection has changed; a
    // later call has to catch up.
    if (m_activeLayerUpdateDeferred) return;
    int count = 0;
    MergerPtr last;
    for (const auto& merger : m_layers->allMergers()) {
        if (!merger->isSelected()) continue;
        ++count;
        last = merger;
    }
    MergerPtr candidate = count == 1 ? last : nullptr;
    // Without a change the pending stroke and the drawable are left alone, so repeated calls don't
    // interrupt painting.
    if (candidate == m_activeLayer) return;
    // The stroke belongs to the layer that is still active.
    commitPendingStroke();
    // The old drawable goes while its layer is still the active one, and the new one is added
    // after the switch, so that both calls act on the right layer.
    if (!m_dontChangeDrawable) deleteDrawableIfExists();
    m_activeLayer = std::move(candidate);
    if (!m_dontChangeDrawable) addDrawableIfActiveToolNeedsIt();
}

void TavImage3::updateLayersTreeView()
{
    // Previews stay silent, and the second flag lets a longer operation hold back the
    // notifications of its single steps.
    if (m_preview || m_disableLayerTreeDidChangeNotification) return;
    TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
}

void TavImage3::commitPendingStroke()
{
    // The delegate is held weakly; once it is gone there is no stroke to commit and the call does
    // nothing.
    if (const auto delegate = m_pendingStrokeDelegate.lock()) delegate->commitPendingStroke();
}
