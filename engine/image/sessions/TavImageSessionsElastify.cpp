// The elastify commit: the selected fully transformable layers are rendered through their
// elastify previews into their own pixels as one undo step, the tool's vectors becoming the last
// filter; repeating the last elastify; the menu check; and the document's zoom commands.

#include "engine/image/sessions/TavImageSessions.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavMerger.h"

#include <algorithm>
#include <cmath>

namespace {

// One vector for about every 4 x 4 pixels, between 2 and 1000 per side.
constexpr double kPixelsPerVector = 4;
constexpr double kMinVectorsPerSide = 2;
constexpr double kMaxVectorsPerSide = 1000;

// The elastify tool when it is the active tool; null otherwise.
std::shared_ptr<TavImageElastifyTool> activeElastifyTool()
{
    const auto& tools = TavImageSessionTools::shared();
    const auto elastify = tools ? tools->elastifyTool() : nullptr;
    return elastify && tools->activeToolClassName() == elastify->className() ? elastify : nullptr;
}

}  // namespace

bool TavImageSessions::editCanElastify() const
{
    const MergerList layers = m_image.layers().selectedFullyTransformableLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return false;
    if (std::any_of(layers.cbegin(), layers.cend(), [](const MergerPtr& layer) { return layer->isPixelsLockedInSelfOrParent(); })) return false;
    return std::any_of(layers.cbegin(), layers.cend(), [](const MergerPtr& layer) { return layer->isReallyVisible(); });
}

TavRect TavImageSessions::contentBoundsOfSelectedFullyTransformableLayersInclLayersFromSelectedGroup() const
{
    TavRect bounds = TavRect::null();
    for (const auto& merger : m_image.layers().selectedFullyTransformableLayersInclLayersFromSelectedGroup())
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) bounds = bounds.unionWith(layer->contentBoundsInDocumentSpace());
    return bounds;
}

TavRect TavImageSessions::elastifyContentBounds() const
{
    const TavSize size = m_image.size();
    return TavRect(0, 0, size.width, size.height).unionWith(contentBoundsOfSelectedFullyTransformableLayersInclLayersFromSelectedGroup());
}

TavRect TavImageSessions::elastifyVectorsRect() const
{
    const TavRect bounds = elastifyContentBounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    // std::round rounds halves away from zero. The longer side decides the scale down to the
    // largest grid; a side below one vector still gets the smallest grid, with no division by
    // a zero side.
    const double quarterWidth = std::round(width / kPixelsPerVector);
    const double quarterHeight = std::round(height / kPixelsPerVector);
    const double longer = std::max(quarterWidth, quarterHeight);
    const double scale = longer > 0 ? std::min(kMaxVectorsPerSide / longer, 1.0) : 1.0;
    const auto vectors = [&](double quarter) { return std::clamp(std::ceil(scale * quarter), kMinVectorsPerSide, kMaxVectorsPerSide); };
    const double columns = vectors(quarterWidth);
    const double rows = vectors(quarterHeight);
    const auto origin = [](double count, double side, double at) { return side > 0 ? std::round(count / side * at) : 0.0; };
    return TavRect(origin(columns, width, bounds.origin.x), origin(rows, height, bounds.origin.y), columns, rows);
}

void TavImageSessions::applyElastifyingWithUndoTitleCompletion(const QString& title, std::function<void()> completion)
{
    const auto elastify = activeElastifyTool();
    if (!elastify || elastify->isOriginalShown()) return;
    // The tool's vectors become the last filter before the step opens.
    saveLastElastify();
    commitPreviewsWithUndoTitleCompletion(title, "TavImage3::applyElastifyingWithUndoTitleCompletion", std::move(completion), [](TavImage3& image) {
        // The selection is left as it is.
        image.sessions().applyTransformingOfLayers(image.layers().selectedFullyTransformableLayersInclLayersFromSelectedGroup());
    });
}

void TavImageSessions::applyLastElastify()
{
    const auto& tools = TavImageSessionTools::shared();
    const auto elastify = tools ? tools->elastifyTool() : nullptr;
    if (!elastify) return;
    // Activating the tool starts an elastify session.
    tools->setActiveToolWithClass(elastify->className());
    if (!activeElastifyTool()) return;
    elastify->restoreVectors();
    applyElastifyingWithUndoTitleCompletion(QStringLiteral("Elastify"), [] {
        if (const auto& sessionTools = TavImageSessionTools::shared()) sessionTools->setActiveToolToPrevious();
    });
}
