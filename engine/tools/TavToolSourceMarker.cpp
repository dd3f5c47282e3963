/*
 * Keeps one cross on the canvas at a tool's source point and names that point in the info bar.
 * Picking runs from beginPicking through continuePicking to endPicking; the cross is made when
 * first shown and reused until remove drops it. Two static functions serve the sampling itself, by
 * reading an event's location and by finding a layer's pixels.
 */
#include "engine/tools/TavToolSourceMarker.h"

#include "engine/canvas/TavCrossHelper.h"
#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/tools/TavTool.h"
#include "util/TavRequests.h"

#include <cmath>

TavToolSourceMarker::TavToolSourceMarker(QString infoFormat) : m_infoFormat(std::move(infoFormat)) {}

TavPoint TavToolSourceMarker::location() const { return m_crossHelper ? m_crossHelper->locationInDocumentSpace() : TavPoint(); }

void TavToolSourceMarker::showAt(TavTool& tool, const TavPoint& location)
{
    if (!m_crossHelper) {
        m_crossHelper = TavCrossHelper::create();
        m_crossHelper->setMovable(false);
        // The helper is registered with the tool passed in, so remove has to be given the same
        // tool.
        tool.addHelper(m_crossHelper);
    }
    placeAt(location);
    updateInfoWithAutohide(false);
}

void TavToolSourceMarker::beginPicking(TavTool& tool, const TavPoint& location)
{
    m_picking = true;
    showAt(tool, location);
}

void TavToolSourceMarker::continuePicking(const TavPoint& location)
{
    placeAt(location);
    updateInfoWithAutohide(false);
}

void TavToolSourceMarker::endPicking()
{
    m_picking = false;
    updateInfoWithAutohide(true);
}

void TavToolSourceMarker::placeAt(const TavPoint& location)
{
    if (!m_crossHelper) return;
    m_crossHelper->setLocationInDocumentSpace(location);
    // Moving the initial location along leaves the cross with no displacement from its start.
    m_crossHelper->setInitialLocationInDocumentSpace(location);
}

void TavToolSourceMarker::remove(TavTool& tool)
{
    if (!m_crossHelper) return;
    tool.removeHelper(m_crossHelper);
    m_crossHelper.reset();
    // Removal also ends picking without going through endPicking. beginPicking makes the cross, so
    // the early return above does not leave a pick running.
    m_picking = false;
}

void TavToolSourceMarker::updateInfoWithAutohide(bool autohide) const
{
    if (!m_crossHelper) {
        TavHideInfoBar();
        return;
    }
    // A point at (10.5, -2.5) is shown as 11 and -3.
    const TavPoint point = location();
    // std::lround rounds halves away from zero.
    TavShowInfoBar(m_infoFormat.arg(std::lround(point.x)).arg(std::lround(point.y)), autohide);
}

TavPoint TavToolSourceMarker::sampledLocationFromEvent(TavEvent& event)
{
    // The offset is cleared before the location is read, and the caller's event keeps that change.
    event.updateOffset(TavPoint());
    return event.offsetLocation();
}

void TavToolSourceMarker::updateCursorLabel(TavTool& tool)
{
    tool.setToolCursorLabel(TavTool::isOptionKeyDown() ? QStringLiteral("Select %1 Source").arg(tool.name()) : QString());
}

std::shared_ptr<TavTiledBuffer> TavToolSourceMarker::fullResolutionPixelsOf(const TavContentMerger& merger)
{
    const auto node = merger.contentNode();
    // A missing node or a missing mipmap buffer both end in null, so callers must test the result.
    const auto buffer = node ? node->mipmapBuffer() : nullptr;
    return buffer ? buffer->bufferInLevel(1) : nullptr;
}
