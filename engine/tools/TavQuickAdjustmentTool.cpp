#include "engine/tools/TavQuickAdjustmentTool.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavEditableAdjustment.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavQuickAdjustmentTool, false)

QString TavQuickAdjustmentTool::controllerName() const
{
    const auto image = activeImage();
    if (!image || !image->isQuickAdjusting()) return {};
    const auto adjustment = std::dynamic_pointer_cast<TavEditableAdjustment>(image->activeQuickAdjustment());
    return adjustment ? adjustment->controllerName() : QString();
}

void TavQuickAdjustmentTool::closeSession(TavImage3& image)
{
    if (image.isQuickAdjusting()) image.cancelQuickAdjustment();
}
