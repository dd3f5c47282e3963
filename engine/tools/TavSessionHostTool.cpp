#include "engine/tools/TavSessionHostTool.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"

std::shared_ptr<TavImage3> TavSessionHostTool::activeImage() { return TavDocumentControllerInterface::currentActiveImage(); }

void TavSessionHostTool::activate()
{
    TavTool::activate();
    if (const auto image = activeImage()) openSession(*image);
}

void TavSessionHostTool::deactivate()
{
    if (const auto image = activeImage()) closeSession(*image);
    TavTool::deactivate();
}
