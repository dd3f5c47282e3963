// Replacing a layer's effect stack, and redrawing the whole display.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavMerger.h"

void TavImage3::dirtyDisplayAll()
{
    if (const auto node = displayNode()) node->dirtyAll();
}

void TavImage3::setLayerEffectsEffectsUndoTitle(const std::shared_ptr<TavMerger>& layer, const std::shared_ptr<TavEffects>& effects,
                                                const QString& undoTitle)
{
    const auto old = layer->effects();
    if (old) old->detachFromMerger();
    if (!undoTitle.isNull() && m_undoManager) {
        TavUndoStepGuard step(shared_from_this());
        registerUndo([layer, old, undoTitle](TavImage3& image) { image.setLayerEffectsEffectsUndoTitle(layer, old, undoTitle); });
        step.finalizeWithTitleAuxData(undoTitle);
    }
    layer->setEffects(effects);
    updateLayersTreeView();
    rebuildGraph();
    if (const auto node = layer->hasMergeNode() ? layer->mergeNode() : nullptr) node->dirtyAll();
    refreshCanvasUnlessPreview();
}
