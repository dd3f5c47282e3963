/*
 * Connects the undo manager's four notifications to the step protocol in details. The two "will"
 * handlers load the details to restore, and the shared "did" handler passes them to the image, so
 * a "did" relies on its matching "will" having run first. Each handler goes through
 * activeImageOfSender, which filters out foreign managers and step removal.
 */
#include "engine/image/TavUndoHooks.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

std::shared_ptr<TavUndoHooks> TavUndoHooks::create()
{
    // A plain new, because std::make_shared cannot reach the private constructor.
    const std::shared_ptr<TavUndoHooks> hooks(new TavUndoHooks());
    const auto center = TavNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(hooks, &TavUndoHooks::willUndo, TavUndoManager::WillUndoChangeNotification);
    center->addObserverSelectorNameObject(hooks, &TavUndoHooks::willRedo, TavUndoManager::WillRedoChangeNotification);
    center->addObserverSelectorNameObject(hooks, &TavUndoHooks::didUndoOrRedo, TavUndoManager::DidUndoChangeNotification);
    center->addObserverSelectorNameObject(hooks, &TavUndoHooks::didUndoOrRedo, TavUndoManager::DidRedoChangeNotification);
    return hooks;
}

std::shared_ptr<TavImage3> TavUndoHooks::activeImageOfSender(const TavNotification& notification)
{
    if (details::isRemovingUndo()) return nullptr;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Compared by pointer: the sender must be the very manager the active image holds.
    if (!image || image->undoManager() != notification.object<TavUndoManager>()) return nullptr;
    return image;
}

void TavUndoHooks::willUndo(const TavNotification& notification)
{
    if (const auto image = activeImageOfSender(notification)) details::startUndo(*image->undoManager());
}

void TavUndoHooks::willRedo(const TavNotification& notification)
{
    if (const auto image = activeImageOfSender(notification)) details::startRedo(*image->undoManager());
}

// One handler serves both directions because startUndo and startRedo fill the same slot.
void TavUndoHooks::didUndoOrRedo(const TavNotification& notification)
{
    const auto image = activeImageOfSender(notification);
    if (!image) return;
    TavUndoManager& undoManager = *image->undoManager();
    if (undoManager.isUndoing() || undoManager.isRedoing()) details::finishToUndoOrRedoWithImage(undoManager, image);
}
