// Putting new layers into the document's layer tree: where a new layer goes, the attach step with
// its undo, the factories for raster layers, groups and adjustment layers, duplication and pasting.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavGroupNesting.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"
#include "util/TavErrorAdditions.h"

#include <QImageReader>

#include <cmath>

namespace {

using namespace TavImage3Internals;

using render_isolation::kEnabled;

void cancelToolInProgress()
{
    if (const auto tool = TavImageActiveTool::activeTool()) tool->cancelToolInProgress();
}
}  // namespace

// Asked at the start of the adding paths, before names, properties or the tree are touched, so a
// refused call to addMergerUndoTitle leaves the document as it was.
bool TavImageLayers::isAddingRefused() const
{
    return m_image.isTyping() || TavProcessingManager::sharedInstance().isAnimation();
}

// Finds the place relative to an anchor: the topmost selected layer, or the top of the root when
// nothing is selected. An empty root gives index 0. Besides answering, it may write the masking
// property of the merger passed in, so call it for a merger that is really about to be added.
std::pair<std::shared_ptr<TavGroupMerger>, int> TavImageLayers::insertionPointForMerger(const MergerPtr& merger) const
{
    MergerPtr anchor = topmostSelectedLayer();
    if (!anchor) anchor = m_image.rootLayers()->topMostMerger();
    if (!anchor) return {m_image.rootLayers(), 0};

    std::shared_ptr<TavGroupMerger> group;
    int index = 0;
    // An expanded group takes the new merger inside, on top of its children: with 3 children the
    // index is 3. A collapsed group is treated like a layer, and the new merger goes just above
    // it.
    if (anchor->isLayersGroupType() && std::static_pointer_cast<TavLayersGroup>(anchor)->isExpanded()) {
        group = std::static_pointer_cast<TavGroupMerger>(anchor);
        index = group->numberOfMergers();
    } else {
        group = anchor->groupMergerPtr();
        // An adjustment layer may belong above a merger other than the anchor, so the index is
        // counted from the one mergerToAddAdjustmentLayer picks. That merger has to lie in the
        // anchor's group, since the index is looked up there.
        const MergerPtr below = m_addingAdjustmentLayer && !anchor->isLayersGroupType() ? mergerToAddAdjustmentLayer(anchor) : anchor;
        index = group->indexOfMerger(below) + 1;
    }
    const MergerPtr upper = index < group->numberOfMergers() ? group->mergerAtIndex(index) : nullptr;
    // A plain layer put directly under a clipping mask would come between the mask and what it
    // clips to, so it is given the masking value 3 as well. With Base at 0 and a clipping mask at
    // 1, adding above Base gives index 1, finds the mask there and marks the new layer.
    // Notifications are off because the merger is not in the tree yet.
    if (upper && upper->isClippingMask() && !merger->isGroupMergerType() && !merger->isMaskOrClippingMask()) {
        merger->properties()->disableDelegateAndNotifications();
        merger->properties()->setIntegerForKey(3, kMasking);
        merger->properties()->enableDelegateAndNotifications();
    }
    return {group, index};
}

void TavImageLayers::addMergerUndoTitle(const MergerPtr& merger, const QString& title)
{
    if (isAddingRefused()) return;
    merger->setImage(m_image.shared_from_this());
    const auto [group, index] = insertionPointForMerger(merger);
    // Groups deeper than the document can be saved and read again are never made.
    if (!TavGroupNesting::fitsInGroup(*merger, *group)) return;
    addMergerInGroupAtIndexUndoTitle(merger, group, index, title);
}

void TavImageLayers::addMergerInGroupAtIndexUndoTitle(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index,
                                                 const QString& title)
{
    // addAdjustmentWithName has already opened the undo step and activates the layer itself, so
    // here the merger is just attached.
    if (m_addingAdjustmentLayer) {
        addMergerInGroupAtIndex(merger, group, index);
        return;
    }
    m_image.runUndoStep(title, true, "TavImageLayers::addMergerInGroupAtIndexUndoTitle", [&] {
        addMergerInGroupAtIndex(merger, group, index);
        // In a preview the new merger is attached without becoming the active layer.
        if (!m_image.preview()) activateMerger(merger);
    });
}

