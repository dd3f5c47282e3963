/*
 * Holds an ordered list of child layers, index 0 at the bottom, and derives from it the connected
 * children, which take part in compositing. The derived list is cached and rebuilt on the next
 * read once it is flagged invalid. Whether a child connects depends on the layers below it, and
 * for an adjustment in a pass-through group also on the layers below that group. Masks and
 * clipping masks belong to the layer beneath them, so they are found by scanning runs of
 * neighbours. Loading, copying, resizing and undo recurse through nested groups by way of the
 * children.
 */
#include "engine/layers/TavGroupMerger.h"

#include "engine/gpu/TavBlendMode.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavUnknownMerger.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"

namespace {

using namespace TavLayerDictionaryKeys;

// The source format given for a mask's layer, whose entry is built with one channel, whatever the
// format of the document.
constexpr int kMonoFormat = 1;

// Photoshop exchange entry kinds.
constexpr int kPSDLayer = 0;
// Open and closed folders are read alike: both become a group.
constexpr int kPSDOpenFolder = 1;
constexpr int kPSDClosedFolder = 2;

bool isMaskKind(const TavMerger& m)
{
    return m.isMask();
}
bool isClippingKind(const TavMerger& m)
{
    return m.isClippingMask();
}
bool isMaskingKind(const TavMerger& m)
{
    return m.isMaskOrClippingMask();
}
bool isNotMaskingKind(const TavMerger& m)
{
    return !m.isMaskOrClippingMask();
}

// Keeps matches from the whole list, whereas leading stops at the first mismatch. For the run mask
// A, clipping B, mask C and the mask test, this gives A and C, and leading gives A alone.
TavMerger::List filtered(const TavMerger::List& list, bool (*keep)(const TavMerger&))
{
    TavMerger::List result;
    for (const auto& m : list) {
        if (keep(*m)) result.append(m);
    }
    return result;
}

// The leading members of a run, up to the first that is not of the kind.
TavMerger::List leading(const TavMerger::List& list, bool (*keep)(const TavMerger&))
{
    TavMerger::List result;
    for (const auto& m : list) {
        if (!keep(*m)) break;
        result.append(m);
    }
    return result;
}
}  // namespace

// ---- Lookups ----------------------------------------------------------------------------------

TavMerger::Ptr TavGroupMerger::mergerAtIndex(int index) const
{
    // An empty list is answered with null, but in a filled one the index must be in range, since
    // at() does not accept others.
    if (m_mergersArray.isEmpty()) return nullptr;
    return m_mergersArray.at(index);
}

// The reference points into the cache, which a rebuild or a cleanup clears, so take a copy to keep
// the list across tree changes.
const TavMerger::List& TavGroupMerger::connectedMergersArray() const
{
    if (m_connectedMergersArrayIsInvalid) updateConnectedMergers();
    return m_connectedMergersArray;
}

TavMerger::Ptr TavGroupMerger::connectedMergerAtIndex(int index) const
{
    const List& connected = connectedMergersArray();
    if (connected.isEmpty()) return nullptr;
    return connected.at(index);
}

TavMerger::Ptr TavGroupMerger::lastConnectedNotClippingNorMaskMerger() const
{
    const List& connected = connectedMergersArray();
    // Searched from the top down, so the topmost ordinary layer is found first.
    for (auto it = connected.crbegin(); it != connected.crend(); ++it) {
        if (!(*it)->isMaskOrClippingMask()) return *it;
    }
    return nullptr;
}

TavMerger::Ptr TavGroupMerger::connectedMergerOverMerger(const Ptr& merger) const
{
    const List& connected = connectedMergersArray();
    const int index = int(connected.indexOf(merger));
    // A merger that is not connected has index -1 and gives null, as does the topmost one: with
    // three entries, index 2 has no neighbour at 3.
    return index >= 0 && index + 1 < connected.size() ? connected.at(index + 1) : nullptr;
}

