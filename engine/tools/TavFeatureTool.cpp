/*
 * Leaving the tool cancels the image's featurable, provided a feature is running and that object
 * still exists.
 */
#include "engine/tools/TavFeatureTool.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/sessions/TavImageSessions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavFeatureTool, false)

void TavFeatureTool::closeSession(TavImage3& image)
{
    if (image.isFeaturing() && image.sessions().featurable()) image.sessions().featurable()->cancel();
}
