// The marching ants of the selection mask: traced on demand from a RAM copy of the mask and
// handed to the canvas group by group.

#include "engine/layers/TavSelectable.h"

#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavSelectionRenderer.h"

// Traces the outline of the mask lazily and serves it to the canvas. Changes to the mask or the
// document-space delta only raise a stale flag; the next query or request for points runs
// renderIfNeed, which locks the mask for reading, traces it and clears the flag. The renderer is
// created on first use and kept.
TavSelectionRenderer& TavSelectable::selectionRenderer()
{
    if (!m_selectionRendererLazy) m_selectionRendererLazy = TavSelectionRenderer::createWithSelection(std::static_pointer_cast<TavSelectable>(self()));
    return *m_selectionRendererLazy;
}

void TavSelectable::updateMarchingAnts()
{
    m_needAntsRender = true;
    TavCanvasRequests::refresh();
}

void TavSelectable::changed()
{
    TavLoadContentMerger::changed();
    // Unlike updateMarchingAnts, this marks the trace stale without requesting a canvas refresh
    // itself.
    m_needAntsRender = true;
}

void TavSelectable::renderIfNeed()
{
    if (!m_needAntsRender) return;
    TavSelectionRenderer& renderer = selectionRenderer();
    lockToRead();
    renderer.renderMarchingAntsWithDelta(m_marchingAntsDelta);
    unlock();
    m_needAntsRender = false;
}

bool TavSelectable::isAnythingSelected()
{
    renderIfNeed();
    return selectionRenderer().isAnythingSelected();
}

void TavSelectable::setMarchingAntsDelta(TavPoint delta)
{
    if (delta == m_marchingAntsDelta) return;
    m_marchingAntsDelta = delta;
    updateMarchingAnts();
}

TavPointGroup TavSelectable::getMarchingAntsForGroup(int group)
{
    // A trace made for another view is stale even if the mask is unchanged. isAnythingSelected
    // skips this test.
    if (m_selectionRendererLazy && !m_selectionRendererLazy->isTracedForView(TavSelectionRenderer::activeView())) m_needAntsRender = true;
    renderIfNeed();
    const TavSelectionRenderer::Points points = selectionRenderer().getPointsWithDelta(group, m_marchingAntsDeltaInScreenSpace);
    return {points.points, points.count, points.rebuilt};
}

void TavSelectable::setPerspectiveTransform(const TavPerspectiveTransform& transform)
{
    TavLoadContentMerger::setPerspectiveTransform(transform);
    selectionRenderer().setPerspectiveTransform(transform);
}
