/*
 * Works out, on each call and from the active image's state, which object is being edited, and
 * keeps no pointer to it. The colour methods all go through colorOwner, which narrows
 * propertiesOwner, so the colour and the properties belong to the same object. closeSession ends a
 * quick adjustment by cancelling it.
 */
#include "engine/tools/TavQuickAdjustmentTool.h"

#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/presets/TavPresetItem.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavQuickAdjustmentTool, false)

std::shared_ptr<TavEditableAdjustment> TavQuickAdjustmentTool::editedAdjustment() const
{
    const auto image = activeImage();
    // An adjustment layer being edited doesn't count here, although propertiesOwner would return
    // it.
    if (!image || !image->isQuickAdjusting()) return nullptr;
    return std::dynamic_pointer_cast<TavEditableAdjustment>(image->sessions().activeQuickAdjustment());
}

std::shared_ptr<TavMerger> TavQuickAdjustmentTool::propertiesOwner() const
{
    const auto image = activeImage();
    if (!image) return nullptr;
    // The edited adjustment layer is the image's active layer, so it is found there and not among
    // the sessions.
    if (image->isLayerAdjusting()) return image->activeLayer();
    if (image->isQuickAdjusting()) return image->sessions().activeQuickAdjustment();
    return nullptr;
}

std::shared_ptr<TavEditableAdjustment> TavQuickAdjustmentTool::colorOwner() const
{
    // Null both when nothing is being edited and when the owner is no editable adjustment, so
    // callers need a single check.
    return std::dynamic_pointer_cast<TavEditableAdjustment>(propertiesOwner());
}

bool TavQuickAdjustmentTool::needsColor() const
{
    const auto owner = colorOwner();
    // Without an owner the answer is false, so no colour is called for while nothing is edited.
    return owner && owner->needsColor();
}

std::shared_ptr<TavPresetItem> TavQuickAdjustmentTool::colorItem() const
{
    const auto owner = colorOwner();
    // A colour that is not a preset item also comes back as null.
    return owner ? std::dynamic_pointer_cast<TavPresetItem>(owner->color()) : nullptr;
}

void TavQuickAdjustmentTool::setColorItem(const std::shared_ptr<TavPresetItem>& color)
{
    const auto owner = colorOwner();
    if (owner && owner->needsColor()) owner->setColor(color);
}

void TavQuickAdjustmentTool::closeSession(TavImage3& image)
{
    // Works on the image handed in, which need not be the active one, and leaves it alone when no
    // quick adjustment is running.
    if (image.isQuickAdjusting()) image.sessions().cancelQuickAdjustment();
}
