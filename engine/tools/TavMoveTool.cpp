#include "engine/tools/TavMoveTool.h"

#include "engine/image/TavImage3.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavMoveTool, false)

void TavMoveTool::applyMovingLayerPartIfNecessary()
{
    if (const auto image = activeImage()) applyPendingMove(*image);
}

void TavMoveTool::applyPendingMove(TavImage3& image)
{
    if (image.movingLayerPart()) image.applyMovingLayerPartWithUndoTitle(QStringLiteral("Move"));
}
