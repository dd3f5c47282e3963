/*
 * Keeps a set of tone curves and the drawing operation in step. The current curves and their
 * defaults are made and styled while the properties are built; loading or copying a layer then
 * swaps in other current curves without announcing them. A whole new set comes in through
 * setCurveMulti, while an edit to a single curve arrives as a notification that discards the old
 * lookup table, and updateOperationsParameters passes the table on. A pick on the canvas moves a
 * curve point using a colour read from a cached copy of the picture below, which is kept until
 * cleanup.
 */
#include "engine/adjustments/TavCurvesAdjustment.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavCurveMultiPresetItem.h"
#include "platform/TavNotification.h"
#include "util/TavColorAdditions.h"

#include <algorithm>

namespace {

// Evaluated during static initialisation for its side effect of registering the kind; nothing
// reads the flag itself.
[[maybe_unused]] const bool curvesAdjustmentRegistered = registerAdjustmentKind<TavCurvesAdjustment>();

const QString kCurveMulti = QStringLiteral("curveMulti");
const QString kDefaultCurveMulti = QStringLiteral("defaultCurveMulti");
const QString kCurves = QStringLiteral("curves");

// The values double as indices into the multi-curve and into the table of looks below, so all
// three must keep the same order.
enum CurveIndex { kMaster, kRed, kGreen, kBlue, kAlpha };

}  // namespace

// ---- Curves ---------------------------------------------------------------------------------------

void TavCurvesAdjustment::setCurveMulti(const CurveMultiPtr& curveMulti)
{
    // Compared by pointer, so another object with equal curves still counts as a change. Null also
    // arrives when the slot's cast meets an object of another type, and leaves the current curves
    // in place.
    if (!curveMulti || curveMulti == m_curveMulti) return;
    m_curveMulti = curveMulti;
    objectChanged(kCurveMulti);
    refresh();
}

void TavCurvesAdjustment::customizeCurveMulti(TavCurveMultiPresetItem& curveMulti)
{
    struct Look {
        TavColor active, inactive;
    };
    // One entry per CurveIndex value, in that order. The inactive red, green and blue have a
    // quarter of the active strength.
    const Look looks[] = {
        {color::curveAdjustmentLineColor(), TavColor::grey(0.25, 1)},
        {TavColor(1, 0, 0, 1), TavColor(0.25, 0, 0, 1)},
        {TavColor(0, 1, 0, 1), TavColor(0, 0.25, 0, 1)},
        {TavColor(0, 0, 1, 1), TavColor(0, 0, 0.25, 1)},
        {TavColor::grey(0.8, 1), TavColor::grey(0.2, 1)},
    };
    const auto& curves = curveMulti.curves();
    // Bounded by both sizes: a shorter multi-curve is not read past its end, and curves beyond the
    // fifth would keep their own colours.
    for (qsizetype index = 0; index < std::min(curves.size(), qsizetype(std::size(looks))); ++index) {
        curves[index]->setActiveColor(looks[index].active);
        curves[index]->setInactiveColor(looks[index].inactive);
    }
    for (const auto& curve : curves) curve->setForceSnappingDisabled(true);
    if (!curves.isEmpty()) curveMulti.setActiveCurveIndex(kMaster);
}

// ---- Building, reading, writing and copying -------------------------------------------------------

void TavCurvesAdjustment::buildProperties()
{
    TavAdjustment2::buildProperties();
    // The slot reaches the members through closures, so it also sees curves assigned directly, as
    // loading and copying do.
    addObjectSlot(
        kCurveMulti, kDefaultCurveMulti, [this] { return m_curveMulti; },
        [this](const std::shared_ptr<TavPropertyObject>& curveMulti) { setCurveMulti(std::dynamic_pointer_cast<TavCurveMultiPresetItem>(curveMulti)); },
        [this] { return m_defaultCurveMulti; });
    m_defaultCurveMulti = TavCurveMultiPresetItem::defaultCurveMRGBA();
    m_curveMulti = TavCurveMultiPresetItem::defaultCurveMRGBA();
    customizeCurveMulti(*m_defaultCurveMulti);
    customizeCurveMulti(*m_curveMulti);
    adjustmentparameter::addProperties(*properties(), parameters());
    // The table's maximum of 5 includes alpha, so the limit depends on whether this is a quick
    // adjustment.
    adjustmentparameter::limitChannels(*properties(), isQuickAdjustment());
}

void TavCurvesAdjustment::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavAdjustmentKind::initWithDictionaryImage(dictionary, image);
    const QVariant curves = dictionary.value(kCurves);
    CurveMultiPtr read;
    // A missing entry, one that is not a map, or a map that yields no curves leaves this null, and
    // the default curves take over.
    if (curves.typeId() == QMetaType::QVariantMap) read = TavPresetItem::createWithDictionary<TavCurveMultiPresetItem>(curves.toMap());
    // Stored directly: reading is no change to announce or draw.
    m_curveMulti = read ? read : TavCurveMultiPresetItem::defaultCurveMRGBA();
    // Colours, snapping and the active curve are set on the curve objects, so replacements have to
    // be styled again.
    customizeCurveMulti(*m_curveMulti);
}

