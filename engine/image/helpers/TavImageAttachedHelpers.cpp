
/*
 * Lets layers carry their own guides, grid and perspective grid, and brings these back for a given
 * layer. A snapshot of the current helper state is stored on the layer as a dictionary; restoring
 * looks for the layer or enclosing group that supplies each helper and writes its snapshot into
 * the image's properties, colours and guide lines. One table of member pointers serves the three
 * helpers, so lookup, validation and the menu commands share the same code. The commands expect
 * their can... counterpart to have been asked first, as the toggle does.
 */
#include "engine/image/helpers/TavImageHelpers.h"

#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageGuides.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/properties/TavProperties.h"

#include <algorithm>

namespace {

using namespace TavImage3Internals;

// One helper a layer can carry: its layer property and the layer's calls for it.
struct AttachedHelper {
    // Names the helper in source lookups; it must be unique in the table, since it is the one
    // thing that tells the rows apart there.
    QString key;
    bool (TavMerger::*canAttach)() const;
    bool (TavMerger::*isAttached)() const;
    void (TavMerger::*attach)();
    void (TavMerger::*detach)();
    // Empty while the layer holds no snapshot, so it has to be tested before it is dereferenced.
    const std::optional<QVariantMap>& (TavMerger::*snapshot)() const;
    void (TavMerger::*setSnapshot)(std::optional<QVariantMap>);
};

const AttachedHelper& attachedHelper(TavImageHelpers::Helper helper)
{
    // Built once, on the first call, so the references handed out stay valid until the program
    // ends.
    static const AttachedHelper helpers[] = {
        {QStringLiteral("attachGuides"), &TavMerger::canEnableAttachGuides, &TavMerger::isAttachGuidesEnabled,
         &TavMerger::enableAttachGuides, &TavMerger::disableAttachGuides, &TavMerger::autosetGuidesDict, &TavMerger::setAutosetGuidesDict},
        {QStringLiteral("attachGrid"), &TavMerger::canEnableAttachGrid, &TavMerger::isAttachGridEnabled, &TavMerger::enableAttachGrid,
         &TavMerger::disableAttachGrid, &TavMerger::autosetGridDict, &TavMerger::setAutosetGridDict},
        {QStringLiteral("attachPerspectiveGrid"), &TavMerger::canEnableAttachPerspectiveGrid,
         &TavMerger::isAttachPerspectiveGridEnabled, &TavMerger::enableAttachPerspectiveGrid, &TavMerger::disableAttachPerspectiveGrid,
         &TavMerger::autosetPerspectiveGridDict, &TavMerger::setAutosetPerspectiveGridDict},
    };
    // The enumerator's integer value is the index: rows must stay in the order of Helper, and a
    // new enumerator needs its row here, a case in helperDictionaryValue and a place in the loop
    // of autosetSourceMergerForMergerAutosetKey.
    return helpers[int(helper)];
}

// An attached flag counts only while the layer can still carry the helper.
bool hasHelperAttached(const TavMerger& merger, const AttachedHelper& helper)
{
    return (merger.*helper.canAttach)() && (merger.*helper.isAttached)();
}
}  // namespace

// ---- Snapshots and restoring ----------------------------------------------------------------

QVariantMap TavImageHelpers::helperDictionaryValue(Helper helper)
{
    switch (helper) {
    case Helper::Guides: return guidesDictionaryValue();
    case Helper::Grid: return gridDictionaryValue();
    case Helper::PerspectiveGrid: return perspectiveGridDictionaryValue();
    }
    // Reached only with a value outside the enumerators; the snapshot is then an empty map.
    return {};
}

// Stores the present state on the layer, replacing any earlier snapshot. It does not itself call
// the layer's attach, and the merger must not be null.
void TavImageHelpers::attachHelperForMerger(Helper helper, const MergerPtr& merger)
{
    (merger.get()->*attachedHelper(helper).setSnapshot)(helperDictionaryValue(helper));
}

// The layer's own helper wins over any ancestor's; after that the first group with it attached, in
// the order of allAscendants, supplies it. Null means that nobody does, or that the key is
// unknown.
TavImageHelpers::MergerPtr TavImageHelpers::autosetSourceMergerForMergerAutosetKey(const MergerPtr& merger, const QString& key) const
{
    for (const Helper helper : {Helper::Guides, Helper::Grid, Helper::PerspectiveGrid}) {
        const AttachedHelper& attached = attachedHelper(helper);
        if (attached.key != key) continue;
        if (hasHelperAttached(*merger, attached)) return merger;
        for (const auto& group : merger->allAscendants()) {
            if (std::dynamic_pointer_cast<TavLayersGroup>(group) && hasHelperAttached(*group, attached)) return group;
        }
    }
    return nullptr;
}

// Each helper is resolved separately, so they may come from different places: a layer with its own
// guides inside a group with a grid takes the guides from itself and the grid from the group. If
// neither has a perspective grid, the current one is left alone.
void TavImageHelpers::autosetGridAndGuidesForMerger(const MergerPtr& merger)
{
    const MergerPtr guidesSource = autosetSourceMergerForMergerAutosetKey(merger, attachedHelper(Helper::Guides).key);
    const MergerPtr gridSource = autosetSourceMergerForMergerAutosetKey(merger, attachedHelper(Helper::Grid).key);
    const MergerPtr perspectiveSource = autosetSourceMergerForMergerAutosetKey(merger, attachedHelper(Helper::PerspectiveGrid).key);
    autosetGuidesFromMerger(guidesSource);
    autosetGridFromMerger(gridSource);
    autosetPerspectiveGridFromInMerger(perspectiveSource);
}

