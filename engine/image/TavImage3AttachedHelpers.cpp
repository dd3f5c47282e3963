/*
 * Lets a layer carry a snapshot of the image's guides, grid or perspective grid, and puts that
 * snapshot back on the image. A table ties each Helper value to a property key and to TavMerger's
 * member functions, so one piece of code serves all three helpers. attachHelperForMerger stores a
 * snapshot in a layer. autosetGridAndGuidesForMerger looks for a carrier, first the layer and then
 * its groups, and passes the snapshot to the update functions, which write properties and colours
 * and then refresh the canvas. The can-functions guard the menu commands, because enableAutoset
 * and disableAutoset check nothing themselves.
 */
#include "engine/image/TavImage3.h"

#include "engine/image/TavHelperColors.h"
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
    // Matched against the key given to autosetSourceMergerForMergerAutosetKey.
    QString key;
    // Says whether the layer may carry the helper at all, while isAttached says whether it is
    // switched on. hasHelperAttached wants both.
    bool (TavMerger::*canAttach)() const;
    bool (TavMerger::*isAttached)() const;
    void (TavMerger::*attach)();
    void (TavMerger::*detach)();
    // An empty optional means that the layer holds no snapshot, and restoring then changes
    // nothing.
    const std::optional<QVariantMap>& (TavMerger::*snapshot)() const;
    void (TavMerger::*setSnapshot)(std::optional<QVariantMap>);
};

const AttachedHelper& attachedHelper(TavImage3::Helper helper)
{
    // Rows are picked by the numeric value of Helper, so their order has to follow the enum: a new
    // helper needs its row at the matching place. The table is built once, on first use, and the
    // returned references stay valid until the program ends.
    static const AttachedHelper helpers[] = {
        {QStringLiteral("attachGuides"), &TavMerger::canEnableAttachGuides, &TavMerger::isAttachGuidesEnabled,
         &TavMerger::enableAttachGuides, &TavMerger::disableAttachGuides, &TavMerger::autosetGuidesDict, &TavMerger::setAutosetGuidesDict},
        {QStringLiteral("attachGrid"), &TavMerger::canEnableAttachGrid, &TavMerger::isAttachGridEnabled, &TavMerger::enableAttachGrid,
         &TavMerger::disableAttachGrid, &TavMerger::autosetGridDict, &TavMerger::setAutosetGridDict},
        {QStringLiteral("attachPerspectiveGrid"), &TavMerger::canEnableAttachPerspectiveGrid,
         &TavMerger::isAttachPerspectiveGridEnabled, &TavMerger::enableAttachPerspectiveGrid, &TavMerger::disableAttachPerspectiveGrid,
         &TavMerger::autosetPerspectiveGridDict, &TavMerger::setAutosetPerspectiveGridDict},
    };
    return helpers[int(helper)];
}

bool hasHelperAttached(const TavMerger& merger, const AttachedHelper& helper)
{
    // A switch left on in a layer that cannot carry the helper does not count as attached.
    return (merger.*helper.canAttach)() && (merger.*helper.isAttached)();
}
}  // namespace

// ---- Snapshots and restoring ----------------------------------------------------------------

QVariantMap TavImage3::helperDictionaryValue(Helper helper)
{
    // There is no default case, so a compiler can warn when a new Helper value is not handled.
    switch (helper) {
    case Helper::Guides: return guidesDictionaryValue();
    case Helper::Grid: return gridDictionaryValue();
    case Helper::PerspectiveGrid: return perspectiveGridDictionaryValue();
    }
    // Reached only for a value outside the enum's names; the snapshot is then empty.
    return {};
}

// Replaces any earlier snapshot with the image's present values. It does not switch the helper on;
// that is done by the layer's attach call.
void TavImage3::attachHelperForMerger(Helper helper, const MergerPtr& merger)
{
    (merger.get()->*attachedHelper(helper).setSnapshot)(helperDictionaryValue(helper));
}

// Finds the layer whose snapshot applies to merger, which must not be null. An unknown key gives
// null.
TavImage3::MergerPtr TavImage3::autosetSourceMergerForMergerAutosetKey(const MergerPtr& merger, const QString& key) const
{
    for (const Helper helper : {Helper::Guides, Helper::Grid, Helper::PerspectiveGrid}) {
        const AttachedHelper& attached = attachedHelper(helper);
        if (attached.key != key) continue;
        // The layer's own helper wins over that of its groups.
        if (hasHelperAttached(*merger, attached)) return merger;
        // If only an enclosing group has the grid attached, the layer fails the test above and the
        // group is returned. The first match in the order of allAscendants counts, and ascendants
        // that are not groups are passed over.
        for (const auto& group : merger->allAscendants()) {
            if (std::dynamic_pointer_cast<TavLayersGroup>(group) && hasHelperAttached(*group, attached)) return group;
        }
    }
    return nullptr;
}

void TavImage3::autosetGridAndGuidesForMerger(const MergerPtr& merger)
{
    // All three sources are looked up before any is applied, because applying writes image
    // properties and refreshes the canvas. Each helper is looked up separately, so the guides may
    // come from the layer and the grid from its group.
    const MergerPtr guidesSource = autosetSourceMergerForMergerAutosetKey(merger, attachedHelper(Helper::Guides).key);
    const MergerPtr gridSource = autosetSourceMergerForMergerAutosetKey(merger, attachedHelper(Helper::Grid).key);
    const MergerPtr perspectiveSource = autosetSourceMergerForMergerAutosetKey(merger, attachedHelper(Helper::PerspectiveGrid).key);
    autosetGuidesFromMerger(guidesSource);
    autosetGridFromMerger(gridSource);
    autosetPerspectiveGridFromInMerger(perspectiveSource);
}

