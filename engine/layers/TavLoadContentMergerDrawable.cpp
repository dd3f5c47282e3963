// The drawable of a raster layer: making, attaching, detaching and clearing it, and copying the
// layer's pixels into it.

#include "engine/layers/TavLoadContentMerger.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavDrawableTool.h"

void TavLoadContentMerger::addDrawableWithModeAndClass(int mode, const std::function<std::shared_ptr<TavDrawable3>()>& drawableClass)
{
    // The rules of the mode decide the pixel format, the auxiliary drawables and whether the
    // layer's pixels are copied in. Format 0 means that the mode gets no drawable, and a layer
    // that already has one keeps it.
    const TavDrawable3::ModeRules rules = TavDrawable3::rulesForMode(mode);
    if (m_drawable || rules.format == 0) return;
    const auto owner = image();
    const auto layer = std::static_pointer_cast<TavLoadContentMerger>(self());
    auto drawable = TavDrawable3::createWithClassImageMergerFormat(drawableClass, owner, layer, rules.format);
    if (!drawable) return;
    // Stored before the copy below, because copyContentToDrawableIfNecessary works on m_drawable
    // and does nothing while it is null.
    m_drawable = drawable;
    drawable->setNameQuiet(QStringLiteral("Drawable"));
    // The mode must be set before the copy step too, since drawableNeedsLayerCopy looks up the
    // rules by the drawable's own mode.
    drawable->setDrawableMode(mode);
    // The drawable takes the layer's rect and tile offset before its tile data is updated. Later
    // changes reach it through the setters of the layer, which pass them on to each drawable part.
    drawable->setRectInDocumentSpace(rectInDocumentSpace());
    drawable->setOffsetToDocumentTopLeftCornerInDocumentSpace(offsetToDocumentTopLeftCornerInDocumentSpace());
    drawable->updateTilesData();
    if (rules.auxFormat != 0) {
        drawable->addAuxDrawableWithFormat(rules.auxFormat);
        drawable->addAuxFinalizeDrawableWithFormat(rules.auxFinalizeFormat);
        drawable->forEachAuxDrawable([](TavAuxDrawable& aux) { aux.prepare(); });
    }
    // A tool that sets its brush reloads the drawable's content itself, the layer's pixels included.
    const auto tool = TavDrawableTool::activeTool();
    if (!tool || !tool->brushWillBeSet()) copyContentToDrawableIfNecessary();
    // Only stroke drawables take the tool's parameters, and not while the image has a preview. A
    // layer without an image counts as having no preview.
    if (tool && drawable->isStrokeDrawable() && !(owner && owner->preview())) tool->updateParametersOfDrawable(*drawable);
    if (owner) owner->invalidateGraph();
    drawable->prepare();
}

// Takes over an existing drawable, such as one returned by detachDrawable. That method cleared the
// merger of the drawable and of its auxiliary drawables, so both are pointed at this layer here,
// before the layer's pixels are copied.
void TavLoadContentMerger::attachDrawable(const std::shared_ptr<TavDrawable3>& drawable)
{
    if (!drawable) return;
    const auto layer = std::static_pointer_cast<TavLoadContentMerger>(self());
    m_drawable = drawable;
    drawable->setMerger(layer);
    drawable->forEachAuxDrawable([&](TavAuxDrawable& aux) { aux.setMerger(layer); });
    drawable->updateOperationsParameters();
    copyContentToDrawableIfNecessary();
    if (const auto owner = image()) owner->invalidateGraph();
    drawable->dirtyAllMipmapNodesInRect(TavRect::infinite());
    drawable->contentNode()->dirtyAll();
}

// Gives the drawable to the caller still usable: its nodes are disconnected and its merger is
// cleared, but cleanup() is not called. deleteDrawable is the variant that does clean up.
std::shared_ptr<TavDrawable3> TavLoadContentMerger::detachDrawable()
{
    if (!m_drawable) return nullptr;
    auto drawable = std::move(m_drawable);
    m_drawable.reset();
    drawable->contentNode()->dirtyAll();
    drawable->setMerger(nullptr);
    drawable->forEachAuxDrawable([](TavAuxDrawable& aux) { aux.setMerger(nullptr); });
    drawable->disconnectNodes();
    if (const auto owner = image()) owner->invalidateGraph();
    return drawable;
}

void TavLoadContentMerger::deleteDrawable()
{
    if (!m_drawable) return;
    // The local pointer keeps the drawable alive for the teardown, while the layer already counts
    // as having none when the graph is invalidated.
    const auto drawable = std::move(m_drawable);
    m_drawable.reset();
    drawable->contentNode()->dirtyAll();
    drawable->disconnectNodes();
    drawable->cleanup();
    if (const auto owner = image()) owner->invalidateGraph();
}

bool TavLoadContentMerger::drawableNeedsLayerCopy() const
{
    // Asks for the mode each time, so the answer follows a change of the drawable's mode. Without
    // a drawable it is false.
    return m_drawable && TavDrawable3::rulesForMode(m_drawable->drawableMode()).copiesLayer;
}

void TavLoadContentMerger::copyContentToDrawableIfNecessary()
{
    if (drawableNeedsLayerCopy()) copyContentToDrawableOrAuxDrawable(true);
}

// Copies the layer's pixels into the drawable and marks both nodes dirty over an infinite rect, so
// the whole of each is drawn again. Callers with more to change pass false for refresh, which
// avoids a synchronous redraw of a half-finished state.
void TavLoadContentMerger::copyContentToDrawableOrAuxDrawable(bool refresh)
{
    if (!m_drawable) return;
    m_drawable->copyContentFromMerger(std::static_pointer_cast<TavContentMerger>(self()));
    contentNode()->dirtyRect(TavRect::infinite());
    m_drawable->contentNode()->dirtyRect(TavRect::infinite());
    if (refresh) TavCanvasRequests::fullRefreshSynchronously();
}

void TavLoadContentMerger::clearDrawableAndRefresh()
{
    if (!m_drawable) return;
    // For a mode that copies the layer, a cleared drawable holds the layer's pixels again, not
    // emptiness. Simply emptying it would lose the layer's content from the drawable.
    if (drawableNeedsLayerCopy()) {
        copyContentToDrawableOrAuxDrawable(false);
    } else {
        m_drawable->clear();
    }
    m_drawable->clearOtherData();
    m_drawable->contentNode()->dirtyAll();
    m_drawable->forEachAuxDrawable([](TavAuxDrawable& aux) {
        aux.clear();
        aux.contentNode()->dirtyAll();
    });
    TavCanvasRequests::refresh();
}

// Resets the drawable as clearDrawableAndRefresh does, but requests no refresh of the canvas.
void TavLoadContentMerger::prepareDrawableForAutoshapeUpdate()
{
    if (!m_drawable) return;
    if (drawableNeedsLayerCopy()) {
        copyContentToDrawableOrAuxDrawable(false);
    } else {
        m_drawable->clear();
        m_drawable->contentNode()->dirtyRect(TavRect::infinite());
        if (const auto& aux = m_drawable->auxDrawable()) aux->clear();
    }
    m_drawable->clearOtherData();
}

// Calls the function for the drawable first and then for its auxiliary drawables, never for the
// layer itself. Without a drawable nothing is called, so callers need no check.
void TavLoadContentMerger::forEachDrawablePart(const std::function<void(TavLoadContentMerger&)>& function) const
{
    if (!m_drawable) return;
    function(*m_drawable);
    m_drawable->forEachAuxDrawable(function);
}