TavMerger::Ptr TavGroupMerger::connectedMergerBelowMerger(const Ptr& merger) const
{
    const List& connected = connectedMergersArray();
    const int index = int(connected.indexOf(merger));
    // Both the bottom position 0 and the -1 of a merger that is not connected give null.
    return index > 0 ? connected.at(index - 1) : nullptr;
}

// ---- Tree edits -------------------------------------------------------------------------------

void TavGroupMerger::attachMergerAtIndex(const Ptr& merger, int index)
{
    // The index is clamped first: in a group of three, -5 inserts at the bottom and 10 at the top.
    m_mergersArray.insert(std::clamp(index, 0, numberOfMergers()), merger);
    merger->setGroupMerger(std::static_pointer_cast<TavGroupMerger>(shared_from_this()));
    // A merger that already has nodes was rendered in an earlier place, so its old results must be
    // computed again once it is reconnected.
    if (merger->hasMergeNode()) merger->setDirtyAllAfterReconnect(true);
}

void TavGroupMerger::addMergerOverMerger(const Ptr& merger, const Ptr& below)
{
    // A null neighbour puts the merger on top.
    attachMergerAtIndex(merger, below ? indexOfMerger(below) + 1 : numberOfMergers());
}

// Just the link between parent and child is cut; the children of a detached group stay with it, so
// it can be attached elsewhere as a whole.
void TavGroupMerger::detachMerger(const Ptr& merger)
{
    m_mergersArray.removeAll(merger);
    merger->setGroupMerger(nullptr);
}

void TavGroupMerger::deleteMerger(const Ptr& merger)
{
    if (const auto group = std::dynamic_pointer_cast<TavGroupMerger>(merger)) {
        // The recursion removes children from the group's own list, so the loop runs over a copy,
        // which also keeps them alive meanwhile. Subgroups are emptied before they are detached
        // themselves.
        const List children = group->m_mergersArray;
        for (const auto& child : children) group->deleteMerger(child);
    }
    detachMerger(merger);
}

void TavGroupMerger::appendChild(const Ptr& child)
{
    // Used while a tree is being built: the child goes on top, without the marking of existing
    // nodes that attachMergerAtIndex does.
    child->setGroupMerger(std::static_pointer_cast<TavGroupMerger>(shared_from_this()));
    m_mergersArray.append(child);
}

// ---- Walks ------------------------------------------------------------------------------------

TavMerger::List TavGroupMerger::allDescendants() const
{
    List result;
    for (const auto& child : m_mergersArray) {
        // A group follows its own descendants: children A and G, with B and C inside G, give A, B,
        // C, G.
        if (const auto group = std::dynamic_pointer_cast<TavGroupMerger>(child)) result.append(group->allDescendants());
        result.append(child);
    }
    return result;
}

TavMerger::List TavGroupMerger::allConnectedDescendants() const
{
    List result;
    for (const auto& child : connectedMergersArray()) {
        // The same order as allDescendants, but a group that is not connected is left out together
        // with its contents.
        if (const auto group = std::dynamic_pointer_cast<TavGroupMerger>(child)) result.append(group->allConnectedDescendants());
        result.append(child);
    }
    return result;
}

TavMerger::List TavGroupMerger::allGroupDescendants() const
{
    List result;
    for (const auto& m : allDescendants()) {
        if (m->isLayersGroupType()) result.append(m);
    }
    return result;
}

TavMerger::List TavGroupMerger::allEnabledDescendants() const
{
    List result;
    for (const auto& child : m_mergersArray) {
        if (child->isPlaceholder() || !child->isEnabled()) continue;
        if (const auto group = std::dynamic_pointer_cast<TavGroupMerger>(child)) result.append(group->allDescendants());
        result.append(child);
    }
    return result;
}

TavRect TavGroupMerger::unionRectInDocumentSpace() const
{
    TavRect rect = TavRect::null();
    for (const auto& m : allConnectedDescendants()) {
        // Nested groups fail the cast and contribute through their members, which the walk lists
        // as well. Without a connected content layer the result stays the null rect.
        if (const auto content = std::dynamic_pointer_cast<TavContentMerger>(m)) rect = rect.unionWith(content->rectInDocumentSpace());
    }
    return rect;
}

