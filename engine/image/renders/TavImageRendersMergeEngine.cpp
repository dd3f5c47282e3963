// The merge engine: a few entries of the layer tree rendered alone through the document's own
// display graph, and merged into one new raster layer. Nothing is composited here: the layers
// are switched on and off quietly, the display renders level 1, and everything is put back.

#include "engine/image/renders/TavImageRenders.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavRenderIsolation.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QSet>

using namespace render_isolation;

namespace {

using namespace TavImage3Internals;

// Removed from the target's settings before they are copied to the merged layer, so the copy does
// not carry this key over.
const QString kSelected = QStringLiteral("selected");

// The fill's blend mode, or 1 when the entry has no effects or its fill has no such key. 1 is also
// the value given to enclosing groups that must not blend on their own.
int64_t fillBlending(const TavMerger& merger)
{
    if (!merger.hasEffects() || !merger.effects()) return 1;
    const auto& fill = *merger.effects()->fillEffect()->properties();
    return fill.hasPropertyForKey(kBlending) ? fill.integerForKey(kBlending) : 1;
}

// A missing key reads as 1.0. That default is only a filler for the backup: the restore tests the
// key again and writes nothing to an entry that lacks it.
float floatSetting(const TavMerger& merger, const QString& key)
{
    const auto& properties = *merger.properties();
    return properties.hasPropertyForKey(key) ? properties.floatForKey(key) : 1.0f;
}

// A drawn entry: shown (forced, or as it was before the render), at full animation opacity,
// without effects when asked; a content layer widens the render to its rectangle.
void showForMerge(TavMerger& merger, bool forceEnable, bool forceDisablingEffects, TavRect& area)
{
    // The backup is read rather than the live flag, because the caller has already switched every
    // entry off by now. storeAllMergersEnabledProperty must therefore have run before.
    setEnabledQuiet(merger, forceEnable || merger.enabledBak());
    if (merger.properties()->hasPropertyForKey(kAnimationOpacity)) merger.setAnimationOpacityQuiet(1.0f);
    merger.invalidateParameters();
    merger.dirtyNodes();
    if (forceDisablingEffects) merger.disableEffectsQuiet();
    // A group does not widen the area by itself; its content descendants do when the caller passes
    // them here in turn.
    if (const auto content = dynamic_cast<const TavContentMerger*>(&merger)) area = area.unionWith(content->rectInDocumentSpace());
}
}  // namespace

// ---- Storing and restoring the settings -----------------------------------------------------

void TavImageRenders::storeAllMergersEnabledProperty()
{
    // The backups live on the entries themselves, one value per setting. Storing again before the
    // restore would replace the user's state with the temporary state of the render.
    for (const auto& merger : m_image.layers().allMergers()) {
        merger->setIgnoreFadeAnimation(true);
        merger->setEnabledBak(isEntryEnabled(*merger));
        merger->setEffectsEnabledBak(merger->areEffectsEnabled());
        merger->setBlendingBak(fillBlending(*merger));
        merger->setPigmentModeBak(merger->isPigmentMode());
        merger->setOpacityBak(floatSetting(*merger, kOpacity));
        merger->setAnimationOpacityBak(merger->animationOpacity());
    }
}

// Puts back what storeAllMergersEnabledProperty saved, so it must follow that call. Masking is not
// included: it has its own store and restore, since only chosen entries have it changed.
void TavImageRenders::restoreAllMergersEnabledProperty()
{
    const UndoRegistrationOff noUndo(m_image.undoManager());
    for (const auto& merger : m_image.layers().allMergers()) {
        // Has to be read before the enabled flag is put back, as it decides below whether the
        // nodes are dirtied.
        const bool shownInRender = isEntryEnabled(*merger);
        merger->setIgnoreFadeAnimation(false);
        setEnabledQuiet(*merger, merger->enabledBak());
        if (merger->properties()->hasPropertyForKey(kOpacity)) merger->setOpacityQuiet(merger->opacityBak());
        if (merger->properties()->hasPropertyForKey(kAnimationOpacity)) merger->setAnimationOpacityQuiet(merger->animationOpacityBak());
        if (merger->hasEffects()) {
            if (merger->effectsEnabledBak()) {
                merger->enableEffectsQuiet();
            } else {
                merger->disableEffectsQuiet();
            }
            merger->setBlendingQuiet(int(merger->blendingBak()));
            merger->setPigmentModeQuiet(merger->pigmentModeBak());
        }
        merger->invalidateParameters();
        // What a drawn entry's nodes hold was composited for the render alone; an entry hidden
        // for it was dirtied then and is drawn again anyway.
        if (shownInRender) merger->dirtyNodes();
    }
}

