/*
 * Builds one white picture with its notification centre and canvas and installs the result as the
 * shared document controller, whose overrides then hand out these three objects.
 */
#include "app/shell/TLNewDocumentStandIn.h"

#include "app/canvas/TavCanvas.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavNotificationCenter.h"

namespace {
constexpr int kRGBA8 = 5;
constexpr double kResolution = 72;
}  // namespace

std::shared_ptr<TLNewDocumentStandIn> TLNewDocumentStandIn::createWithSize(const TavSize& size)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<TLNewDocumentStandIn> document(new TLNewDocumentStandIn);
    document->m_image = TavImage3::createWithSize(size);
    document->m_center = TavNotificationCenter::create();
    document->m_canvas = TavCanvas::create();
    document->m_image->properties()->addRangedPropertyWithKey(QStringLiteral("resolution"), QStringLiteral("Resolution"), 1, 10000,
                                                              kResolution, 1);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    document->m_canvas->setActive(true);

    const auto& root = document->m_image->rootLayers();
    // The layer is built from the image and the whole picture rectangle, so the image has to exist
    // first; the graph is invalidated once the layer is in the root.
    const auto background = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(
        document->m_image, TavRect(TavPoint::zero(), size), TavColor(1, 1, 1, 1), kRGBA8);
    background->setNameQuiet(QStringLiteral("Background"));
    root->attachMergerAtIndex(background, 0);
    document->m_image->invalidateGraph();
    return document;
}

TavRect TLNewDocumentStandIn::activeDocumentVisibleRect() const
{
    // Zero until both exist. Otherwise clipped to the picture: a canvas showing x from -50 to 150
    // over a picture 100 wide gives 0 to 100.
    if (!m_canvas || !m_image) return TavRect::zero();
    return m_canvas->canvasRectInDocumentSpace().intersection(TavRect(TavPoint::zero(), m_image->size()));
}