TavRect TavGroupMerger::contentBoundsInDocumentSpace() const
{
    TavRect rect = TavRect::null();
    // Walks disabled layers too, unlike unionRectInDocumentSpace, which covers connected ones.
    for (const auto& m : allDescendants()) {
        if (m->isContentType()) rect = rect.unionWith(m->contentBoundsInDocumentSpace());
    }
    return rect;
}

// ---- Mask and clipping runs -------------------------------------------------------------------

TavMerger::List TavGroupMerger::run(const List& list, int from, int step, const std::function<bool(const TavMerger&)>& member)
{
    List result;
    // A negative index stands for a merger that is not in the list and gives an empty run.
    if (from < 0) return result;
    // The start itself is left out, and the result is ordered outwards from it. In base, M1, M2,
    // L, a downward run of masks from L gives M2, then M1, and stops at the base.
    for (int i = from + step; i >= 0 && i < list.size() && member(*list.at(i)); i += step) result.append(list.at(i));
    return result;
}

TavMerger::List TavGroupMerger::maskMergersOverMerger(const Ptr& merger) const
{
    return run(m_mergersArray, indexOfMerger(merger), 1, isMaskKind);
}

TavMerger::List TavGroupMerger::maskOrClippingMaskMergersOverMerger(const Ptr& merger) const
{
    return run(m_mergersArray, indexOfMerger(merger), 1, isMaskingKind);
}

TavMerger::List TavGroupMerger::maskMergersBelowMerger(const Ptr& merger) const
{
    return run(m_mergersArray, indexOfMerger(merger), -1, isMaskKind);
}

TavMerger::List TavGroupMerger::clippingMaskMergersBelowMerger(const Ptr& merger) const
{
    // A mask in between ends this run, and clipping masks beneath it are not reached.
    return run(m_mergersArray, indexOfMerger(merger), -1, isClippingKind);
}

TavMerger::Ptr TavGroupMerger::baseMergerForMaskOrClippingMaskMerger(const Ptr& merger) const
{
    if (!merger->isMaskOrClippingMask()) return nullptr;
    // Steps over masks and clipping masks in any mixture until an ordinary layer is found, whether
    // or not that layer is enabled.
    return nearestBelow(indexOfMerger(merger), isNotMaskingKind);
}

TavMerger::List TavGroupMerger::connectedMaskingMergersOverMerger(const Ptr& merger) const
{
    // Scans the connected list, so disabled masks neither appear in the run nor interrupt it. The
    // variants below narrow this run down.
    return run(connectedMergersArray(), indexOfConnectedMerger(merger), 1, isMaskingKind);
}

TavMerger::List TavGroupMerger::connectedMaskMergersOverMerger(const Ptr& merger) const
{
    return filtered(connectedMaskingMergersOverMerger(merger), isMaskKind);
}

TavMerger::List TavGroupMerger::connectedClippingMaskMergersOverMerger(const Ptr& merger) const
{
    return filtered(connectedMaskingMergersOverMerger(merger), isClippingKind);
}

TavMerger::List TavGroupMerger::connectedMaskMergersBelowAnyClippingOverMerger(const Ptr& merger) const
{
    // Stops at the first clipping mask: over a layer with mask A, clipping B and mask C, this
    // gives A, while connectedMaskMergersOverMerger gives A and C.
    return leading(connectedMaskingMergersOverMerger(merger), isMaskKind);
}

TavMerger::List TavGroupMerger::connectedClippingMaskMergersBelowAnyMaskOverMerger(const Ptr& merger) const
{
    // Empty as soon as a mask lies directly over the merger, even with clipping masks further up.
    return leading(connectedMaskingMergersOverMerger(merger), isClippingKind);
}