// The bare attach that the other adding methods end in: it registers the opposite action, puts the
// merger into the group and refreshes tree, graph and canvas. It neither opens an undo step nor
// changes the selection; callers do that.
void TavImageLayers::addMergerInGroupAtIndex(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group, int index)
{
    // While an undo or redo is being replayed, no deletion is registered here. The registered
    // handler holds the merger, so it stays alive as long as the undo entry does.
    if (m_image.undoManager() && !m_image.undoManager()->isUndoing() && !m_image.undoManager()->isRedoing()) {
        m_image.registerUndo([merger](TavImage3& image) { image.layers().deleteMergersUndoGrouping({merger}, true); });
    }
    // When the list is present, it gathers the mergers attached in the meantime.
    if (m_undeletedMergers) m_undeletedMergers->append(merger);
    group->attachMergerAtIndex(merger, index);
    m_image.updateLayersTreeView();
    m_image.invalidateGraph();
    m_image.refreshCanvasUnlessPreview();
}

void TavImageLayers::addLayerUndoTitle(const MergerPtr& layer, const QString& title)
{
    // The number comes from the count of present layers and not from the names in use: with 3
    // layers the new one is called "Layer 4".
    const QString number = QString::number(allLayersAndVectors().size() + 1);
    layer->setName(TavLocalization::tr("Layers", "Layer %@").replace(QStringLiteral("%@"), number));
    addMergerUndoTitle(layer, title);
}

TavImageLayers::MergerPtr TavImageLayers::addEmptyLayer()
{
    // The new layer takes over pigment mode from the active layer, but just when that layer also
    // has effects. With no active layer it is off.
    const bool pigmentMode = m_image.activeLayer() && m_image.activeLayer()->hasEffects() && m_image.activeLayer()->isPigmentMode();
    return addEmptyLayerWithUndoTitlePigmentMode(TavLocalization::tr("Menu", "AddLayer"), pigmentMode);
}

TavImageLayers::MergerPtr TavImageLayers::addEmptyLayerWithUndoTitlePigmentMode(const QString& title, bool pigmentMode)
{
    return addLayerWithColorUndoTitlePigmentMode(TavColor(0, 0, 0, 0), title, pigmentMode);
}

TavImageLayers::MergerPtr TavImageLayers::addLayerWithColor(const TavColor& color)
{
    return addLayerWithColorUndoTitlePigmentMode(color, TavLocalization::tr("Menu", "AddLayer"), false);
}

TavImageLayers::MergerPtr TavImageLayers::addLayerWithColorUndoTitlePigmentMode(const TavColor& color, const QString& title, bool pigmentMode)
{
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(m_image.shared_from_this(), TavRect(TavPoint(0, 0), m_image.size()),
                                                                                       color, 5);
    // Pigment mode is set while the layer is still outside the tree, before addLayerUndoTitle
    // opens the undo step.
    if (pigmentMode) layer->setPigmentModeQuiet(true);
    addLayerUndoTitle(layer, title);
    return layer;
}

TavImageLayers::MergerPtr TavImageLayers::addLayerWithCGImageOriginUndoTitle(const QImage& picture, TavPoint origin, const QString& title)
{
    cancelToolInProgress();
    const auto layer = TavLoadContentMerger::createWithImageCGImageOrigin<TavLayer3>(m_image.shared_from_this(), picture, origin);
    addLayerUndoTitle(layer, title);
    return layer;
}

TavImageLayers::MergerPtr TavImageLayers::addLayerWithBMPDataOriginUndoTitle(const QByteArray& data, TavPoint origin, const QString& title)
{
    const auto layer = TavLoadContentMerger::createWithImageBMPDataOrigin<TavLayer3>(m_image.shared_from_this(), data, origin);
    addLayerUndoTitle(layer, title);
    return layer;
}

TavImageLayers::MergerPtr TavImageLayers::addLayerWithOSImageUndoTitle(const QImage& picture, const QString& title)
{
    // Centres the picture on a whole-pixel origin. In a document 1000 wide, a picture 301 wide
    // starts at 349, rounded down from 349.5. One 1301 wide starts at -151 and hangs over both
    // sides.
    const TavPoint origin(std::floor((m_image.size().width - picture.width()) / 2.0), std::floor((m_image.size().height - picture.height()) / 2.0));
    return addLayerWithCGImageOriginUndoTitle(picture, origin, title);
}

