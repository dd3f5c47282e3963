/*
 * Ties curve names to array slots by position alone: the index of a name in the static list is
 * cast to its Slot. The list must therefore keep the order and length of the enumeration, or
 * curves land in the wrong slot.
 */
#include "engine/brushes/TavBrushCurveSlots.h"

#include "engine/values/TavCurvePresetItem.h"

const QStringList& TavBrushCurveSlots::names()
{
    static const QStringList list{
        "stylusSizeCurve",
        "stylusOpacityCurve",
        "stylusFlowCurve",
        "stylusScatterCurve",
        "stylusPatternOpacityCurve",
        "stylusConstantPaintCurve",
        "stylusWetnessCurve",
        "stylusLeakCurve",
        "stylusStampContrastCurve",
        "stylusSqueezeCurve",
        "stylusAngleCurve",
        "stylusSizeTiltCurve",
        "stylusOpacityTiltCurve",
        "stylusFlowTiltCurve",
        "stylusScatterTiltCurve",
        "stylusPatternOpacityTiltCurve",
        "stylusConstantPaintTiltCurve",
        "stylusWetnessTiltCurve",
        "stylusLeakTiltCurve",
        "stylusStampContrastTiltCurve",
        "stylusSqueezeTiltCurve",
        "stylusAuxColorTiltCurve",
        "stylusAuxColorCurve",
        "stylusHueCurve",
        "stylusSaturationCurve",
        "stylusBrightnessCurve",
        "stylusLabLCurve",
        "stylusLabACurve",
        "stylusLabBCurve",
        "stylusHueTiltCurve",
        "stylusSaturationTiltCurve",
        "stylusBrightnessTiltCurve",
        "stylusLabLTiltCurve",
        "stylusLabATiltCurve",
        "stylusLabBTiltCurve",
    };
    return list;
}

bool TavBrushCurveSlots::slotNamed(const QString& name, Slot* slot)
{
    // "stylusFlowCurve" stands third, so its index is 2, which is StylusFlowCurve.
    const qsizetype index = names().indexOf(name);
    // An unknown name leaves *slot untouched, so callers have to test the result before using it.
    if (index < 0) return false;
    *slot = Slot(index);
    return true;
}

TavBrushCurveSlots TavBrushCurveSlots::deepCopy() const
{
    TavBrushCurveSlots copy;
    // Copying the array itself would share the curve objects between both brushes; here a filled
    // slot gets its own copy and an empty one stays null.
    for (int slot = 0; slot < kCount; ++slot)
        if (m_curves[slot]) copy.m_curves[slot] = std::static_pointer_cast<TavCurvePresetItem>(m_curves[slot]->copy());
    return copy;
}
