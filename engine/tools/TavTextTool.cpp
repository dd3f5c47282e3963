#include "engine/tools/TavTextTool.h"

#include "engine/image/TavImage3.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavTextTool, false)

void TavTextTool::closeSession(TavImage3& image)
{
    if (!image.isTyping()) return;
    image.applyTypingWithUndoTitle(QStringLiteral("Edit Text"));
    image.endTyping();
}