qint64 TavImageLayers::maxImportPixels()
{
    return qint64(TavStorageManager::sharedInstance().maxImagePixels());
}

bool TavImageLayers::canImportImageWithSize(qint64 width, qint64 height) const
{
    if (width * height <= maxImportPixels()) return true;
    const TavError error = tlerror::documentErrorWithCodeAndInfo(106, {{QStringLiteral("maxPixels"), maxImportPixels()}});
    // Every caller reports the refusal under this one name, a dropped image file too.
    m_image.storedForm().showAlertWithErrorDuringDocumentImport(error, QStringLiteral("image from clipboard"));
    return false;
}

TavImageLayers::MergerPtr TavImageLayers::addLayerWithImageURL(const QString& path)
{
    // The tool is cancelled before the file is looked at, so an import that then fails has ended
    // it too.
    cancelToolInProgress();
    QImageReader reader(path);
    // The size comes from the header: a huge picture is refused before anything is decoded.
    const QSize size = reader.size();
    // A file that cannot be read, or whose format does not give its size up front, ends the import
    // here without an alert.
    if (!size.isValid() || size.isEmpty()) return nullptr;
    if (!canImportImageWithSize(size.width(), size.height())) return nullptr;
    const QImage picture = reader.read();
    // A valid header does not promise readable pixels, so the decoded picture is checked again.
    if (picture.isNull()) return nullptr;
    return addLayerWithOSImageUndoTitle(picture, QStringLiteral("Drag"));
}

TavImageLayers::MergerPtr TavImageLayers::addLayersGroup()
{
    const auto group = TavMerger::createWithImage<TavLayersGroup>(m_image.shared_from_this());
    group->setName(TavLocalization::tr("Layers", "Group of Layers"));
    addMergerUndoTitle(group, QStringLiteral("Add Group"));
    // With the new group active and expanded, insertionPointForMerger puts the next added layer
    // inside it.
    group->expand();
    return group;
}

// Adds the adjustment in one undo step that covers attaching and activating. Returns null when
// adding is refused or the adjustment has no layer type.
TavImageLayers::MergerPtr TavImageLayers::addAdjustmentWithName(const MergerPtr& adjustment, const QString& name)
{
    if (isAddingRefused()) return nullptr;
    // A kind without a layer type could not be written with the document.
    if (adjustment->type().isEmpty()) {
        TavBreadcrumbs::leave(QStringLiteral("addAdjustment: refused %1, which has no layer type").arg(name));
        return nullptr;
    }
    adjustment->setName(name);
    const QString title = QStringLiteral("Add %1").arg(name);
    // The flag changes two things further down: insertionPointForMerger chooses the place for an
    // adjustment, and addMergerInGroupAtIndexUndoTitle opens no step of its own. It must be
    // lowered afterwards, or later ordinary layers would be added without their own step and
    // activation.
    m_addingAdjustmentLayer = true;
    m_image.runUndoStep(title, true, "-[TavImage3 addAdjustment:]", [&] {
        addMergerUndoTitle(adjustment, title);
        activateMerger(adjustment);
    });
    m_addingAdjustmentLayer = false;
    return adjustment;
}

namespace {
// The mode is the index into the keys: 0 paste, 1 duplicate, 2 via copy, 3 via cut. A mode outside
// 0 to 3 gives an empty title.
QString duplicateTitleForMode(int mode)
{
    static const char* const keys[] = {"PasteLayers", "DuplicateLayer", "AddLayerViaCopy", "AddLayerViaCut"};
    return mode >= 0 && mode < 4 ? TavLocalization::tr("Menu", keys[mode]) : QString();
}
}  // namespace

