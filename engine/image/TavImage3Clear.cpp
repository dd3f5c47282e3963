// Clearing the selected area of the selected layers, inpainting a small selection, and the fills
// that go through the fill tool.

#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageFillTool.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"
#include "util/TavRequests.h"

#include <algorithm>

using namespace TavImage3Internals;

namespace {

// A lock on a parent is enough to refuse the layer, as its own lock is.
bool clearCanClearLayer(const TavImage3::MergerPtr& layer) { return layer->isReallyVisible() && !layer->isPixelsLockedInSelfOrParent(); }

}  // namespace

bool TavImage3::editCanClear() const
{
    // Elastifying asks exactly what clearing asks.
    return editCanElastify();
}

void TavImage3::editClear()
{
    // Layers inside a selected group are included, so clearing a group clears its contents.
    const MergerList layers = selectedFullyTransformableLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return;
    // The filter and drawable calls below work on m_activeLayer, so each layer in turn takes that
    // place and the real one is put back after the loop.
    const MergerPtr active = m_activeLayer;
    for (const MergerPtr& layer : layers) {
        // A hidden or locked layer is skipped without stopping the others.
        if (!clearCanClearLayer(layer)) continue;
        m_activeLayer = layer;
        // Has to come after the assignment, because it detaches from the layer that is active now.
        detachDrawable();
        startFilterWithClassApplyFilterWithoutPreview(kClearFilter, true);
        // Takes the drawable off again before the loop moves on, so that this layer does not keep
        // one after losing its place as active layer.
        detachDrawable();
    }
    m_activeLayer = active;
    // Runs after the active layer is back, so the drawable goes to that layer.
    addDrawableIfActiveToolNeedsIt();
}

bool TavImage3::editCanFill() const
{
    if (!m_activeLayer || !m_activeLayer->isLoadContentType() || !m_activeLayer->isEnabled()) return false;
    // Null for content that is not a raster layer. The pixel lock is then not asked about and
    // filling is allowed.
    const MergerPtr raster = layerTypeActiveLayer();
    return !raster || !raster->isPixelsLocked();
}

bool TavImage3::editCanInpaint() const { return editCanFill() && hasSelection(); }

void TavImage3::editInpaint()
{
    // The share is a single-precision ratio compared in double precision: a share whose float lies
    // just above a fifth is refused.
    const double share = m_selectable ? double(m_selectable->percentOfSelectedPixels()) : 0;
    // Without a selectable the share is 0, which passes this test; editCanInpaint is what asks for
    // a selection.
    if (share > kInpaintMaxSelectedShare) {
        TavShowAlert(TavLocalization::tr("Alerts", "Please select no more than 20% of all pixels"),
                     TavLocalization::tr("Alerts", "Inpaint function works only when the number of selected pixels is not greater than 20% of all pixels."));
        return;
    }
    if (const auto controller = TavImageAppController::shared()) controller->startFilter(QStringLiteral("TavInpaintFilter"));
}

void TavImage3::editElastify() { activateToolWithClass(QStringLiteral("TavElastifyTool")); }

void TavImage3::editFill() { activateToolWithClass(QStringLiteral("TavFillTool")); }

void TavImage3::editPatternFill() { activateToolWithClass(QStringLiteral("TavPatternFillTool")); }

void TavImage3::editFillWithCurrentColor()
{
    fillWithFillToolUndoTitle([](TavImageFillTool& tool) { tool.setFillColorToCurrentColor(); }, QStringLiteral("Fill With Current Color"));
}

void TavImage3::editFillWithColorUndoTitle(const TavColor& color, const QString& undoTitle)
{
    // The colour is captured by reference, which holds because setColor is called before this
    // method returns.
    fillWithFillToolUndoTitle([&color](TavImageFillTool& tool) { tool.setFillColor(color); }, undoTitle);
}

void TavImage3::fillWithFillToolUndoTitle(const std::function<void(TavImageFillTool&)>& setColor, const QString& undoTitle)
{
    // A fill tool that is already active is kept. The tool is read again afterwards, since
    // activation need not have produced one.
    if (!TavImageFillTool::activeFillTool()) activateToolWithClass(QStringLiteral("TavFillTool"));
    const auto tool = TavImageFillTool::activeFillTool();
    if (!tool) return;
    const auto properties = tool->fillToolProperties();
    // Opacity, blending and transparency lock are set to fixed values, so what the user last chose
    // in the fill tool does not affect these commands.
    properties->setFloatForKey(1.0f, QStringLiteral("opacity"));
    properties->setIntegerForKey(1, kBlending);
    properties->setBoolForKey(false, QStringLiteral("lockTransparency"));
    setColor(*tool);
    // Comes last, since it finishes the fill with the properties and colour set above and gives
    // the undo step its title.
    tool->doneWithUndoTitle(undoTitle);
}