TavMerger::Ptr TavGroupMerger::lastConnectedClippingMergerOverMerger(const Ptr& merger) const
{
    const List clipping = connectedClippingMaskMergersOverMerger(merger);
    // The run goes upwards, so its last entry is the topmost clipping mask.
    return clipping.isEmpty() ? nullptr : clipping.last();
}

TavMerger::List TavGroupMerger::connectedMaskingMergersBelowMerger(const Ptr& merger) const
{
    return run(connectedMergersArray(), indexOfConnectedMerger(merger), -1, isMaskingKind);
}

TavMerger::List TavGroupMerger::connectedMaskMergersBelowMerger(const Ptr& merger) const
{
    // The run is listed nearest first, so this takes the masks directly beneath the merger, down
    // to the first clipping mask.
    return leading(connectedMaskingMergersBelowMerger(merger), isMaskKind);
}

TavMerger::List TavGroupMerger::connectedClippingMaskMergersBelowMerger(const Ptr& merger) const
{
    // Looks past masks in between, unlike clippingMaskMergersBelowMerger, which ends at the first
    // one.
    return filtered(connectedMaskingMergersBelowMerger(merger), isClippingKind);
}

TavMerger::Ptr TavGroupMerger::connectedNotMaskingMergerBelowMerger(const Ptr& merger) const
{
    const List& connected = connectedMergersArray();
    // For a merger that is not connected the loop starts at -2 and does not run, which gives null.
    for (int i = int(connected.indexOf(merger)) - 1; i >= 0; --i) {
        if (!connected.at(i)->isMaskOrClippingMask()) return connected.at(i);
    }
    return nullptr;
}

TavMerger::Ptr TavGroupMerger::connectedNotMaskingMergerBelowMergerInAllGroups(const Ptr& merger) const
{
    // Above index 0 the search can stay in this group: a mask or clipping mask connects only over
    // a connected base in the same group, so some ordinary layer lies further down.
    if (indexOfConnectedMerger(merger) > 0) return connectedNotMaskingMergerBelowMerger(merger);
    const auto parent = groupMergerPtr();
    // The merger is at the bottom here, or not connected. The search goes on beneath this group
    // just when its content blends directly into the parent's picture; a group composited on its
    // own ends it.
    if (parent && isPassThrough() && !useNormalBlendingInsteadOfPassthrough())
        return parent->connectedNotMaskingMergerBelowMergerInAllGroups(self());
    return nullptr;
}

// ---- Pass-through -----------------------------------------------------------------------------

bool TavGroupMerger::isPassThrough() const
{
    // Reads the stored blend mode, not currentBlendMode, so pigment mode has no influence on the
    // answer.
    return hasEffects() && effects() && effects()->fillEffect()->properties()->integerForKey(kBlending) == kBlendModePassThrough;
}

bool TavGroupMerger::useNormalBlendingInsteadOfPassthrough() const
{
    if (!isPassThrough()) return false;
    for (const auto& child : connectedMergersArray()) {
        // Masks and clipping masks are passed over; the test concerns the layers they belong to.
        if (child->isMaskOrClippingMask()) continue;
        // Adjustments and nested groups can depend on what lies below this group, so one of them
        // is enough to require real pass-through.
        if (!child->isContentType() || !child->effects()) return false;
        const auto& fill = child->effects()->fillEffect()->properties();
        // Opaque, Normal layers give the same picture whether they are composited in the group
        // first or straight onto the backdrop. The comparison is exact, so an opacity of 0.99
        // already keeps pass-through. A group without connected children counts as replaceable.
        if (fill->floatForKey(kOpacity) != 1.0f || fill->integerForKey(kBlending) != 1) return false;
        if (child->effects()->isAnyNotNormalBlendingEffectEnabled()) return false;
    }
    return true;
}