// Clones the given mergers into group from index upwards, all within one undo step. Modes 2 and 3
// cut the copy down to the selected pixels, and mode 3 also clears them from the source; modes 0
// and 1 copy the whole layer even if a selection exists.
void TavImageLayers::duplicateMergersToGroupAtIndexMode(const MergerList& mergers, const std::shared_ptr<TavGroupMerger>& group, int index,
                                                   int mode)
{
    if (isAddingRefused()) return;
    const QString title = duplicateTitleForMode(mode);
    m_image.runUndoStep(title, true, "TavImageLayers::duplicateMergersToGroupAtIndexMode", [&] {
        MergerList copies;
        int insertIndex = index;
        // A layer whose group is also in the list is left out, so it is not cloned a second time
        // beside that group.
        const MergerList sources = layersExcludingLayersInGroups(mergers);
        for (const auto& source : sources) {
            const bool enabled = source->isEnabled();
            const auto content = std::dynamic_pointer_cast<TavContentMerger>(source);
            const bool moving = content && content->isMoving();
            const MergerPtr copy = source->clone(m_image.shared_from_this());
            // A drag in progress passes to the copy: the clone is made while the source is still
            // moving, then the source's move is cancelled and the copy starts one.
            if (moving) {
                content->cancelMoving();
                std::static_pointer_cast<TavContentMerger>(copy)->startMoving();
            }
            // Via copy and via cut take the selected pixels of a single raster layer only.
            const bool selectionApplies = sources.size() == 1 && copy->isLoadContentType() && hasSelection() && !moving;
            // The clone above already has the pixels, so clearing the selected area of the source
            // takes nothing from the copy.
            if (selectionApplies && mode == 3) m_image.sessions().applyFilterWithoutPreviewWithNameToLayer(kClearFilter, source);
            source->deselect();
            copy->setName(copyNameForName(source->name()));
            // The copy of a disabled layer is switched on.
            if (!enabled) copy->properties()->setBoolForKey(true, kEnabled);
            // The index grows with each copy, which keeps the order of the sources: two layers
            // inserted at 3 land at 3 and 4.
            addMergerInGroupAtIndexUndoTitle(copy, group, insertIndex++, title);
            copy->select();
            if (selectionApplies && (mode == 2 || mode == 3)) {
                // Clearing everything outside the selection leaves the copy with the selected
                // pixels, and its buffer size is then brought up to date.
                m_image.sessions().applyFilterWithoutPreviewWithNameToLayer(kClearInvertedFilter, copy);
                std::static_pointer_cast<TavLoadContentMerger>(copy)->updateSizeIfNecessary();
            }
            copies.append(copy);
        }
        // Adding a copy activates it and so drops the selection of the one before; this pass
        // selects the whole set again.
        for (const auto& copy : copies) copy->select();
    });
}

void TavImageLayers::duplicateSelectedLayersWithMode(int mode)
{
    const MergerList selected = m_image.selectedLayers();
    if (selected.isEmpty()) return;
    const MergerPtr last = selected.last();
    // The copies go directly above the last selected layer and into its group, even when the other
    // selected layers lie elsewhere.
    duplicateMergersToGroupAtIndexMode(selected, last->groupMergerPtr(), last->indexInGroup() + 1, mode);
}

void TavImageLayers::duplicateLayer(const MergerPtr& layer)
{
    duplicateMergersToGroupAtIndexMode({layer}, layer->groupMergerPtr(), layer->indexInGroup() + 1, 1);
}

// Builds a free name for a copy. "Sky" becomes "Sky copy", or "Sky copy 2" if that is taken.
// Copying "Sky copy 2" goes back to the base "Sky copy" and counts up from there, so suffixes do
// not pile up. The suffix is the localized word, so one written in another language is treated as
// part of the name.
QString TavImageLayers::copyNameForName(const QString& name) const
{
    const QString suffix = TavLocalization::tr("Layers", "copy");
    const QStringList words = name.split(QLatin1Char(' '));
    bool numbered = false;
    // Three words are the least for a name, the suffix and a number. "Sky 2" has two, so its
    // number belongs to the name and the result is "Sky 2 copy".
    if (words.size() >= 3) words.last().toULongLong(&numbered);
    QString base;
    if (numbered && words.at(words.size() - 2) == suffix) {
        base = name.left(name.size() - words.last().size() - 1);
    } else if (!name.endsWith(QLatin1Char(' ') + suffix)) {
        base = name + QLatin1Char(' ') + suffix;
    } else {
        base = name;
    }
    if (!checkNameIsInLayers(base)) return base;
    // Counting starts at 2 because the name without a number stands for the first copy.
    for (qulonglong number = 2;; ++number) {
        const QString candidate = QStringLiteral("%1 %2").arg(base).arg(number);
        if (!checkNameIsInLayers(candidate)) return candidate;
    }
}