// Must come before resetMaskingForMergers, which overwrites the live value with 1.
void TavImageRenders::storeMaskingForMergers(const MergerList& mergers)
{
    for (const auto& merger : mergers) merger->setMaskingBak(maskingOf(*merger));
}

// Gives the entries masking 1, so that they are drawn as ordinary entries instead of masking
// others. The merge below uses 2 for a result made of masks and 3 for one made of clipping masks.
void TavImageRenders::resetMaskingForMergers(const MergerList& mergers)
{
    const UndoRegistrationOff noUndo(m_image.undoManager());
    for (const auto& merger : mergers) setMaskingQuiet(*merger, 1);
}

// Needs the same list that was stored: an entry not in it would be given whatever its backup
// happened to hold.
void TavImageRenders::restoreMaskingForMergers(const MergerList& mergers)
{
    const UndoRegistrationOff noUndo(m_image.undoManager());
    for (const auto& merger : mergers) setMaskingQuiet(*merger, merger->maskingBak());
}

// ---- Isolating entries for a render ---------------------------------------------------------

TavRect TavImageRenders::enableForMergeWithMergersForceEnableForceDisablingEffects(const MergerList& mergers, bool forceEnable,
                                                                              bool forceDisablingEffects)
{
    const UndoRegistrationOff noUndo(m_image.undoManager());
    // Starting from the document's rectangle means the result is never smaller than the document.
    // With a 1000 x 800 document and a 300 x 200 layer at (-50, 100), the area becomes 1050 x 800
    // starting at (-50, 0).
    TavRect area(0, 0, m_image.size().width, m_image.size().height);
    for (const auto& merger : m_image.layers().allMergers()) {
        if (!isEntryEnabled(*merger)) continue;
        setEnabledQuiet(*merger, false);
        merger->dirtyNodes();
    }
    // Groups that are part of the drawing, either chosen or nested in a chosen group. They keep
    // their own opacity, blending and effects settings in the last loop, while groups that merely
    // enclose a chosen entry are neutralised.
    QSet<const TavMerger*> drawnGroups;
    for (const auto& merger : mergers) {
        showForMerge(*merger, forceEnable, forceDisablingEffects, area);
        if (!merger->isGroupMergerType()) continue;
        drawnGroups.insert(merger.get());
        for (const auto& descendant : std::static_pointer_cast<TavGroupMerger>(merger)->allDescendants()) {
            showForMerge(*descendant, forceEnable, forceDisablingEffects, area);
            if (descendant->isGroupMergerType()) drawnGroups.insert(descendant.get());
        }
    }
    // Enclosing groups let the entries through without opacity, blend mode or effects of their own.
    for (const auto& merger : mergers) {
        // Runs after the entries are shown, so an enclosing group ends up enabled even if it was
        // hidden before; otherwise the entry inside it would not be drawn. If a group and its
        // child are both chosen, the group is switched on here but keeps its opacity.
        for (const auto& group : merger->allAscendants()) {
            setEnabledQuiet(*group, true);
            group->dirtyNodes();
            if (drawnGroups.contains(group.get())) continue;
            group->setOpacityQuiet(1.0f);
            group->setAnimationOpacityQuiet(1.0f);
            group->disableEffectsQuiet();
            group->setBlendingQuiet(1);
            group->invalidateParameters();
        }
    }
    return area;
}

// ---- The merge ------------------------------------------------------------------------------

std::shared_ptr<TavLoadContentMerger> TavImageRenders::rasterLayerFromDisplayRenderOfAreaNameOpaqueColor(const TavRect& area, const QString& name,
                                                                                                  const std::optional<TavColor>& opaqueColor)
{
    // Neither the root layers nor the display is tested here, so the caller must have made sure
    // that both exist.
    const auto display = m_image.rootLayers()->display();
    // Widened before the render so that pixels outside the document are drawn too. The new buffer
    // is made from the result while this rectangle still holds, and only then does the display
    // return to the document's size.
    display->setRectInDocumentSpace(area);
    const auto rendered = mergedTileBuffer();
    const auto pixels = TavTiledBuffer::createWithTiledBuffer(*rendered);
    display->setRectInDocumentSpace(TavRect(0, 0, m_image.size().width, m_image.size().height));
    const auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setRectInDocumentSpace(area);
    // The same offset as the display's, so that the rendered tiles keep their place in the
    // document.
    pyramid->setOffsetToDocumentTopLeftCornerInDocumentSpace(display->mipmapBuffer()->offsetToDocumentTopLeftCornerInDocumentSpace());
    pyramid->setFormat(5);
    pyramid->setColorForCreatedStorages(TavColor::clear());
    pyramid->attachBufferToLevel(pixels, 1);
    if (opaqueColor) pixels->makeOpaqueWithColor(*opaqueColor);
    const auto layer = TavLoadContentMerger::createWithImageContentMipmapBuffer<TavLayer3>(m_image.shared_from_this(), pyramid);
    layer->setNameQuiet(name);
    return layer;
}

