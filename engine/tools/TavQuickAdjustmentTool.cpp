#include "engine/tools/TavQuickAdjustmentTool.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavEditableAdjustment.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavQuickAdjustmentTool, false)

std::shared_ptr<TavEditableAdjustment> TavQuickAdjustmentTool::editedAdjustment()
{
    const auto image = activeImage();
    if (!image || !image->isQuickAdjusting()) return nullptr;
    return std::dynamic_pointer_cast<TavEditableAdjustment>(image->activeQuickAdjustment());
}

QString TavQuickAdjustmentTool::controllerName() const
{
    const auto adjustment = editedAdjustment();
    return adjustment ? adjustment->controllerName() : QString();
}

QString TavQuickAdjustmentTool::name() const
{
    const auto adjustment = editedAdjustment();
    return adjustment ? adjustment->adjustmentName() : QStringLiteral("???");
}

void TavQuickAdjustmentTool::hidePreview() { switchAdjustmentPreview(editedAdjustment().get(), false); }
void TavQuickAdjustmentTool::showPreview() { switchAdjustmentPreview(editedAdjustment().get(), true); }

void TavQuickAdjustmentTool::closeSession(TavImage3& image)
{
    if (image.isQuickAdjusting()) image.cancelQuickAdjustment();
}
