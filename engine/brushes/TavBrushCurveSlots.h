#pragma once
// The 35 response curves of a brush, one slot per stylus input of each dynamic quantity (18
// pressure curves and 17 tilt curves; the dab angle has no tilt curve). An empty slot stands for
// the identity response. Slots are named as in the brush dictionary; the enumeration follows the
// order in which a brush writes and reads them.

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TavCurvePresetItem;

class TavBrushCurveSlots {
public:
    enum Slot {
        StylusSizeCurve,
        StylusOpacityCurve,
        StylusFlowCurve,
        StylusScatterCurve,
        StylusPatternOpacityCurve,
        StylusConstantPaintCurve,
        StylusWetnessCurve,
        StylusLeakCurve,
        StylusStampContrastCurve,
        StylusSqueezeCurve,
        StylusAngleCurve,
        StylusSizeTiltCurve,
        StylusOpacityTiltCurve,
        StylusFlowTiltCurve,
        StylusScatterTiltCurve,
        StylusPatternOpacityTiltCurve,
        StylusConstantPaintTiltCurve,
        StylusWetnessTiltCurve,
        StylusLeakTiltCurve,
        StylusStampContrastTiltCurve,
        StylusSqueezeTiltCurve,
        StylusAuxColorTiltCurve,
        StylusAuxColorCurve,
        StylusHueCurve,
        StylusSaturationCurve,
        StylusBrightnessCurve,
        StylusLabLCurve,
        StylusLabACurve,
        StylusLabBCurve,
        StylusHueTiltCurve,
        StylusSaturationTiltCurve,
        StylusBrightnessTiltCurve,
        StylusLabLTiltCurve,
        StylusLabATiltCurve,
        StylusLabBTiltCurve,
    };
    static constexpr int kCount = StylusLabBTiltCurve + 1;
    // The slots a brush's parameter set declares as its objects: all up to the second-colour
    // curve. The colour dynamics' curves after it are kept by the brush alone.
    static constexpr int kParameterSetCount = StylusAuxColorCurve + 1;

    // Slot names in the order of the enumeration ("stylusSizeCurve" ... "stylusLabBTiltCurve").
    static const QStringList& names();
    static QString nameOf(Slot slot) { return names().at(slot); }
    // The slot of a name; false when the name is no curve slot.
    static bool slotNamed(const QString& name, Slot* slot);

    const std::shared_ptr<TavCurvePresetItem>& curve(Slot slot) const { return m_curves[slot]; }
    void store(Slot slot, std::shared_ptr<TavCurvePresetItem> curve) { m_curves[slot] = std::move(curve); }
    // Slots holding independent copies of these curves.
    TavBrushCurveSlots deepCopy() const;

private:
    std::array<std::shared_ptr<TavCurvePresetItem>, kCount> m_curves;
};