void TavImageHelpers::autosetGuidesFromMerger(const MergerPtr& merger)
{
    // A null source or a missing snapshot changes nothing: the guides on screen stay as they are.
    if (merger && merger->autosetGuidesDict()) updateGuidesFromDictionary(*merger->autosetGuidesDict());
}

void TavImageHelpers::autosetGridFromMerger(const MergerPtr& merger)
{
    if (merger && merger->autosetGridDict()) updateGridFromDictionary(*merger->autosetGridDict());
}

void TavImageHelpers::autosetPerspectiveGridFromInMerger(const MergerPtr& merger)
{
    if (merger && merger->autosetPerspectiveGridDict()) updatePerspectiveGridFromDictionary(*merger->autosetPerspectiveGridDict());
}

void TavImageHelpers::updateHelperPropertiesAndColors(const QVariantMap& snapshot, const QList<HelperColorKey>& colors)
{
    // Only the guide lines register undo: the switches and colours follow the selected layer.
    m_image.properties()->updateValuesFromDictionaryAddUndoUndoTitleQuiet(snapshot, false, QString(), true);
    for (const HelperColorKey& color : colors) {
        const QVariant value = snapshot.value(color.key);
        // A colour that is absent from the snapshot, or not stored as a map, keeps its current
        // value.
        if (value.typeId() == QMetaType::QVariantMap) this->*color.field = TavHelperColors::factory().colorWithDictionary(value.toMap());
    }
}

void TavImageHelpers::updateGuidesFromDictionary(const QVariantMap& snapshot)
{
    updateHelperPropertiesAndColors(snapshot, {{QStringLiteral("guidelinesColor"), &TavImageHelpers::m_guidelinesColor}});
    const QVariant lines = snapshot.value(kGuidelines);
    if (m_guides && lines.typeId() == QMetaType::QVariantMap) m_guides->updateFromDictionaryUndo(lines.toMap(), true);
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavImageHelpers::updateGridFromDictionary(const QVariantMap& snapshot)
{
    updateHelperPropertiesAndColors(snapshot, {{QStringLiteral("gridColor1"), &TavImageHelpers::m_gridColor1},
                                               {QStringLiteral("gridColor2"), &TavImageHelpers::m_gridColor2}});
    // Comes after the properties and colours are written, so that the grid is configured with the
    // restored values in place.
    if (m_guides) m_guides->configureGrid();
    TavCanvasRequests::fullRefreshSynchronously();
}

// ---- Menu commands and their validation -------------------------------------------------------

bool TavImageHelpers::canEnableAutosetForMergers(Helper helper, const MergerList& mergers) const
{
    if (m_image.isTyping()) return false;
    const AttachedHelper& attached = attachedHelper(helper);
    // True for an empty list as well, which is why canEnableAutoset tests the selection for
    // emptiness first. One layer that already has the helper is enough to refuse.
    return std::all_of(mergers.begin(), mergers.end(),
                       [&](const MergerPtr& m) { return (m.get()->*attached.canAttach)() && !(m.get()->*attached.isAttached)(); });
}

bool TavImageHelpers::canDisableAutosetForMergers(Helper helper, const MergerList& mergers) const
{
    if (m_image.isTyping()) return false;
    const AttachedHelper& attached = attachedHelper(helper);
    return std::all_of(mergers.begin(), mergers.end(), [&](const MergerPtr& m) { return hasHelperAttached(*m, attached); });
}

bool TavImageHelpers::canEnableAutoset(Helper helper) const
{
    const MergerList selected = m_image.selectedLayers();
    return !m_image.isTyping() && !selected.isEmpty() && canEnableAutosetForMergers(helper, selected);
}

bool TavImageHelpers::canDisableAutoset(Helper helper) const
{
    const MergerList selected = m_image.selectedLayers();
    return !m_image.isTyping() && !selected.isEmpty() && canDisableAutosetForMergers(helper, selected);
}

bool TavImageHelpers::canEnableDisableAutoset(Helper helper) const
{
    return !m_image.isTyping() && (canEnableAutoset(helper) || canDisableAutoset(helper));
}

void TavImageHelpers::enableAutoset(Helper helper)
{
    // Attaches to every selected layer without checking whether it may.
    for (const auto& merger : m_image.selectedLayers()) (merger.get()->*attachedHelper(helper).attach)();
}

void TavImageHelpers::disableAutoset(Helper helper)
{
    for (const auto& merger : m_image.selectedLayers()) (merger.get()->*attachedHelper(helper).detach)();
}

// With a selection, at most one branch can apply, since one needs every layer detached and the
// other every layer attached. A mixed selection, say one layer of two with the guides attached,
// satisfies neither and is left unchanged.
void TavImageHelpers::enableDisableAutoset(Helper helper)
{
    if (canEnableAutoset(helper))
        enableAutoset(helper);
    else if (canDisableAutoset(helper))
        disableAutoset(helper);
}
