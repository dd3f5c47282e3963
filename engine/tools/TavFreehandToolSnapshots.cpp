// Running part of the stroke machinery ahead of the pen and forgetting it: measuring the end of a
// stroke, the live-spring preview of the lagging tail, and provisional paint for predicted
// samples. Snapshot A holds everything the drawing road changes (with the random sequences and
// the stroke engine's dab counters); snapshot B only the window and the carried state. Both copy
// the state structs whole, so a member added to them is covered without a change here.

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/tools/TavFreehandTool.h"


// Deep copy: each filled slot gets its own node and an empty slot stays null. Sharing the pointers
// would not do, because painting ahead edits nodes in place (freehandPredictedMoveWithEvent calls
// setAnchorPoint on slot 0) and would change the snapshot too.
TavFreehandTool::Window TavFreehandTool::copyOfWindow(const Window& window)
{
    Window copy;
    for (size_t i = 0; i < window.size(); ++i) copy[i] = window[i] ? window[i]->copy() : nullptr;
    return copy;
}

void TavFreehandTool::storePaintingData()
{
    // There is one slot for this snapshot, so two store and restore pairs may follow each other
    // but not nest: a second store would overwrite the first. The smoothers are cloned because the
    // live ones go on taking points during the trial.
    m_paintingData = PaintingData{copyOfWindow(m_pointsToSmooth),
                                  m_pointsIndex,
                                  m_carried,
                                  m_drawing,
                                  TavSmooth::createWithSmooth(*m_smoother),
                                  m_smootherPredicted ? TavSmooth::createWithSmooth(*m_smootherPredicted) : nullptr};
    // These pushes are undone by the pops in restorePaintingData. Every store therefore needs
    // exactly one restore, or the random sequences and dab counters drift from the stroke.
    m_randomizer.pushSeed();
    m_randomizer2.pushSeed();
    m_strokeState->pushCounters();
}

void TavFreehandTool::restorePaintingData()
{
    // Throws before any member is touched, so an unpaired call leaves the stroke as it was.
    if (!m_paintingData) throw std::logic_error("restorePaintingData without storePaintingData");
    PaintingData& data = *m_paintingData;
    m_pointsToSmooth = copyOfWindow(data.points);
    m_pointsIndex = data.pointsIndex;
    m_carried = data.carried;
    m_drawing = data.drawing;
    // The smoothers are moved out, not copied, so the snapshot is spent after one restore and is
    // dropped below.
    m_smoother = std::move(data.smoother);
    m_smootherPredicted = std::move(data.smootherPredicted);
    m_paintingData.reset();
    m_randomizer.popSeed();
    m_randomizer2.popSeed();
    m_strokeState->popCounters();
}

// This lighter snapshot leaves out the smoother, the drawing state and the random seeds. A caller
// that feeds the smoother has to keep the original itself, as the live-spring branch does with
// m_smootherPredicted.
void TavFreehandTool::savePaintPointsData()
{
    m_paintPointsData = PaintPointsData{copyOfWindow(m_pointsToSmooth), m_pointsIndex, m_carried};
    // Tells later samples of the same predicted group that the real window is already kept, so
    // they do not save a window that holds provisional nodes.
    m_predictedSaved = true;
}

void TavFreehandTool::restorePaintPointsData()
{
    if (!m_paintPointsData) throw std::logic_error("restorePaintPointsData without savePaintPointsData");
    m_pointsToSmooth = copyOfWindow(m_paintPointsData->points);
    m_pointsIndex = m_paintPointsData->pointsIndex;
    m_carried = m_paintPointsData->carried;
    m_paintPointsData.reset();
    m_predictedSaved = false;
}

void TavFreehandTool::startCalculatingFullLength()
{
    m_calculatingFullLength = true;
    storePaintingData();
}

// Plays the event as the closing segment, reads the length the stroke reached, then rolls
// everything back. Only the two lengths in m_stroke survive, since m_stroke is not part of the
// snapshot.
void TavFreehandTool::measureLastSegmentWithEvent(const std::shared_ptr<TavEvent>& event)
{
    startCalculatingFullLength();
    m_stroke.lastSegment = true;
    moveWithEvent(event);
    m_stroke.lastSegment = false;
    paintPointsTouch3d(event->stylus(), event->touch3d());
    endCalculatingFullLength();
}

void TavFreehandTool::endCalculatingFullLength()
{
    // The length has to be read before restorePaintingData, which sets m_carried back to its value
    // before the trial.
    m_stroke.strokeFullLength = m_carried.strokeLength;
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    m_stroke.paintPathFullScreenLength = canvas ? canvas->convertDistanceFromDocumentSpace(m_stroke.strokeFullLength) : m_stroke.strokeFullLength;
    restorePaintingData();
    m_calculatingFullLength = false;
}

