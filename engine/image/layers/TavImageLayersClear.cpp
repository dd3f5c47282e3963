// Clearing the selected area of the selected layers, inpainting a small selection, and the fills
// that go through the fill tool.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageFillTool.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"
#include "util/TavRequests.h"

#include <algorithm>

using namespace TavImage3Internals;

namespace {

// A lock on a parent group counts as much as one on the layer itself, and a layer hidden by its
// own state or otherwise not really visible is left uncleared.
bool clearCanClearLayer(const TavImageLayers::MergerPtr& layer) { return layer->isReallyVisible() && !layer->isPixelsLockedInSelfOrParent(); }

}  // namespace

bool TavImageLayers::editCanClear() const
{
    // Elastifying asks exactly what clearing asks.
    return m_image.sessions().editCanElastify();
}

// Runs the clear filter once per layer by making each eligible layer active in turn, since the
// filter is started without naming a layer. The layer that was active before is put back at the
// end.
void TavImageLayers::editClear()
{
    const MergerList layers = selectedFullyTransformableLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return;
    const MergerPtr active = m_image.activeLayer();
    for (const MergerPtr& layer : layers) {
        if (!clearCanClearLayer(layer)) continue;
        // Set directly instead of through activateMerger, so the loop itself leaves the selection
        // as it was.
        m_image.m_activeLayer = layer;
        // Detaching before and after the filter keeps a drawable from being carried from one layer
        // to the next. After the loop the active tool gets one again if it needs it.
        m_image.sessions().detachDrawable();
        m_image.sessions().startFilterWithClassApplyFilterWithoutPreview(kClearFilter, true);
        m_image.sessions().detachDrawable();
    }
    m_image.m_activeLayer = active;
    m_image.addDrawableIfActiveToolNeedsIt();
}

bool TavImageLayers::editCanFill() const
{
    if (!m_image.activeLayer() || !m_image.activeLayer()->isLoadContentType() || !m_image.activeLayer()->isEnabled()) return false;
    const MergerPtr raster = layerTypeActiveLayer();
    // The pixel lock is asked of the layer that layerTypeActiveLayer returns; when it returns
    // null, the checks above decide alone.
    return !raster || !raster->isPixelsLocked();
}

bool TavImageLayers::editCanInpaint() const { return editCanFill() && hasSelection(); }

void TavImageLayers::editInpaint()
{
    // The share is a single-precision ratio compared in double precision: a share whose float lies
    // just above a fifth is refused.
    const double share = m_image.selectable() ? double(m_image.selectable()->percentOfSelectedPixels()) : 0;
    // Without a selectable the share is 0, which passes this test, so the filter is started. With
    // a quarter of the pixels selected the share is 0.25 and the alert is shown instead.
    if (share > kInpaintMaxSelectedShare) {
        TavShowAlert(TavLocalization::tr("Alerts", "Please select no more than 20% of all pixels"),
                     TavLocalization::tr("Alerts", "Inpaint function works only when the number of selected pixels is not greater than 20% of all pixels."));
        return;
    }
    if (const auto controller = TavImageAppController::shared()) controller->startFilter(QStringLiteral("TavInpaintFilter"));
}

void TavImageLayers::editElastify() { activateToolWithClass(QStringLiteral("TavElastifyTool")); }

void TavImageLayers::editFill() { activateToolWithClass(QStringLiteral("TavFillTool")); }

void TavImageLayers::editPatternFill() { activateToolWithClass(QStringLiteral("TavPatternFillTool")); }

void TavImageLayers::editFillWithCurrentColor()
{
    fillWithFillToolUndoTitle([](TavImageFillTool& tool) { tool.setFillColorToCurrentColor(); }, QStringLiteral("Fill With Current Color"));
}

void TavImageLayers::editFillWithColorUndoTitle(const TavColor& color, const QString& undoTitle)
{
    // Capturing the colour by reference holds because the callback is run before
    // fillWithFillToolUndoTitle returns.
    fillWithFillToolUndoTitle([&color](TavImageFillTool& tool) { tool.setFillColor(color); }, undoTitle);
}

// Common path of the direct fills: get a fill tool, reset its options, let the callback choose the
// colour, then commit under the given title.
void TavImageLayers::fillWithFillToolUndoTitle(const std::function<void(TavImageFillTool&)>& setColor, const QString& undoTitle)
{
    if (!TavImageFillTool::activeFillTool()) activateToolWithClass(QStringLiteral("TavFillTool"));
    // Asked again after the switch, because activation may leave no fill tool active; the fill is
    // then dropped.
    const auto tool = TavImageFillTool::activeFillTool();
    if (!tool) return;
    const auto properties = tool->fillToolProperties();
    // These three options overwrite whatever the tool held, so the result does not depend on how
    // it was last used.
    properties->setFloatForKey(1.0f, QStringLiteral("opacity"));
    properties->setIntegerForKey(1, kBlending);
    properties->setBoolForKey(false, QStringLiteral("lockTransparency"));
    setColor(*tool);
    tool->doneWithUndoTitle(undoTitle);
}