namespace {
struct MaskingClass {
    bool allMask = true;
    bool allClipping = true;
    bool allMaskOrClipping = true;
    bool allPigment = true;
    int64_t firstMasking = 1;
};

// Each flag starts true and is cleared by the first entry that does not fit. An empty list would
// therefore leave all of them true with masking 1; the merge returns before this when it has no
// target.
MaskingClass classify(const TavImage3::MergerList& mergers)
{
    MaskingClass result;
    for (const auto& merger : mergers) {
        result.allMask = result.allMask && merger->isMask();
        result.allClipping = result.allClipping && merger->isClippingMask();
        result.allMaskOrClipping = result.allMaskOrClipping && merger->isMaskOrClippingMask();
        result.allPigment = result.allPigment && merger->isPigmentMode();
    }
    if (!mergers.isEmpty()) result.firstMasking = maskingOf(*mergers.first());
    return result;
}

// Registers no undo, hence the empty title.
void applySettingsQuietly(TavMerger& merger, const QVariantMap& settings)
{
    merger.properties()->updateValuesFromDictionaryAddUndoUndoTitleQuiet(settings, false, QString(), true);
}
}  // namespace

// The last entry of the list is the target: the result takes its place in its group. The new layer
// is rendered first, with the tree's settings changed only for the time of the render; the tree
// itself changes afterwards, in a single undo step. What is removed is given by mergersToDelete,
// not by the list that was drawn.
void TavImageRenders::mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
    const MergerList& mergers, const MergerList& mergersToDelete, const QString& undoTitle, const QString& newLayerName,
    bool keepBottomSettings, bool keepBottomEffects, const std::optional<TavColor>& opaqueColor)
{
    // Without a target in a group there is no place for the result: nothing happens.
    const MergerPtr target = mergers.isEmpty() ? nullptr : mergers.last();
    const auto targetGroup = target ? target->groupMergerPtr() : nullptr;
    const auto display = m_image.rootLayers() ? m_image.rootLayers()->display() : nullptr;
    if (!targetGroup || !display) return;

    const MaskingClass masking = classify(mergers);
    // True only when every chosen entry is a mask or a clipping mask, so that none of them is an
    // ordinary entry the others could act on. One ordinary entry in the list makes it false.
    const bool masksAsPixels = masking.allMask || masking.allClipping || masking.allMaskOrClipping;
    std::shared_ptr<TavLoadContentMerger> merged;
    {
        // The target drawn with default settings; they go onto the result instead.
        std::optional<NeutralSettings> targetSettings;
        // Declared outside the inner block so that it is set up before the isolated render and
        // outlives it. The settings reach the result only after the isolation has ended.
        if (keepBottomSettings) targetSettings.emplace(target, false);
        {
            // Lives until the end of this block. The render and the reads of the target's state
            // below depend on it, while the merged layer is declared further out and survives it.
            const IsolatedRender isolated(m_image, mergers, masksAsPixels);
            QVariantMap targetLiveSettings;
            std::shared_ptr<TavEffects> targetEffects;
            if (keepBottomEffects) {
                targetLiveSettings = target->properties()->dictionaryValue();
                // The render draws the target at whatever opacity it has, so handing that on to
                // the result as well would apply it twice: 0.5 would end up looking like 0.25.
                targetLiveSettings.remove(kOpacity);
                targetLiveSettings.remove(kSelected);
                if (target->effects()) targetEffects = target->effects()->copy();
                // Off for the render only, after the copies above were taken. The result gets the
                // effects as live settings, and they must not be in its pixels as well.
                target->disableEffectsQuiet();
            }

            merged = rasterLayerFromDisplayRenderOfAreaNameOpaqueColor(isolated.area(), newLayerName.isNull() ? QStringLiteral("Layer") : newLayerName,
                                                                       opaqueColor);

            if (keepBottomEffects) {
                target->enableEffectsQuiet();
                if (targetEffects) {
                    const QuietProperties quiet(*merged->properties());
                    targetEffects->setMerger(merged);
                    merged->setEffects(targetEffects);
                }
                applySettingsQuietly(*merged, targetLiveSettings);
            }
            // The narrow cases come first, since a list of masks alone also passes the mixed test.
            // For a mask followed by a clipping mask both narrow flags are false, the mixed one is
            // true, and the result takes the masking of the first entry. This follows the copied
            // settings, so the masking chosen here replaces the one they brought.
            if (masking.allMask) {
                setMaskingQuiet(*merged, 2);
            } else if (masking.allClipping) {
                setMaskingQuiet(*merged, 3);
            } else if (masking.allMaskOrClipping) {
                setMaskingQuiet(*merged, masking.firstMasking);
            } else if (masking.allPigment) {
                merged->setPigmentModeQuiet(true);
            }
        }
        if (targetSettings) targetSettings->applyTo(*merged);
    }

    m_image.runUndoStep(undoTitle, true, "TavImage3::mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor",
                [&] {
                    // The index is read and used before anything is deleted. In a group of four
                    // where entries 1 to 3 are merged, the target is at 3; after the deletion only
                    // one entry would be left and 3 would lie outside the group.
                    const int index = target->indexInGroup();
                    m_image.layers().addMergerInGroupAtIndex(merged, targetGroup, index);
                    m_image.layers().deleteMergersUndoGrouping(mergersToDelete, false);
                    m_image.layers().activateMerger(merged);
                    disableClippingMaskWhenNecessary();
                });
    m_image.updateLayersTreeView();
    rebuildGraph();
    updateTilesVisibility();
    m_image.refreshCanvasUnlessPreview();
}

