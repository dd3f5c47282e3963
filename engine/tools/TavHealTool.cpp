/*
 * Registers the heal tool and words its request for a source, with both texts looked up in the
 * "Alerts" table, so changing them here changes the lookup keys.
 */
#include "engine/tools/TavHealTool.h"

#include "platform/TavLocalization.h"
#include "util/TavRequests.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavHealTool, false)

void TavHealTool::showSourceAlert() const
{
    TavShowAlert(TavLocalization::tr("Alerts", "Select Heal Source"),
                 TavLocalization::tr("Alerts", "First you have to click-and-hold or option-click on the area you want to heal (clone) the "
                                               "pixels from. You can use pixels from current layer, or from any other layer."));
}
