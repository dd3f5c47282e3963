/*
 * Caps a brush's flow and its main tip's size through one helper, which sets the property's
 * maximum and then lowers a value left above it. The flow is capped in the brush's own properties,
 * the size in the tip's. A missing property or tip leaves everything as it was.
 */
#include "engine/tools/TavToolBrushLimits.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

#include <algorithm>

namespace {

// Sets the maximum of one property and lowers its value to it when above.
void capPropertyWithQuiet(TavProperties& properties, const QString& key, float maximum, bool quiet)
{
    const auto property = properties.propertyForKey(key);
    if (!property) return;
    if (quiet) {
        properties.disableDelegateAndNotifications();
        property->setMaximumValueQuiet(maximum);
    } else {
        property->setMaximumValue(maximum);
    }
    // The value is written only when above the maximum: with a maximum of 0.6, 0.8 becomes 0.6 and
    // 0.5 stays.
    if (properties.floatForKey(key) > maximum) properties.setFloatForKey(maximum, key);
    if (quiet) properties.enableDelegateAndNotifications();
}

}  // namespace

namespace toolbrushlimits {

void limitFlowWithQuiet(TavBrushPresetItem& brush, bool quiet)
{
    TavProperties& properties = *brush.properties();
    capPropertyWithQuiet(properties, TavBrushKeys::kFlow, properties.floatForKey(TavBrushKeys::kMaxFlow), quiet);
}

void limitTipSizeWithQuiet(TavBrushPresetItem& brush, float maxStampSize, bool quiet)
{
    const auto& tip = brush.stamp();
    if (!tip) return;
    const QString key = tip->sizePropertyName();
    const auto property = tip->properties()->propertyForKey(key);
    // The smaller limit wins: 500 from the tool and 300 from the brush give 300.
    const float maximum = std::min(maxStampSize, brush.properties()->floatForKey(TavBrushKeys::kMaxSize));
    if (!property || property->maximumValue() == maximum) return;
    capPropertyWithQuiet(*tip->properties(), key, maximum, quiet);
}

}  // namespace toolbrushlimits