bool TavGroupMerger::passthroughAdjustmentProcessing() const
{
    if (!isPassThrough()) return false;
    if (const auto parent = groupMergerPtr()) {
        // An enabled mask over the group rules this kind of processing out, even if the group
        // contains adjustments.
        for (const auto& mask : parent->maskMergersOverMerger(self())) {
            if (mask->isEnabled()) return false;
        }
    }
    for (const auto& child : connectedMergersArray()) {
        // An adjustment that is clipped to a layer or used as a mask does not count, as it acts on
        // its base alone.
        if (child->isAdjustmentType() && !child->isMaskOrClippingMask()) return true;
    }
    return false;
}

// ---- Connection rules -------------------------------------------------------------------------

void TavGroupMerger::emptyConnectedMergers() const
{
    m_connectedMergersArray.clear();
    // Marked as valid although nothing was computed, so that the next read returns the empty list
    // instead of rebuilding it.
    m_connectedMergersArrayIsInvalid = false;
}

void TavGroupMerger::updateConnectedMergers() const
{
    m_connectedMergersArrayIsInvalid = false;
    m_connectedMergersArray.clear();
    for (const auto& child : m_mergersArray) {
        if (!shouldConnectMerger(child)) continue;
        // Subgroups are rebuilt even if their cache is flagged valid: an adjustment in a
        // pass-through subgroup can depend on layers out here, so a change in this group can alter
        // what connects in there.
        if (const auto group = std::dynamic_pointer_cast<TavGroupMerger>(child)) group->updateConnectedMergers();
        m_connectedMergersArray.append(child);
    }
}

TavMerger::Ptr TavGroupMerger::nearestBelow(int index, const std::function<bool(const TavMerger&)>& pick) const
{
    // Starts one below the index, so the layer at the index itself is not considered; index 0 or
    // less gives null.
    for (int i = index - 1; i >= 0; --i) {
        if (pick(*m_mergersArray.at(i))) return m_mergersArray.at(i);
    }
    return nullptr;
}

bool TavGroupMerger::anyChildBelowWouldConnect(int index) const
{
    for (int i = index - 1; i >= 0; --i) {
        // Asks about lower siblings by way of the full rules, so a disabled layer or an empty
        // group below does not count as something to adjust.
        if (shouldConnectMerger(m_mergersArray.at(i))) return true;
    }
    return false;
}

// Lets an adjustment at the bottom of a pass-through group work on layers beneath the group. In a
// root holding Photo and a group G with one adjustment, G has index 1 and Photo connects, so the
// answer is true. With G alone in the root, its index is 0, the climb ends at the root, and the
// adjustment stays out.
bool TavGroupMerger::adjustmentConnectsThroughPassThrough() const
{
    if (!isPassThrough() || isRootLayersType()) return false;
    const TavGroupMerger* group = this;
    for (auto parent = group->groupMergerPtr(); parent; parent = group->groupMergerPtr()) {
        const int index = parent->indexOfMerger(group->self());
        // The first level that has anything under the group decides, even if none of those layers
        // would connect.
        if (index > 0) return parent->anyChildBelowWouldConnect(index);
        if (parent->isRootLayersType()) return false;
        group = parent.get();
    }
    return false;
}

// Works on the children lists and not on the connected caches, so it can be asked while those are
// being rebuilt. The order of the tests matters: an adjustment that is also a clipping mask or a
// mask follows its base, not the adjustment rule at the end. The merger must be a child of this
// group, as its index here is used.
bool TavGroupMerger::shouldConnectMerger(const Ptr& merger) const
{
    // Nodes kept only to be written back unchanged never take part.
    if (merger->isPlaceholder() || !merger->isEnabled()) return false;
    if (const auto group = std::dynamic_pointer_cast<TavGroupMerger>(merger)) {
        // A group takes part when at least one child would, so an empty group or one with
        // everything disabled is left out.
        for (const auto& child : group->m_mergersArray) {
            if (group->shouldConnectMerger(child)) return true;
        }
        return false;
    }
    const int index = indexOfMerger(merger);
    if (merger->isClippingMask()) {
        const auto base = nearestBelow(index, isNotMaskingKind);
        // Disabling the base takes the clipping masks over it out as well.
        return base && shouldConnectMerger(base);
    }
    // With a base, a disabled clipping mask and a mask on top, the mask belongs to the clipping
    // mask and drops out with it, although the base still connects.
    if (merger->isMask()) {
        // Over a clipping mask that clipping mask decides (and defers to its base); otherwise the
        // nearest layer below that is not a mask.
        const auto below = nearestBelow(index, [](const TavMerger& m) { return !m.isMask(); });
        return below && shouldConnectMerger(below);
    }
    // An adjustment with nothing beneath it has no picture to change, so it needs a connecting
    // layer lower in this group or under the pass-through group.
    if (merger->isAdjustmentType()) return anyChildBelowWouldConnect(index) || adjustmentConnectsThroughPassThrough();
    return true;
}

