/*
 * Looks up the active adjustment layer for as long as the image reports a layer adjustment, and
 * cancels that adjustment when the session closes.
 */
#include "engine/tools/TavAdjustmentTool.h"

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavEditableAdjustment.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavAdjustmentTool, false)

std::shared_ptr<TavEditableAdjustment> TavAdjustmentTool::editedAdjustment() const
{
    // Null when no adjustment is running or the layer is not a TavEditableAdjustment.
    return std::dynamic_pointer_cast<TavEditableAdjustment>(propertiesOwner());
}

std::shared_ptr<TavMerger> TavAdjustmentTool::propertiesOwner() const
{
    const auto image = activeImage();
    return image && image->isLayerAdjusting() ? image->layers().adjustmentTypeActiveLayer() : nullptr;
}

void TavAdjustmentTool::closeSession(TavImage3& image)
{
    if (image.isLayerAdjusting()) image.sessions().cancelLayerAdjusting();
}