// ---- The masks of an entry, for the layered-file export --------------------------------------

namespace {
// An entry without a group gives an empty list, and for an empty list allDisabled is true.
TavImage3::MergerList masksOverMerger(const TavImage3::MergerPtr& merger, bool& allDisabled)
{
    const auto group = merger->groupMergerPtr();
    const TavImage3::MergerList masks = group ? group->maskMergersOverMerger(merger) : TavImage3::MergerList();
    allDisabled = std::none_of(masks.begin(), masks.end(), [](const auto& mask) { return isEntryEnabled(*mask); });
    return masks;
}
}  // namespace

// Draws the masks over an entry as pixels of their own and returns them together with the
// rectangle they were read from. That rectangle covers at least the whole document. Without a
// display the result is null and bounds is left untouched, though allDisabled has been set.
std::shared_ptr<TavStorage2> TavImageRenders::mergedRamStorageForMasksForMergerAllDisabledBounds(const MergerPtr& merger, bool& allDisabled,
                                                                                           TavRect& bounds)
{
    const MergerList masks = masksOverMerger(merger, allDisabled);
    const auto display = m_image.rootLayers() ? m_image.rootLayers()->display() : nullptr;
    if (!display) return nullptr;
    // Both stores come before the first change, and both restores after the pixels are read.
    storeMaskingForMergers(masks);
    storeAllMergersEnabledProperty();
    resetMaskingForMergers(masks);
    // When all masks are disabled they are forced on, since the render would otherwise be empty.
    // If at least one is enabled, only the enabled ones are drawn.
    bounds = enableForMergeWithMergersForceEnableForceDisablingEffects(masks, allDisabled, false);
    display->setRectInDocumentSpace(bounds);
    // Read while the display still has the wide rectangle; the next line takes it back to the
    // document's size.
    auto storage = mergedTileBuffer()->getRAMStorageWithRect(bounds);
    display->setRectInDocumentSpace(TavRect(0, 0, m_image.size().width, m_image.size().height));
    restoreAllMergersEnabledProperty();
    restoreMaskingForMergers(masks);
    rebuildGraph();
    updateTilesVisibility();
    return storage;
}

// Works from the entries' geometry without rendering. Unlike the bounds of the render above, the
// document's rectangle is not included, and the result stays the null rectangle when no mask
// contributes.
TavRect TavImageRenders::mergedBoundsForMasksForMergerAllDisabled(const MergerPtr& merger, bool& allDisabled) const
{
    TavRect bounds = TavRect::null();
    for (const auto& mask : masksOverMerger(merger, allDisabled)) {
        // Follows the same choice as the render: disabled masks count only when all of them are
        // disabled.
        if (!allDisabled && !isEntryEnabled(*mask)) continue;
        // Text is tested before the general content case because it is measured by its layer
        // rectangle, not by its content bounds. Masks that are neither text nor content add
        // nothing.
        if (mask->isTextType()) {
            bounds = bounds.unionWith(std::static_pointer_cast<TavContentMerger>(mask)->rectInDocumentSpace());
        } else if (mask->isContentType()) {
            bounds = bounds.unionWith(mask->contentBoundsInDocumentSpace());
        }
    }
    return bounds;
}
