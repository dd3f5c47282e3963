#include "engine/tools/TavPreviewableToolProtocol.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavEditableAdjustment.h"

void TavPreviewableToolProtocol::switchAdjustmentPreview(TavEditableAdjustment* adjustment, bool show)
{
    if (!adjustment) return;
    if (show)
        adjustment->showPreview();
    else
        adjustment->hidePreview();
    redrawPreview(adjustment->adjustmentNode(), *adjustment);
}

void TavPreviewableToolProtocol::dirtyAll(const std::shared_ptr<TavNode3>& node)
{
    if (node) node->dirtyAll();
}

void TavPreviewableToolProtocol::refreshCanvasSynchronously() { TavCanvasRequests::refreshSynchronously(); }
