#include "engine/adjustments/TavLevelsAdjustment.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

namespace {

[[maybe_unused]] const bool levelsAdjustmentRegistered = registerAdjustmentKind<TavLevelsAdjustment>();

// The channels an adjustment layer offers: master, red, green and blue.
constexpr float kLayerChannels = 4;

}  // namespace

void TavLevelsAdjustment::buildProperties()
{
    TavAdjustmentKind::buildProperties();
    // Known before the properties are built, and fixed for the adjustment's life: an adjustment
    // layer never processes alpha, so it offers no alpha group.
    if (!isQuickAdjustment()) properties()->propertyForKey(QStringLiteral("channel"))->setMaximumValueQuiet(kLayerChannels);
}

void TavLevelsAdjustment::updateOperationsParameters()
{
    writeParameters();
    if (const auto operation = adjustmentOperation()) operation->setParameterForName(isQuickAdjustment(), QStringLiteral("processAlpha"));
    TavAdjustment2::updateOperationsParameters();
}
