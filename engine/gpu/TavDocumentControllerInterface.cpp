/*
 * Keeps one process-wide controller and answers questions about the active document through it.
 * The setter replaces the shared pointer, and each currentActive function forwards to the
 * controller or returns null or a zero rectangle when there is none.
 */
#include "engine/gpu/TavDocumentControllerInterface.h"

namespace {
std::shared_ptr<TavDocumentControllerInterface>& installed()
{
    // Built on first use, so a caller running during static initialisation still finds a valid,
    // empty pointer.
    static std::shared_ptr<TavDocumentControllerInterface> controller;
    return controller;
}
}  // namespace

std::shared_ptr<TavDocumentControllerInterface> TavDocumentControllerInterface::sharedDocumentController()
{
    return installed();
}

void TavDocumentControllerInterface::setSharedDocumentController(std::shared_ptr<TavDocumentControllerInterface> controller)
{
    installed() = std::move(controller);
}

std::shared_ptr<TavImage3> TavDocumentControllerInterface::currentActiveImage()
{
    // The local copy shares ownership, so the controller outlives the call even if another is
    // installed meanwhile.
    const auto controller = installed();
    return controller ? controller->activeImage() : nullptr;
}

std::shared_ptr<TavNotificationCenter> TavDocumentControllerInterface::currentActiveCenter()
{
    const auto controller = installed();
    return controller ? controller->activeCenter() : nullptr;
}

std::shared_ptr<TavCanvas> TavDocumentControllerInterface::currentActiveCanvas()
{
    const auto controller = installed();
    return controller ? controller->activeCanvas() : nullptr;
}

TavRect TavDocumentControllerInterface::currentActiveDocumentVisibleRect()
{
    const auto controller = installed();
    return controller ? controller->activeDocumentVisibleRect() : TavRect::zero();
}
