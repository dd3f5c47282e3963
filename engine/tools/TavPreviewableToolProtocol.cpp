/*
 * Carries out the two steps that redrawPreview needs from the node and the canvas; a null node is
 * skipped, and the canvas is refreshed regardless.
 */
#include "engine/tools/TavPreviewableToolProtocol.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"

void TavPreviewableToolProtocol::dirtyAll(const std::shared_ptr<TavNode3>& node)
{
    if (node) node->dirtyAll();
}

void TavPreviewableToolProtocol::refreshCanvasSynchronously() { TavCanvasRequests::refreshSynchronously(); }
