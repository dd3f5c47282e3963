#include "engine/tools/TavFreeTransformTool.h"

#include "engine/image/TavImage3.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavFreeTransformTool, false)

void TavFreeTransformTool::openSession(TavImage3& image) { image.startTransforming(); }

void TavFreeTransformTool::closeSession(TavImage3& image)
{
    if (image.isTransforming()) image.endTransforming();
}
