#include "engine/brushes/TavBrushPresetItem.h"

#include "engine/brushes/TavBrushPropertyTable.h"
#include "engine/properties/TavProperties.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavBrushPresetItem, true)

const QStringList& TavBrushPresetItem::objectSlotNames()
{
    static const QStringList names{
        "pattern",
        "dynamicColor",
        "stylusSizeCurve",
        "stylusOpacityCurve",
        "stylusFlowCurve",
        "stylusScatterCurve",
        "stylusPatternOpacityCurve",
        "stylusAuxColorCurve",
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
        "stylusAuxColorTiltCurve",
        "stylusConstantPaintTiltCurve",
        "stylusWetnessTiltCurve",
        "stylusLeakTiltCurve",
        "stylusStampContrastTiltCurve",
        "stylusSqueezeTiltCurve",
    };
    return names;
}

void TavBrushPresetItem::buildProperties()
{
    TavPresetItem::buildProperties();
    auto& set = *properties();
    for (const QString& name : objectSlotNames()) set.addObjectNamedNilAllowed(name, name == QLatin1String("pattern"));
    TavBrushPropertyTable::addProperties(set);
}