void TavImage3::autosetGuidesFromMerger(const MergerPtr& merger)
{
    // With no carrier or no snapshot the guides now on the image stay. The grid and the
    // perspective grid follow the same rule.
    if (merger && merger->autosetGuidesDict()) updateGuidesFromDictionary(*merger->autosetGuidesDict());
}

void TavImage3::autosetGridFromMerger(const MergerPtr& merger)
{
    if (merger && merger->autosetGridDict()) updateGridFromDictionary(*merger->autosetGridDict());
}

void TavImage3::autosetPerspectiveGridFromInMerger(const MergerPtr& merger)
{
    if (merger && merger->autosetPerspectiveGridDict()) updatePerspectiveGridFromDictionary(*merger->autosetPerspectiveGridDict());
}

void TavImage3::updateHelperPropertiesAndColors(const QVariantMap& snapshot, const QList<HelperColorKey>& colors)
{
    // Only the guide lines register undo: the switches and colours follow the selected layer.
    m_properties->updateValuesFromDictionaryAddUndoUndoTitleQuiet(snapshot, false, QString(), true);
    for (const HelperColorKey& color : colors) {
        // A key missing from the snapshot gives an invalid QVariant, which is not a map, so that
        // colour keeps its present value.
        const QVariant value = snapshot.value(color.key);
        if (value.typeId() == QMetaType::QVariantMap) this->*color.field = TavHelperColors::factory().colorWithDictionary(value.toMap());
    }
}

void TavImage3::updateGuidesFromDictionary(const QVariantMap& snapshot)
{
    // Properties and colour come first, then the lines, then the refresh, so that the one
    // synchronous redraw shows them all together.
    updateHelperPropertiesAndColors(snapshot, {{QStringLiteral("guidelinesColor"), &TavImage3::m_guidelinesColor}});
    const QVariant lines = snapshot.value(kGuidelines);
    if (m_guides && lines.typeId() == QMetaType::QVariantMap) m_guides->updateFromDictionaryUndo(lines.toMap(), true);
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavImage3::updateGridFromDictionary(const QVariantMap& snapshot)
{
    updateHelperPropertiesAndColors(snapshot, {{QStringLiteral("gridColor1"), &TavImage3::m_gridColor1},
                                               {QStringLiteral("gridColor2"), &TavImage3::m_gridColor2}});
    // Must follow the property update, so that the grid is configured from the new values, and
    // precede the refresh.
    if (m_guides) m_guides->configureGrid();
    TavCanvasRequests::fullRefreshSynchronously();
}

// ---- Menu commands and their validation -------------------------------------------------------

bool TavImage3::canEnableAutosetForMergers(Helper helper, const MergerList& mergers) const
{
    if (isTyping()) return false;
    const AttachedHelper& attached = attachedHelper(helper);
    // True for an empty list, as all_of is, so canEnableAutoset tests for an empty selection
    // itself.
    return std::all_of(mergers.begin(), mergers.end(),
                       [&](const MergerPtr& m) { return (m.get()->*attached.canAttach)() && !(m.get()->*attached.isAttached)(); });
}

bool TavImage3::canDisableAutosetForMergers(Helper helper, const MergerList& mergers) const
{
    if (isTyping()) return false;
    const AttachedHelper& attached = attachedHelper(helper);
    // Asks for the helper on every layer in the list; an empty list passes here too.
    return std::all_of(mergers.begin(), mergers.end(), [&](const MergerPtr& m) { return hasHelperAttached(*m, attached); });
}

bool TavImage3::canEnableAutoset(Helper helper) const
{
    const MergerList selected = selectedLayers();
    return !isTyping() && !selected.isEmpty() && canEnableAutosetForMergers(helper, selected);
}

bool TavImage3::canDisableAutoset(Helper helper) const
{
    const MergerList selected = selectedLayers();
    return !isTyping() && !selected.isEmpty() && canDisableAutosetForMergers(helper, selected);
}

bool TavImage3::canEnableDisableAutoset(Helper helper) const
{
    // False for a mixed selection. With two layers of which one has the grid attached, enabling
    // fails on the attached one and disabling on the other.
    return !isTyping() && (canEnableAutoset(helper) || canDisableAutoset(helper));
}

void TavImage3::enableAutoset(Helper helper)
{
    // No check here: the caller is expected to have asked canEnableAutoset.
    for (const auto& merger : selectedLayers()) (merger.get()->*attachedHelper(helper).attach)();
}

void TavImage3::disableAutoset(Helper helper)
{
    for (const auto& merger : selectedLayers()) (merger.get()->*attachedHelper(helper).detach)();
}

void TavImage3::enableDisableAutoset(Helper helper)
{
    // The two conditions exclude each other, as a layer is either attached or not, so the order of
    // the tests does not matter. A mixed or empty selection changes nothing.
    if (canEnableAutoset(helper))
        enableAutoset(helper);
    else if (canDisableAutoset(helper))
        disableAutoset(helper);
}
