#include "engine/tools/TavAdjustmentTool.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavEditableAdjustment.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavAdjustmentTool, false)

QString TavAdjustmentTool::controllerName() const
{
    const auto image = activeImage();
    if (!image || !image->isLayerAdjusting()) return {};
    const auto adjustment = std::dynamic_pointer_cast<TavEditableAdjustment>(image->adjustmentTypeActiveLayer());
    return adjustment ? adjustment->controllerName() : QString();
}

void TavAdjustmentTool::closeSession(TavImage3& image)
{
    if (image.isLayerAdjusting()) image.cancelLayerAdjusting();
}
