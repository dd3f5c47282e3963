#include "engine/tools/TavMoveTool.h"

#include "engine/image/TavImage3.h"
#include "util/TavRequests.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavMoveTool, false)

void TavMoveTool::applyMovingLayerPartIfNecessary()
{
    if (const auto image = activeImage()) applyPendingMove(*image);
}

void TavMoveTool::applyPendingMove(TavImage3& image)
{
    if (image.movingLayerPart()) image.applyMovingLayerPartWithUndoTitle(QStringLiteral("Move"));
}

bool TavMoveTool::checkAlignAndShowAlert()
{
    const auto image = activeImage();
    if (image && image->canAlign()) return true;
    TavShowAlert(QStringLiteral("Select two or more layers"), QStringLiteral("Align / distribute feature needs multiple layers."));
    return false;
}
