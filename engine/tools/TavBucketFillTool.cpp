/*
 * Holds the preset colour the bucket fills with and passes it to the drawable once the base fill
 * tool has written its own parameters.
 */
#include "engine/tools/TavBucketFillTool.h"

#include "engine/drawables/TavBucketDrawable.h"
#include "engine/values/TavColorPresetItem.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavBucketFillTool, false)

std::shared_ptr<TavPresetItem> TavBucketFillTool::colorItem() const { return m_color; }

void TavBucketFillTool::setColorItem(const std::shared_ptr<TavPresetItem>& item)
{
    // An item that is not a colour preset casts to null and is handed on as null.
    replaceColorItem(m_color, std::dynamic_pointer_cast<TavColorPresetItem>(item));
}

void TavBucketFillTool::updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable)
{
    TavSomeFillTool::updateParametersOfDrawable(drawable);
    // A drawable of another type keeps just the base's parameters.
    if (const auto bucket = std::dynamic_pointer_cast<TavBucketDrawable>(drawable)) bucket->setFillColor(m_color);
}