// ---- Layer node operations --------------------------------------------------------------------

void TavGroupMerger::buildProperties()
{
    TavMerger::buildProperties();
    addParameter(kLockTransparency, "Lock Transparency", 0, 1, 0, 1);
    addParameter(kLockPixels, "Lock Pixels", 0, 1, 0, 1);
    addParameter(kLockPosition, "Lock Position", 0, 1, 0, 1);
}

QVariantMap TavGroupMerger::dictionaryValue()
{
    QVariantMap dictionary = TavMerger::dictionaryValue();
    QVariantList layers;
    // Written bottom first, the order in which initWithDictionaryImage appends them again.
    // Disabled layers and placeholders are included.
    for (const auto& child : m_mergersArray) layers.append(child->dictionaryValue());
    dictionary.insert(kLayers, layers);
    return dictionary;
}

void TavGroupMerger::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavMerger::initWithDictionaryImage(dictionary, image);
    for (const QVariant& value : dictionary.value(kLayers).toList()) {
        const QVariantMap entry = value.toMap();
        // A null result marks an unknown kind; the placeholder takes its position, so the order of
        // the other layers is unchanged.
        Ptr child = createWithDictionaryImage(entry, image);
        if (!child) {
            // An entry of a kind this build does not know is kept as it was read, so the next
            // save writes it back instead of dropping it.
            child = TavUnknownMerger::createWithDictionaryImage(entry, image);
            if (image) {
                image->addLoadWarning(TavError{TavError::kDomain, 0,
                                               QStringLiteral("The layer \"%1\" of the unknown kind \"%2\" is kept but not shown.")
                                                   .arg(entry.value(QStringLiteral("name")).toString(), entry.value(kType).toString())});
            }
        }
        appendChild(child);
    }
}

void TavGroupMerger::initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image)
{
    TavMerger::initWithPSDDictionarySrcFormatImage(dictionary, srcFormat, image);
    const QVariantList entries = dictionary.value(kLayers).toList();
    // A flattened Photoshop file has no layer entries, and its picture becomes one background
    // layer. The root test keeps an empty folder from getting such a layer too.
    if (entries.isEmpty() && isRootLayersType()) {
        appendFlatBackground(dictionary, srcFormat, image);
        return;
    }
    // Read from the end, because appendChild puts each new layer on top: entries Top, Middle,
    // Bottom are appended as Bottom, Middle, Top, with Top highest.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) appendFromPSDEntry(it->toMap(), srcFormat, image);
}

