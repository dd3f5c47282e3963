#include "engine/tools/TavElastifyTool.h"

#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavElastifyTool, false)

void TavElastifyTool::openSession(TavImage3& image) { image.sessions().startElastifying(); }

void TavElastifyTool::closeSession(TavImage3& image)
{
    if (image.isElastifying()) image.sessions().endElastifying();
}