void TavFreehandTool::finalizeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const float strokeLength = m_carried.strokeLength;
    const float strokeFullLength = m_stroke.strokeFullLength;
    m_finalizing = true;

    // Comes before storePaintingData below because measuring uses the same snapshot slot and
    // empties it again.
    measureLastSegmentWithEvent(event);

    m_stroke.lastSegment = true;
    m_predicted = true;
    storePaintingData();
    // Set after the snapshot was taken, so the mark lasts for this provisional ending only.
    m_drawing.strokeLengthWhenEndingStarted = m_carried.strokeLength;
    const TavPoint pen = event->snappedLocation();
    m_smoother->addPoint(pen.x, pen.y, sharpTaper() ? 0 : event->pressure(), event->screenVelocity());
    drawStrokeEndWithEvent(event);
    // The canvas is refreshed for the last paint call alone, once the whole ending has been laid
    // down.
    m_drawing.refreshCanvas = true;
    paintPointsTouch3d(event->stylus(), event->touch3d());
    m_drawing.refreshCanvas = false;

    m_pointsToSmooth = copyOfWindow(m_paintingData->points);
    m_predicted = false;
    restorePaintingData();
    m_stroke.lastSegment = false;
    m_carried.strokeLength = strokeLength;
    // The measurement overwrote this length and the snapshot does not hold it, so it is put back
    // by hand.
    m_stroke.strokeFullLength = strokeFullLength;
    m_finalizing = false;
}

// Builds a node at the pen's place whose pressure, velocity and azimuth lie halfway between the
// newest node and the event: pressures 0.4 and 0.8 give 0.6. With an empty window the event's own
// values stand, and on the last segment the pressure is 0 once a node exists.
std::shared_ptr<TavPaintNode> TavFreehandTool::predictedNodeWithEvent(const std::shared_ptr<TavEvent>& event) const
{
    TavPrPoint point{event->snappedLocation().x, event->snappedLocation().y, event->pressure(), event->screenVelocity(), event->azimuth(),
                     event->azimuthRotation()};
    if (m_pointsIndex > 0) {
        const TavPaintNode& newest = *m_pointsToSmooth[static_cast<size_t>(m_pointsIndex - 1)];
        point.pressure = m_stroke.lastSegment ? 0 : (newest.anchorPressure() + event->pressure()) / 2;
        point.velocity = (newest.anchorVelocity() + event->screenVelocity()) / 2;
        point.azimuth = (newest.anchorAzimuth() + event->azimuth()) / 2;
        // Angles wrap round, so a plain mean will not serve: for 350 and 10 degrees it would give
        // 180, the opposite direction.
        point.azimuthRotation = midAngle(newest.anchorPoint().azimuthRotation, event->azimuthRotation());
    }
    return TavPaintNode::createWithAnchorPoint(point);
}

void TavFreehandTool::freehandPredictedMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!moved()) return;
    if (smoothingLiveSpringMode() && shouldFinalizeWithEvent(event)) {
        // The untouched smoother is kept once per group, while m_smoother takes the predicted
        // samples; the kept one is moved back after the last of them.
        if (!m_smootherPredicted) m_smootherPredicted = TavSmooth::createWithSmooth(*m_smoother);
        m_smoother->addPoint(event->snappedLocation().x, event->snappedLocation().y, event->pressure(), event->screenVelocity());
        if (!event->lastInGroup()) return;
        savePaintPointsData();
        finalizeWithEvent(event);
        restorePaintPointsData();
        m_smoother = std::move(m_smootherPredicted);
        return;
    }

    if (!m_predictedSaved) savePaintPointsData();
    if (m_pointsIndex < static_cast<int>(m_pointsToSmooth.size())) m_pointsToSmooth[static_cast<size_t>(m_pointsIndex++)] = predictedNodeWithEvent(event);
    // A paint call needs three nodes; with fewer the sample only waits in the window.
    if (m_pointsIndex == 3) {
        m_predicted = true;
        m_drawing.refreshCanvas = false;
        paintPointsTouch3d(event->stylus(), event->touch3d());
        if (event->lastInGroup()) {
            // A second node at the same place closes the provisional stroke at the predicted pen.
            m_pointsToSmooth[2] = predictedNodeWithEvent(event);
            // Shifts the window by one by hand: slot 0 takes the place of slot 1, slot 1 takes the
            // new node and slot 2 is emptied, which leaves two nodes and an index of 2.
            m_pointsToSmooth[0]->setAnchorPoint(m_pointsToSmooth[1]->anchorPoint());
            m_pointsToSmooth[1] = m_pointsToSmooth[2];
            m_pointsToSmooth[2] = nullptr;
            m_pointsIndex = 2;
            m_drawing.refreshCanvas = true;
            paintPointsTouch3d(event->stylus(), event->touch3d());
        }
        m_predicted = false;
    }
    // The event that closes the group throws the provisional nodes away, so the next real sample
    // continues from the real window.
    if (event->lastInGroup()) restorePaintPointsData();
}
