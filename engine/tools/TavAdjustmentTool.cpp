#include "engine/tools/TavAdjustmentTool.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavEditableAdjustment.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavAdjustmentTool, false)

std::shared_ptr<TavEditableAdjustment> TavAdjustmentTool::editedAdjustment() const
{
    const auto image = activeImage();
    if (!image || !image->isLayerAdjusting()) return nullptr;
    return std::dynamic_pointer_cast<TavEditableAdjustment>(image->adjustmentTypeActiveLayer());
}

void TavAdjustmentTool::closeSession(TavImage3& image)
{
    if (image.isLayerAdjusting()) image.cancelLayerAdjusting();
}
