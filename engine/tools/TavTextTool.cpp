#include "engine/tools/TavTextTool.h"

#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavTextTool, false)

void TavTextTool::closeSession(TavImage3& image)
{
    if (!image.isTyping()) return;
    image.sessions().applyTypingWithUndoTitle(QStringLiteral("Edit Text"));
    image.sessions().endTyping();
}
