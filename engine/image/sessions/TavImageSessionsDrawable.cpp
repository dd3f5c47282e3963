// The painting drawable of the active raster layer: which one the active tool needs, its refresh
// before processing, and setting a drawable aside so that the next layer of the same geometry
// reuses it instead of building a new one.

#include "engine/image/sessions/TavImageSessions.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavTypeName.h"

namespace {
// Passes a painting drawable between the active raster layer, the layer that was active before and
// the single spare slot m_detachedDrawable. A spare is reused only if its class, mode, rectangle
// and offset fit the active tool and layer; otherwise it is cleaned up and the layer gets a new
// one. The methods that take a drawable off a layer commit the pending stroke first, while the
// drawable is still in place. A layer of another type, or none, gives null in the cast here.
std::shared_ptr<TavLoadContentMerger> asRasterLayer(const std::shared_ptr<TavMerger>& merger)
{
    return merger && merger->isLayerType() ? std::static_pointer_cast<TavLoadContentMerger>(merger) : nullptr;
}
}  // namespace

std::shared_ptr<TavDrawable3> TavImageSessions::activeDrawable() const
{
    const auto layer = asRasterLayer(m_image.m_activeLayer);
    return layer ? layer->drawable() : nullptr;
}

bool TavImageSessions::canUseDrawableForMerger(const std::shared_ptr<TavDrawable3>& drawable, const MergerPtr& merger) const
{
    const auto layer = asRasterLayer(merger);
    const auto tool = TavImageActiveTool::activeTool();
    if (!layer || !drawable || !tool) return false;
    // The exact class: a drawable of a subclass paints differently.
    return demangledTypeName(typeid(*drawable)) == tool->drawableClass() && tool->drawableMode() == drawable->drawableMode() &&
           drawable->rectInDocumentSpace() == layer->rectInDocumentSpace() &&
           drawable->offsetToDocumentTopLeftCornerInDocumentSpace() == layer->offsetToDocumentTopLeftCornerInDocumentSpace();
}

bool TavImageSessions::canUseCurrentDrawableForMerger(const MergerPtr& merger) const
{
    const auto drawable = activeDrawable();
    return drawable && canUseDrawableForMerger(drawable, merger);
}

void TavImageSessions::addDrawableIfActiveToolNeedsIt()
{
    const auto tool = TavImageActiveTool::activeTool();
    if (!tool || tool->drawableMode() == 1) return;
    if (const auto layer = asRasterLayer(m_image.m_activeLayer)) {
        // An empty slot fails this test too; the cleanup in the other branch then does nothing and
        // a new drawable is built.
        if (canUseDrawableForMerger(m_detachedDrawable, layer)) {
            layer->attachDrawable(m_detachedDrawable);
            // The layer owns the drawable from here on. Left in the slot, it would be cleaned up
            // by the next cleanupDetachedDrawable while the layer still paints with it.
            m_detachedDrawable.reset();
        } else {
            cleanupDetachedDrawable();
            layer->addDrawableWithModeAndClass(tool->drawableMode(), TavDrawable3::classNamed(tool->drawableClass()));
        }
        tool->prepare();
    } else if (m_image.m_activeLayer) {
        // A layer that is not a raster layer cannot take the spare, so it is released. With no
        // active layer at all it is kept.
        cleanupDetachedDrawable();
    }
}

void TavImageSessions::prepareToProcess()
{
    const auto tool = TavImageActiveTool::activeTool();
    if (!tool || tool->isFillOrSelectionTool()) return;
    const auto drawable = activeDrawable();
    if (drawable && drawable->isStrokeDrawable()) tool->refreshStrokeDrawableBeforeProcessing(*drawable);
}

void TavImageSessions::detachDrawable()
{
    m_image.commitPendingStroke();
    const auto layer = asRasterLayer(m_image.m_activeLayer);
    if (!layer || !layer->drawable()) return;
    // Taken off the layer before the slot is emptied, so that the older spare is cleaned up and
    // the new one then takes its place. Without a drawable on the layer, the early return above
    // keeps the older spare.
    auto drawable = layer->detachDrawable();
    cleanupDetachedDrawable();
    m_detachedDrawable = std::move(drawable);
}

void TavImageSessions::deleteDrawableIfExists()
{
    m_image.commitPendingStroke();
    detachDrawable();
    if (const auto layer = asRasterLayer(m_image.m_activeLayer)) layer->deleteDrawable();
}

// Expects the new layer to be active already. It does not check that the drawable fits that layer;
// canUseCurrentDrawableForMerger answers this, but only while the old layer is still the active
// one.
void TavImageSessions::moveDrawableFromLayer(const MergerPtr& previous)
{
    m_image.commitPendingStroke();
    cleanupDetachedDrawable();
    const auto from = asRasterLayer(previous);
    const auto drawable = from ? from->detachDrawable() : nullptr;
    const auto layer = asRasterLayer(m_image.m_activeLayer);
    if (!layer || !drawable) return;
    layer->attachDrawable(drawable);
    if (const auto tool = TavImageActiveTool::activeTool()) tool->prepare();
}

void TavImageSessions::cleanupDetachedDrawable()
{
    if (!m_detachedDrawable) return;
    // The nodes leave the graph before the drawable's resources are cleaned up, so that the graph
    // does not refer to a drawable already torn down.
    m_detachedDrawable->disconnectNodes();
    m_detachedDrawable->cleanup();
    m_detachedDrawable.reset();
}

void TavImageSessions::updateActiveLayerSizeIfNecessary()
{
    const auto layer = asRasterLayer(m_image.m_activeLayer);
    if (!layer) return;
    layer->updateSizeIfNecessary();
    // Reached only with an active raster layer; for other layers the selection's size is not
    // updated here either.
    if (m_image.m_selectable) m_image.m_selectable->updateSizeIfNecessary();
}
