// The painting drawable of the active raster layer: which one the active tool needs, its refresh
// before processing, and setting a drawable aside so that the next layer of the same geometry
// reuses it instead of building a new one.

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavTypeName.h"

namespace {
std::shared_ptr<TavLoadContentMerger> asRasterLayer(const std::shared_ptr<TavMerger>& merger)
{
    // The type test is what makes the static cast valid. Null and other layer types give null.
    return merger && merger->isLayerType() ? std::static_pointer_cast<TavLoadContentMerger>(merger) : nullptr;
}
}  // namespace

std::shared_ptr<TavDrawable3> TavImage3::activeDrawable() const
{
    const auto layer = asRasterLayer(m_activeLayer);
    return layer ? layer->drawable() : nullptr;
}

bool TavImage3::canUseDrawableForMerger(const std::shared_ptr<TavDrawable3>& drawable, const MergerPtr& merger) const
{
    const auto layer = asRasterLayer(merger);
    const auto tool = TavImageActiveTool::activeTool();
    // All three are dereferenced below, the drawable also inside typeid, so this test must come
    // first.
    if (!layer || !drawable || !tool) return false;
    // The exact class: a drawable of a subclass paints differently.
    return demangledTypeName(typeid(*drawable)) == tool->drawableClass() && tool->drawableMode() == drawable->drawableMode() &&
           drawable->rectInDocumentSpace() == layer->rectInDocumentSpace() &&
           drawable->offsetToDocumentTopLeftCornerInDocumentSpace() == layer->offsetToDocumentTopLeftCornerInDocumentSpace();
}

bool TavImage3::canUseCurrentDrawableForMerger(const MergerPtr& merger) const
{
    // Asks whether the drawable now on the active layer would also fit another layer;
    // moveDrawableFromLayer does not check this itself.
    const auto drawable = activeDrawable();
    return drawable && canUseDrawableForMerger(drawable, merger);
}

void TavImage3::addDrawableIfActiveToolNeedsIt()
{
    const auto tool = TavImageActiveTool::activeTool();
    // Tools with drawable mode 1 get no drawable here.
    if (!tool || tool->drawableMode() == 1) return;
    if (const auto layer = asRasterLayer(m_activeLayer)) {
        // With nothing set aside this test is false and a new drawable is built.
        if (canUseDrawableForMerger(m_detachedDrawable, layer)) {
            layer->attachDrawable(m_detachedDrawable);
            // The slot is emptied because the layer now uses the drawable; a later
            // cleanupDetachedDrawable would otherwise tear down one in use.
            m_detachedDrawable.reset();
        } else {
            // A spare that does not fit is released before its replacement is built.
            cleanupDetachedDrawable();
            layer->addDrawableWithModeAndClass(tool->drawableMode(), TavDrawable3::classNamed(tool->drawableClass()));
        }
        // The tool is prepared for a reused drawable as well as for a new one.
        tool->prepare();
    } else if (m_activeLayer) {
        cleanupDetachedDrawable();
    }
}

void TavImage3::prepareToProcess()
{
    const auto tool = TavImageActiveTool::activeTool();
    // Fill and selection tools have no stroke to refresh.
    if (!tool || tool->isFillOrSelectionTool()) return;
    const auto drawable = activeDrawable();
    if (drawable && drawable->isStrokeDrawable()) tool->refreshStrokeDrawableBeforeProcessing(*drawable);
}

void TavImage3::commitPendingStroke()
{
    // The delegate is held weakly, so one that has gone away simply means there is nothing to
    // commit.
    if (const auto delegate = m_pendingStrokeDelegate.lock()) delegate->commitPendingStroke();
}

void TavImage3::detachDrawable()
{
    // The stroke is committed while the drawable is still on the layer; once detached it could no
    // longer reach the layer's pixels that way.
    commitPendingStroke();
    const auto layer = asRasterLayer(m_activeLayer);
    // An earlier spare is kept when there is nothing to detach.
    if (!layer || !layer->drawable()) return;
    auto drawable = layer->detachDrawable();
    // There is one slot, so the previous spare is released before the new one takes its place.
    cleanupDetachedDrawable();
    m_detachedDrawable = std::move(drawable);
}

void TavImage3::deleteDrawableIfExists()
{
    commitPendingStroke();
    detachDrawable();
    if (const auto layer = asRasterLayer(m_activeLayer)) layer->deleteDrawable();
}

void TavImage3::moveDrawableFromLayer(const MergerPtr& previous)
{
    // Expects m_activeLayer to be the new layer already, with previous still holding the drawable.
    commitPendingStroke();
    cleanupDetachedDrawable();
    const auto from = asRasterLayer(previous);
    const auto drawable = from ? from->detachDrawable() : nullptr;
    const auto layer = asRasterLayer(m_activeLayer);
    if (!layer || !drawable) return;
    layer->attachDrawable(drawable);
    if (const auto tool = TavImageActiveTool::activeTool()) tool->prepare();
}

void TavImage3::cleanupDetachedDrawable()
{
    if (!m_detachedDrawable) return;
    // The nodes are disconnected before cleanup, so that the graph no longer refers to what is
    // being released.
    m_detachedDrawable->disconnectNodes();
    m_detachedDrawable->cleanup();
    m_detachedDrawable.reset();
}

void TavImage3::updateActiveLayerSizeIfNecessary()
{
    const auto layer = asRasterLayer(m_activeLayer);
    if (!layer) return;
    layer->updateSizeIfNecessary();
    // The selection's size is checked after the layer's, so that the two stay in step.
    if (m_selectable) m_selectable->updateSizeIfNecessary();
}