void TavGroupMerger::appendFromPSDEntry(const QVariantMap& entry, int srcFormat, const ImagePtr& image)
{
    // A missing type converts to 0, which is the kind of an ordinary layer.
    const int kind = entry.value(kType).toInt();
    if (kind == kPSDOpenFolder || kind == kPSDClosedFolder) {
        appendChild(createWithPSDDictionarySrcFormatImage<TavLayersGroup>(entry, srcFormat, image));
    } else if (kind == kPSDLayer) {
        // A type layer yields two layers: the editable text, switched off, and over it the pixel
        // layer made further down from the same entry, which is the one that shows.
        if (entry.contains(QStringLiteral("textAttributes"))) {
            if (const auto text = createWithTypePSDDictionarySrcFormatImage(QStringLiteral("text"), entry, srcFormat, image)) {
                // The delegate and notifications are silenced so that switching the text off
                // during loading does not run the usual change handling.
                text->properties()->disableDelegateAndNotifications();
                text->properties()->setBoolForKey(false, QStringLiteral("enabled"));
                text->properties()->setBoolForKey(false, QStringLiteral("selected"));
                text->properties()->enableDelegateAndNotifications();
                appendChild(text);
            } else {
                TavBreadcrumbs::leave(QStringLiteral("Photoshop type layer without editable text: %1").arg(entry.value(kName).toString()));
            }
        }
        appendChild(createWithPSDDictionarySrcFormatImage<TavLayer3>(entry, srcFormat, image));
    } else {
        // End-of-folder markers, and kinds the reader never produces, make no layer.
        return;
    }
    const QVariant maskValue = entry.value(QStringLiteral("mask"));
    // Without a mask the value is an invalid variant, so its type is not a map and nothing more is
    // added.
    if (maskValue.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap mask = maskValue.toMap();
    // Translates the mask's description into the shape of a layer entry, so that the normal layer
    // reader can load it; for example "enabled" becomes "visible" and "dataPath" becomes
    // "layerDataPath".
    QVariantMap maskEntry{{QStringLiteral("bounds"), mask.value(QStringLiteral("bounds"))},
                          {QStringLiteral("containsAlpha"), false},
                          {QStringLiteral("layerDataPath"), mask.value(QStringLiteral("dataPath"))},
                          {QStringLiteral("name"), QStringLiteral("Mask")},
                          {QStringLiteral("numberOfChannels"), 1},
                          {QStringLiteral("opacity"), 255},
                          {QStringLiteral("visible"), mask.value(QStringLiteral("enabled"))},
                          {kType, kPSDLayer},
                          {QStringLiteral("masking"), true},
                          {QStringLiteral("tempName"), mask.value(QStringLiteral("tempName"))},
                          {QStringLiteral("defaultColor"), mask.value(QStringLiteral("defaultColor"))}};
    const auto maskLayer = createWithPSDDictionarySrcFormatImage<TavLayer3>(maskEntry, kMonoFormat, image);
    maskLayer->properties()->disableDelegateAndNotifications();
    maskLayer->properties()->setIntegerForKey(2, QStringLiteral("masking"));
    maskLayer->properties()->enableDelegateAndNotifications();
    // Appended right after its layer or folder and so lying directly over it, which is what makes
    // it that layer's mask.
    appendChild(maskLayer);
}

void TavGroupMerger::appendFlatBackground(const QVariantMap& document, int srcFormat, const ImagePtr& image)
{
    const TavSize size = image ? image->size() : TavSize();
    // An entry made up in the shape of a layer: it covers the whole canvas and takes its pixels
    // from the document's complete image.
    QVariantMap entry{{QStringLiteral("bounds"), QVariantMap{{QStringLiteral("X"), 0.0},
                                                               {QStringLiteral("Y"), 0.0},
                                                               {QStringLiteral("Width"), size.width},
                                                               {QStringLiteral("Height"), size.height}}},
                      {QStringLiteral("containsAlpha"), document.value(QStringLiteral("containsAlpha"))},
                      {QStringLiteral("layerDataPath"), document.value(QStringLiteral("completeImageDataPath"))},
                      {QStringLiteral("name"), QStringLiteral("Background")},
                      {QStringLiteral("numberOfChannels"), document.value(QStringLiteral("numberOfChannels"))},
                      {QStringLiteral("opacity"), 255},
                      {QStringLiteral("visible"), 1},
                      {kType, kPSDLayer}};
    // Copied just when present, so the reader does not find the key with an empty value.
    if (document.contains(QStringLiteral("tempName"))) entry.insert(QStringLiteral("tempName"), document.value(QStringLiteral("tempName")));
    const auto layer = createWithPSDDictionarySrcFormatImage<TavLayer3>(entry, srcFormat, image);
    appendChild(layer);
    layer->select();
}

void TavGroupMerger::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    TavMerger::copyFrom(source, image);
    // The source must be a group, as the cast is not checked. The clones are deep, since a nested
    // group copies its own children the same way, and they keep their order.
    for (const auto& child : static_cast<const TavGroupMerger&>(source).m_mergersArray) appendChild(child->clone(image));
}

