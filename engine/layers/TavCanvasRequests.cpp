/*
 * Turns calls from the layer code into notifications on the active document's centre. The centre
 * is looked up at every post, so a request goes to whichever document is active at that moment and
 * is not kept for a later one. Requests with a value carry it in a map, whose keys the receiver
 * has to match.
 */
#include "engine/layers/TavCanvasRequests.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TavNotificationCenter.h"

// Both flags are in every post, so a synchronous partial refresh arrives as full false and
// synchronously true.
void TavCanvasRequests::postRefresh(bool full, bool synchronously)
{
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) {
        center->postNotification(TavNotification(TavCanvasRefreshRequest, QVariantMap{{QStringLiteral("full"), full},
                                                                                      {QStringLiteral("synchronously"), synchronously}}));
    }
}

void TavCanvasRequests::postContentDidChange(bool synchronously)
{
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) {
        center->postNotification(TavNotification(TavCanvasContentDidChange, QVariantMap{{QStringLiteral("synchronously"), synchronously}}));
    }
}

void TavCanvasRequests::updateCanvasContent()
{
    // The content change is posted before the thumbnail refresh. The synchronous variant posts
    // only the first, so its caller has to ask for thumbnails separately.
    postContentDidChange(false);
    updateLayerThumbnails();
}

void TavCanvasRequests::updateCanvasContentSynchronously() { postContentDidChange(true); }

void TavCanvasRequests::updateLayerThumbnails()
{
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) center->postNotificationName(TavLayerThumbnailRefresh);
}

void TavCanvasRequests::layerModified()
{
    // The notification holds only its name, so it does not tell the receiver which layer changed.
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) center->postNotificationName(TavLayerDidModify);
}

void TavCanvasRequests::startLayerModification()
{
    // No state is kept here, so the caller must pair this with finishLayerModification.
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) center->postNotificationName(TavLayerDidStartModifying);
}

void TavCanvasRequests::finishLayerModification()
{
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) center->postNotificationName(TavLayerDidEndModifying);
}

void TavCanvasRequests::scaleToFit()
{
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) center->postNotificationName(TavCanvasScaleToFitRequest);
}

void TavCanvasRequests::scaleToFill()
{
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) center->postNotificationName(TavCanvasScaleToFillRequest);
}

void TavCanvasRequests::mirror(bool mirrored)
{
    // The value is the wanted state and not a toggle, so repeating a call asks for the same
    // result.
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter())
        center->postNotification(TavNotification(TavCanvasMirrorRequest, QVariantMap{{QStringLiteral("mirror"), mirrored}}));
}