TavImageLayers::MergerPtr TavImageLayers::mergerWithIdentifier(const QString& identifier) const
{
    for (const auto& merger : allMergers()) {
        if (merger->identifier() == identifier) return merger;
    }
    return nullptr;
}

// Compares with the direct children of the root; names inside groups are not looked at.
bool TavImageLayers::checkNameIsInLayers(const QString& name) const
{
    for (const auto& child : m_image.rootLayers()->mergersArray()) {
        if (child->name() == name) return true;
    }
    return false;
}

// Builds a new document of the same size and resolution from clones of the selected layers, in
// their order and with their names unchanged.
std::shared_ptr<TavImage3> TavImageLayers::duplicateSelectedLayersToNewImage() const
{
    const auto document = m_image.createWithSize(m_image.size());
    // Registration is off while the layers are attached, so filling the new document leaves no
    // undo steps in it.
    document->undoManager()->disableUndoRegistration();
    const QString resolution = QStringLiteral("resolution");
    document->properties()->setIntegerForKey(m_image.properties()->integerForKey(resolution), resolution);
    int index = 0;
    for (const auto& source : layersExcludingLayersInGroups(m_image.selectedLayers())) {
        const MergerPtr copy = source->clone(document);
        copy->setName(source->name());
        document->rootLayers()->attachMergerAtIndex(copy, index++);
    }
    document->undoManager()->enableUndoRegistration();
    document->setVideoRecording(TLSettings::boolForKey(TLSettingAutoVideoRecordingKey));
    return document;
}

void TavImageLayers::pasteLayersWithIdentifiersAndSourceImage(const QStringList& identifiers, const std::shared_ptr<TavImage3>& source)
{
    std::shared_ptr<TavGroupMerger> group = m_image.rootLayers();
    int index = 1;
    if (const MergerPtr last = lastSelectedLayer()) {
        group = last->groupMergerPtr();
        index = last->indexInGroup() + 1;
    }
    MergerList mergers;
    for (const auto& identifier : identifiers) {
        // An identifier the source document does not have is skipped; the others keep the order of
        // the list.
        if (const MergerPtr merger = source->layers().mergerWithIdentifier(identifier)) mergers.append(merger);
    }
    // Pasting within the same document is a duplication, with " copy" names and the handling of
    // moving and disabled layers. Layers from another document keep their names.
    if (source.get() == &m_image) {
        duplicateMergersToGroupAtIndexMode(mergers, group, index, 0);
    } else {
        pasteMergersToGroupAtIndex(mergers, group, index);
    }
}

void TavImageLayers::pasteMergersToGroupAtIndex(const MergerList& mergers, const std::shared_ptr<TavGroupMerger>& group, int index)
{
    // With nothing to paste, no undo step is made.
    if (mergers.isEmpty()) return;
    const QString title = QStringLiteral("Paste Layers");
    // Attaching a layer updates the layer tree view, so the notification is held back during the
    // loop. It has to be allowed again before the single update at the end.
    m_image.m_disableLayerTreeDidChangeNotification = true;
    m_image.runUndoStep(title, true, "TavImageLayers::pasteMergersToGroupAtIndex", [&] {
        MergerList copies;
        int insertIndex = index;
        for (const auto& source : layersExcludingLayersInGroups(mergers)) {
            const MergerPtr copy = source->clone(m_image.shared_from_this());
            copy->setName(source->name());
            addMergerInGroupAtIndexUndoTitle(copy, group, insertIndex++, title);
            if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(copy)) layer->updateSizeIfNecessary();
            copies.append(copy);
        }
        for (const auto& copy : copies) copy->select();
    });
    m_image.m_disableLayerTreeDidChangeNotification = false;
    m_image.updateLayersTreeView();
}