QVariantMap TavCurvesAdjustment::dictionaryValue()
{
    QVariantMap dictionary = TavAdjustmentKind::dictionaryValue();
    if (m_curveMulti) dictionary.insert(kCurves, m_curveMulti->dictionaryValue());
    return dictionary;
}

void TavCurvesAdjustment::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    TavAdjustmentKind::copyFrom(source, image);
    const auto& curves = static_cast<const TavCurvesAdjustment&>(source);
    // A copy, so that the two layers do not edit the same curves. The cast above is unchecked: the
    // source must be a curves adjustment.
    if (curves.m_curveMulti) m_curveMulti = std::static_pointer_cast<TavCurveMultiPresetItem>(curves.m_curveMulti->copy());
}

// ---- Operation and editing ------------------------------------------------------------------------

void TavCurvesAdjustment::updateOperationsParameters()
{
    if (const auto operation = adjustmentOperation()) {
        operation->setParameterForName(isQuickAdjustment(), QStringLiteral("processAlpha"));
        // The table is fetched on each update, because an edit to a curve invalidates the previous
        // one.
        if (m_curveMulti) operation->setAuxStorage(m_curveMulti->storage());
    }
    TavAdjustment2::updateOperationsParameters();
}

void TavCurvesAdjustment::resetAdjustments()
{
    properties()->resetAllObjectsToDefaultWithQuiet(false);
    adjustmentparameter::resetValues(*properties(), parameters());
    refresh();
}

void TavCurvesAdjustment::cancelModalEditing()
{
    // Restores the editor look and makes the master curve active again, then updates the operation
    // before the base class ends the edit.
    if (m_curveMulti) customizeCurveMulti(*m_curveMulti);
    updateOperationsParameters();
    TavAdjustmentKind::cancelModalEditing();
}

void TavCurvesAdjustment::cleanupAdjustment()
{
    // Without this the next edit would pick from a picture that may have changed since.
    dropSampleStorage();
    TavAdjustmentKind::cleanupAdjustment();
}

void TavCurvesAdjustment::cleanup()
{
    TavAdjustmentKind::cleanup();
    dropSampleStorage();
    // Iterates over the addresses so that reset clears the members themselves. They are null from
    // here on, which is why other methods test them.
    for (CurveMultiPtr* curves : {&m_curveMulti, &m_defaultCurveMulti}) {
        if (*curves) (*curves)->cleanup();
        curves->reset();
    }
}

void TavCurvesAdjustment::presetItemChanged(const TavNotification& notification)
{
    if (!m_curveMulti) return;
    // A notification without a preset item gives null here and is dropped by the cast below, as
    // are curves belonging to another multi-curve.
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    if (!std::dynamic_pointer_cast<TavCurvePresetItem>(item) || !m_curveMulti->containsCurve(item.get())) return;
    // The multi-curve drops its table on the same notice, but observers are told in no promised
    // order: the redraw must not hand the operation the table of the old curve.
    m_curveMulti->invalidate();
    refresh();
}

// ---- Picking on the canvas ------------------------------------------------------------------------

void TavCurvesAdjustment::sampleColorAtLocation(TavPoint location)
{
    const auto curve = m_curveMulti ? m_curveMulti->activeCurve() : nullptr;
    if (!curve || curve->points().isEmpty()) return;
    const TavColor color = sampledColorAtLocation(location);
    if (!curve->activePoint()) curve->setActivePoint(curve->points().first());
    const TavPoint point = curve->activePoint()->cgPoint();
    // Starts as the point's present input, so an index outside the five channels leaves the point
    // where it is.
    double x = point.x;
    switch (m_curveMulti->activeCurveIndex()) {
    // The master curve takes the strongest channel: for red 0.2, green 0.6 and blue 0.4 the point
    // moves to input 0.6 and keeps its output.
    case kMaster: x = float(std::max({color.r, color.g, color.b})); break;
    case kRed: x = color.r; break;
    case kGreen: x = color.g; break;
    case kBlue: x = color.b; break;
    case kAlpha: x = color.a; break;
    default: break;
    }
    curve->moveActivePointToLocation(TavPoint(x, point.y));
    invalidateParameters();
    // Redraws at once, so the picture follows the pointer during a drag.
    TavCanvasRequests::refreshSynchronously();
}

TavColor TavCurvesAdjustment::sampledColorAtLocation(TavPoint location)
{
    const auto owner = std::dynamic_pointer_cast<TavImage3>(image());
    if (!owner) return TavColor::clear();
    if (!owner->isQuickAdjusting()) {
        // Taken once per edit: what lies below does not change while the layer is edited.
        if (!m_sampleStorage) m_sampleStorage = owner->belowRAMStorageWithRect(TavRect::infinite());
        if (m_sampleStorage)
            if (const auto color = m_sampleStorage->colorAtLocation(location)) return *color;
    }
    // Reached in a quick adjustment, without a copy, or where the copy has no colour at this
    // place.
    return owner->geometry().sampleColorInActiveLayerAtPoint(location);
}

void TavCurvesAdjustment::dropSampleStorage()
{
    if (m_sampleStorage) m_sampleStorage->cleanup();
    m_sampleStorage.reset();
}