void TavGroupMerger::connectNodes()
{
    // Without this test a second call would wire the children again.
    if (nodesConnected()) return;
    for (const auto& child : connectedMergersArray()) child->connectNodes();
    TavMerger::connectNodes();
}

void TavGroupMerger::disconnectNodes()
{
    for (const auto& child : connectedMergersArray()) child->disconnectNodes();
    TavMerger::disconnectNodes();
}

void TavGroupMerger::updateParametersIfNecessary()
{
    // Goes over the full list rather than the connected one, so disabled children are kept up to
    // date as well.
    for (const auto& child : m_mergersArray) child->updateParametersIfNecessary();
    TavMerger::updateParametersIfNecessary();
}

void TavGroupMerger::setImage(const ImagePtr& image)
{
    TavMerger::setImage(image);
    for (const auto& child : m_mergersArray) child->setImage(image);
}

void TavGroupMerger::cleanup()
{
    // The children are cleaned up while the list still holds them; clearing both lists then gives
    // up this group's references.
    for (const auto& child : m_mergersArray) child->cleanup();
    m_mergersArray.clear();
    m_connectedMergersArray.clear();
    TavMerger::cleanup();
}

void TavGroupMerger::resizeToInterpolationResolution(TavSize size, int interpolation, int resolution)
{
    for (const auto& child : m_mergersArray) child->resizeToInterpolationResolution(size, interpolation, resolution);
    TavMerger::resizeToInterpolationResolution(size, interpolation, resolution);
}

void TavGroupMerger::resizeWithScaleInterpolationResolution(TavPoint scale, int interpolation, int resolution)
{
    // Scales the children and their effect stacks but not this group's own stack, which the loop
    // of its parent takes care of. Text is tested before content, so a layer that is both is
    // resized as text, by resolution and without interpolation.
    for (const auto& child : m_mergersArray) {
        if (const auto group = std::dynamic_pointer_cast<TavGroupMerger>(child))
            group->resizeWithScaleInterpolationResolution(scale, interpolation, resolution);
        else if (child->isTextType()) child->resizeWithScaleResolution(scale, resolution);
        else if (child->isContentType()) child->resizeWithScaleInterpolation(scale, interpolation);
        // Effect sizes are in pixels: a shadow's distance or a stroke's width scales with the picture.
        if (const auto& stack = child->effects()) stack->resizeWithScale(scale);
    }
}

void TavGroupMerger::transformInterpolation(const TavPerspectiveTransform& transform, int interpolation)
{
    for (const auto& child : m_mergersArray) {
        // The effects are transformed here for each child, so this group's own stack is again left
        // to its parent.
        child->transformInterpolation(transform, interpolation);
        // Directions such as a shadow's angle turn and mirror with the layer.
        if (const auto& stack = child->effects()) stack->transformWithPerspectiveTransform(transform);
    }
}

void TavGroupMerger::offsetBy(TavPoint offset)
{
    for (const auto& child : m_mergersArray) child->offsetBy(offset);
}

void TavGroupMerger::cropToRect(const TavRect& rect)
{
    for (const auto& child : m_mergersArray) child->cropToRect(rect);
}

void TavGroupMerger::addFullUndo()
{
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (!undoManager) return;
    // Gathers the copies of the children and of the group into one undo step. The grouping lasts
    // until the function returns, and a nested group's own grouping falls inside it.
    TavUndoGroupingScope grouping(undoManager, "-[TavGroupMerger addFullUndo]");
    for (const auto& child : m_mergersArray) child->addFullUndo();
    TavMerger::addFullUndo();
    // The values of this group's effects are recorded in the same step.
    addEffectsValuesFullUndo();
}
