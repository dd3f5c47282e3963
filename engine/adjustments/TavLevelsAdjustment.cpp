/*
 * Registers the levels adjustment during static initialisation and adds what its table leaves
 * open: the channel limit and the alpha flag.
 */
#include "engine/adjustments/TavLevelsAdjustment.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"

namespace {

[[maybe_unused]] const bool levelsAdjustmentRegistered = registerAdjustmentKind<TavLevelsAdjustment>();

}  // namespace

void TavLevelsAdjustment::buildProperties()
{
    TavAdjustmentKind::buildProperties();
    // The table allows channel 5, so an adjustment layer's maximum comes down to 4 here.
    adjustmentparameter::limitChannels(*properties(), isQuickAdjustment());
}

void TavLevelsAdjustment::updateOperationsParameters()
{
    writeParameters();
    if (const auto operation = adjustmentOperation()) operation->setParameterForName(isQuickAdjustment(), QStringLiteral("processAlpha"));
    TavAdjustment2::updateOperationsParameters();
}
