/*
 * Fills an area of the active image through its bucket drawable, either from a seed pixel or
 * inside a drawn outline. The mode option sends each gesture down one of two paths. The bucket
 * path fills at the press, fills again from the same seed as a drag changes the tolerance, and
 * fills a last time with blit on at the release. The lasso path may span many gestures: the line
 * helper collects the points, a dot marks the start, and a temporary undo manager steps through
 * the outline until it is filled or dropped. Both paths copy the options into the drawable just
 * before they fill.
 */
#include "engine/tools/TavSomeFillTool.h"

#include "engine/canvas/TavClosedLineHelper.h"
#include "engine/canvas/TavDotHelper.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/drawables/TavBucketDrawable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/tools/TavReferenceLayerAlert.h"
#include "engine/canvas/TavEvent.h"
#include "platform/TavUndoManager.h"
#include "platform/TavLocalization.h"
#include "util/TavRequests.h"

#include <cmath>


namespace {
const QString kMode = QStringLiteral("mode");
const QString kLassoAutoClose = QStringLiteral("lassoAutoClose");
const QString kLassoSmoothing = QStringLiteral("lassoSmoothing");
const QString kOpacity = QStringLiteral("opacity");
const QString kBucketBlending = QStringLiteral("bucketBlending");
const QString kLassoBlending = QStringLiteral("lassoBlending");
const QString kTolerance = QStringLiteral("tolerance");
const QString kDragToAdjustTolerance = QStringLiteral("dragToAdjustTolerance");
const QString kSample = QStringLiteral("sample");
const QString kBucketFillMode = QStringLiteral("bucketFillMode");
const QString kBucketEdge = QStringLiteral("bucketEdge");
const QString kLassoEdge = QStringLiteral("lassoEdge");
const QString kExpandRadius = QStringLiteral("expandRadius");
constexpr int kLassoMode = 2;
constexpr int kReferenceSample = 3;
constexpr int kContiguousFillMode = 1;

std::shared_ptr<TavImage3> fillImage()
{
    return TavDocumentControllerInterface::currentActiveImage();
}
}  // namespace

void TavSomeFillTool::buildProperties()
{
    TavTool::buildProperties();
    if (needsColor()) addColorSlot();
    const auto& props = properties();
    TavPresetManager& presets = TavPresetManager::sharedInstance();
    struct Option {
        // A reference to one of the constants above, which outlive this table.
        const QString& key;
        const char* title;
        float minimum, maximum, value, increment;
        const char* toolTip;
        std::shared_ptr<TavPresetContainer> choices;
    };
    const Option options[] = {
        {kMode, "Mode", 1, 2, 1, 1, "Mode", presets.fillModesContainer()},
        {kLassoAutoClose, "Lasso Auto Close", 0, 1, 1, 1, nullptr, nullptr},
        {kLassoSmoothing, "Lasso Smoothing", 0, 50, 10, 1, nullptr, nullptr},
        {kBucketBlending, "Bucket Blend Mode", 1, 33, 32, 1, "Blend Mode", presets.brushBlendingsContainer()},
        {kLassoBlending, "Lasso Blend Mode", 1, 33, 1, 1, "Blend Mode", presets.brushBlendingsContainer()},
        {kTolerance, "Tolerance", 0, 255, 0, 10, nullptr, nullptr},
        {kDragToAdjustTolerance, "Drag To Adjust Tolerance", 0, 1, 1, 1, nullptr, nullptr},
        {kSample, "Sample", 1, 4, 1, 1, nullptr, presets.sampleSourcesContainer()},
        {kBucketFillMode, "Bucket Fill Mode", 1, 2, 1, 1, nullptr, presets.bucketFillModesContainer()},
        {kBucketEdge, "Bucket Edge", 1, 3, 1, 1, nullptr, presets.fillEdgesPresetContainer()},
        {kLassoEdge, "Lasso Edge", 1, 2, 2, 1, nullptr, presets.fillEdgesPresetContainer()},
        {kExpandRadius, "Expand Radius", 0, 100, 0, 1, nullptr, nullptr},
    };
    for (const Option& option : options) {
        const auto property = props->addRangedPropertyWithKey(option.key, QLatin1String(option.title), option.minimum, option.maximum,
                                                              option.value, 1);
        property->setIncrementStep(option.increment);
        if (option.toolTip) property->setToolTipName(QLatin1String(option.toolTip));
        if (option.choices) property->setDataObj(option.choices);
    }
    // These lookups need the properties that the loop has just added.
    for (const QString& key : {kLassoSmoothing, kTolerance}) props->propertyForKey(key)->setDisplayUnit(TavUnitNone);
    const auto expand = props->propertyForKey(kExpandRadius);
    expand->setUnitProcessor(TavUnitProcessor::createWithType(1));
    expand->setDefaultUnit(TavUnitPixels);
    expand->setDisplayUnit(TavUnitPixels);
    expand->setPxUnitDecimalPlaces(0);
    expand->setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BlurRadius, 0, 100));
    props->propertyForKey(kLassoSmoothing)->setDisabledString(QStringLiteral("Disabled"));
    // Kept out of the table because its last argument is 100, where the table's options share 1.
    props->addRangedPropertyWithKey(kOpacity, QStringLiteral("Opacity"), 0, 1, 1, 100)->setIncrementStep(0.05f);
}

QString TavSomeFillTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral("Click on canvas to fill area at desired location."), {QStringLiteral("Click")});
}

bool TavSomeFillTool::isLassoMode() const
{
    return properties()->integerForKey(kMode) == kLassoMode;
}

bool TavSomeFillTool::lassoAutoClose() const
{
    return properties()->boolForKey(kLassoAutoClose);
}

// While an outline is open the tool refuses to be saved, whatever the base answers.
bool TavSomeFillTool::saveAllowed() const
{
    return !m_lineHelper && TavTool::saveAllowed();
}

// Null without an image, and also when the session's active drawable is of another kind; the fills
// then do nothing.
std::shared_ptr<TavBucketDrawable> TavSomeFillTool::activeBucketDrawable() const
{
    const auto image = fillImage();
    return image ? std::dynamic_pointer_cast<TavBucketDrawable>(image->sessions().activeDrawable()) : nullptr;
}

// ---- Life cycle ---------------------------------------------------------------------------------

void TavSomeFillTool::activate()
{
    TavTool::activate();
    // The tool's drawable takes its place in the graph.
    if (const auto image = fillImage()) image->updateGraph();
}

void TavSomeFillTool::deactivate()
{
    // An outline still open is dropped here without being filled.
    removeHelpersIfExist();
    endTempUndoManagerIfNeeded();
    TavTool::deactivate();
}

// ---- Gestures -----------------------------------------------------------------------------------

int TavSomeFillTool::blendingMode() const
{
    // Clear wins over Behind, and both win over the blend option of the current mode.
    if (useClearBlendingMode()) return kClearBlendMode;
    if (useBehindBlendingMode()) return kBehindBlendMode;
    return properties()->integerForKey(isLassoMode() ? kLassoBlending : kBucketBlending);
}

void TavSomeFillTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Captured at each press and used for the fills until the next one, so a change during a drag
    // has no effect. An outline made of several clicks is filled with the mode of its last press.
    m_blendMode = blendingMode();
    if (isLassoMode())
        lassoBeginWithEvent(event);
    else
        bucketBeginWithEvent(event);
}

void TavSomeFillTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (isLassoMode())
        lassoMoveWithEvent(event);
    else
        bucketMoveWithEvent(event);
}

void TavSomeFillTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (isLassoMode())
        lassoEndWithEvent(event);
    else
        bucketEndWithEvent(event);
}

// Tests the stored seed and not the event, so m_seedLocation must be set before the call. Only the
// press asks for the alert; moves and the release repeat the test silently.
bool TavSomeFillTool::canBucketFillWithEventShowAlert(const std::shared_ptr<TavEvent>&, bool showAlert) const
{
    const auto image = fillImage();
    if (!image) return false;
    const TavSize size = image->size();
    // The far edges are excluded: in an image 100 pixels wide, x = 99.9 passes and x = 100 fails.
    if (m_seedLocation.x < 0 || m_seedLocation.y < 0 || m_seedLocation.x >= size.width || m_seedLocation.y >= size.height) return false;
    if (properties()->integerForKey(kSample) == kReferenceSample && image->referencedLayers().isEmpty()) {
        if (showAlert) tavShowReferenceLayerAlert();
        return false;
    }
    return true;
}

// Slow drags adjust finely and faster ones coarsely, with the sign of the travel kept: a travel of
// 1 gives 0.1, 4 gives 2 and -6 gives -3.
float TavSomeFillTool::toleranceChangeForTravel(float travel)
{
    const float size = std::abs(travel);
    const float change = size <= 1 ? size / 10 : size * 0.5f;
    return std::copysign(change, travel);
}

void TavSomeFillTool::bucketBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    m_seedLocation = event->location();
    // Kept as a float beside the integer option so that small changes add up. From 20, ten moves
    // of one pixel at 0.1 each reach 21; rounding back to the option each time would stay at 20.
    m_draggedTolerance = properties()->floatForKey(kTolerance);
    if (!canBucketFillWithEventShowAlert(event, true)) return;
    updateToleranceInfo();
    bucketFillBlit(false);
}

void TavSomeFillTool::bucketMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!canBucketFillWithEventShowAlert(event, false) || !properties()->boolForKey(kDragToAdjustTolerance)) return;
    const float travel = float(event->screenLocation().x - event->prevScreenLocation().x);
    // The clamp acts on the running value itself, so a drag past either end builds up no excess
    // that has to be dragged back.
    m_draggedTolerance = std::clamp(m_draggedTolerance + toleranceChangeForTravel(travel), 0.0f, kLargestDraggedTolerance);
    // Must be stored before the fill, because updateParametersOfDrawable reads the tolerance from
    // the option.
    properties()->setIntegerForKey(qint32(std::lround(m_draggedTolerance)), kTolerance);
    updateToleranceInfo();
    bucketFillBlit(false);
}

void TavSomeFillTool::bucketEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Hidden before the test, so the info bar goes away even when nothing can be filled.
    TavHideInfoBar();
    if (canBucketFillWithEventShowAlert(event, false)) bucketFillBlit(true);
}

void TavSomeFillTool::updateToleranceInfo() const
{
    TavShowInfoBar(TavLocalization::tr("Tools", "Tolerance: %d").replace(QStringLiteral("%d"), QString::number(std::lround(m_draggedTolerance))),
                   false);
}

void TavSomeFillTool::bucketFillBlit(bool blit)
{
    const auto drawable = activeBucketDrawable();
    if (!drawable) return;
    // The options go in first, since the fill works with what the drawable holds.
    updateParametersOfDrawable(drawable);
    if (const auto layer = drawable->merger()) layer->setBlitReason(name());
    drawable->fillWithSeedLocationBlit(m_seedLocation, blit);
}

// A merger that is not a bucket drawable is ignored. Blend mode comes from the press, the other
// values from the options as they stand now.
void TavSomeFillTool::updateParametersOfDrawable(const std::shared_ptr<TavMerger>& merger)
{
    const auto drawable = std::dynamic_pointer_cast<TavBucketDrawable>(merger);
    if (!drawable) return;
    const auto& props = *properties();
    const bool lasso = isLassoMode();
    drawable->setFillOpacity(props.floatForKey(kOpacity));
    drawable->setFillTolerance(props.integerForKey(kTolerance));
    drawable->setFillSample(props.integerForKey(kSample));
    drawable->setFillBlendMode(m_blendMode);
    drawable->setFillContiguous(props.integerForKey(kBucketFillMode) == kContiguousFillMode);
    drawable->setFillExpandRadius(props.floatForKey(kExpandRadius));
    drawable->setFillEdge(props.integerForKey(lasso ? kLassoEdge : kBucketEdge));
    // Set for the bucket only; a lasso fill carries Behind in its blend mode alone.
    drawable->setFillBehind(!lasso && m_blendMode == kBehindBlendMode);
    // The bucket never makes symmetric copies.
    drawable->setSymmetryAllowed(symmetryAllowed() && lasso);
}

// ---- Lasso ----------------------------------------------------------------------------------------

void TavSomeFillTool::lassoBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // What revokeWithEvent goes back to: the points before this press, or nothing when this press
    // opens the outline.
    m_beginPoints = m_lineHelper ? std::optional(m_lineHelper->points()) : std::nullopt;
    // A press on an outline that has points adds none itself; the move or the release does.
    if (m_lineHelper && m_lineHelper->numberOfPoints() > 0) return;
    // An outline emptied by undo still has its helper, so its undo manager carries on instead of
    // being started anew.
    if (!m_lineHelper && !tempUndoManager()) startTempUndoManager();
    // Captured for the whole outline, so switching the option halfway does not change how the
    // outline ends.
    m_autoCloseCurrent = lassoAutoClose();
    m_lineHelper = m_autoCloseCurrent ? std::static_pointer_cast<TavLineHelper>(TavClosedLineHelper::create()) : TavLineHelper::create();
    m_lineHelper->setSmoothing(properties()->integerForKey(kLassoSmoothing));
    m_lineHelper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
    m_lineHelper->show();
    // Taken before the first point goes in, so the first undo step leads back to an empty outline.
    m_lineHelper->updateInitialPoints();
    m_lineHelper->addPoint(event->snappedLocation());
    // An outline that closes itself gets no dot, and startDotTouchedWithEvent then answers false.
    if (!m_autoCloseCurrent) placeStartDot(event->snappedLocation());
}

void TavSomeFillTool::placeStartDot(const TavPoint& location)
{
    // One dot per outline: later calls only move it.
    if (!m_dotHelper) m_dotHelper = addDotHelper();
    m_dotHelper->setLocationInDocumentSpace(location);
}

bool TavSomeFillTool::startDotTouchedWithEvent(const std::shared_ptr<TavEvent>& event) const
{
    return m_dotHelper && m_dotHelper->isTouchedAtScreenLocation(event->snappedScreenLocation());
}

void TavSomeFillTool::lassoMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_lineHelper) return;
    m_lineHelper->addPoint(event->snappedLocation());
    // The opening part of a drag still lies on the dot, so the label waits until there are more
    // than three points.
    const bool closes = m_dotHelper && m_lineHelper->numberOfPoints() > 3 && startDotTouchedWithEvent(event);
    setToolCursorLabel(closes ? TavLocalization::tr("Tools", "Close") : QString());
}

void TavSomeFillTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Covers the pointer between two presses of an open outline; in every other case the label is
    // cleared.
    const bool closes = m_lineHelper && startDotTouchedWithEvent(event);
    setToolCursorLabel(closes ? TavLocalization::tr("Tools", "Close") : QString());
}

void TavSomeFillTool::lassoEndWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_lineHelper) return;
    // A self-closing outline ends at its first release, any other at a release on the start dot.
    // The very first click also lands on the dot, but its outline has one point then and so stays
    // open.
    if (m_autoCloseCurrent || (m_lineHelper->numberOfPoints() != 1 && startDotTouchedWithEvent(event))) {
        // Two points enclose no area, so such an outline is dropped unfilled. The fill comes
        // before the removal because it reads the points from the line helper.
        if (m_lineHelper->numberOfPoints() > 2) lassoFill();
        removeHelpersIfExist();
        return;
    }
    if (!m_dotHelper) return;
    // A drag has already added its points while moving; a click adds its vertex here. The first
    // click thus stores its location twice, once at the press and once now.
    if (!moved()) m_lineHelper->addPoint(event->snappedLocation());
    const int smoothing = properties()->integerForKey(kLassoSmoothing);
    // Repeating the vertex makes the smoothed outline reach it.
    if (smoothing >= 1)
        for (int i = 0; i < std::max(1, 2 * smoothing - 1); ++i) m_lineHelper->addPoint(event->snappedLocation());
    // Comes after the repeats, so that one undo takes back the vertex together with them.
    addUndoStep();
}

void TavSomeFillTool::lassoFill()
{
    const auto drawable = activeBucketDrawable();
    if (!drawable || !m_lineHelper) return;
    updateParametersOfDrawable(drawable);
    if (const auto layer = drawable->merger()) layer->setBlitReason(name());
    // With smoothing 0 the points go to the fill exactly as they were collected.
    const bool smoothed = properties()->integerForKey(kLassoSmoothing) != 0;
    drawable->fillWithPointsArray(smoothed ? m_lineHelper->smoothPointsToRender() : m_lineHelper->points());
}

bool TavSomeFillTool::revokeWithEvent(const std::shared_ptr<TavEvent>&)
{
    // An outline begun in earlier gestures gets its old points back and stays open. One opened by
    // this gesture, or empty before it, is removed.
    if (m_lineHelper && m_beginPoints && !m_beginPoints->isEmpty())
        m_lineHelper->setPointsFromArray(*m_beginPoints);
    else
        removeHelpersIfExist();
    m_beginPoints.reset();
    // Takes back what the revoked gesture has drawn so far, such as the bucket's fills during a
    // drag.
    if (const auto drawable = activeBucketDrawable())
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(drawable->merger())) layer->clearDrawableAndRefresh();
    return true;
}

void TavSomeFillTool::removeHelpersIfExist()
{
    // The common end of a filled, dropped or revoked outline; works with nothing open too. The
    // undo manager ends with the helpers, since its steps refer to this outline.
    m_beginPoints.reset();
    if (m_lineHelper) m_lineHelper->cleanup();
    if (m_dotHelper) removeHelper(m_dotHelper);
    m_lineHelper.reset();
    m_dotHelper.reset();
    endTempUndoManagerIfNeeded();
}

// ---- Outline undo ---------------------------------------------------------------------------------

void TavSomeFillTool::addUndoStep()
{
    const auto& undo = tempUndoManager();
    if (!undo || !m_lineHelper) return;
    // The points as of the last step, not the current ones. The update below then makes the
    // current points the start of the next step.
    const QList<TavPoint> previous = m_lineHelper->initialPoints();
    undo->registerUndoWithTargetHandler(std::static_pointer_cast<TavSomeFillTool>(shared_from_this()),
                                        [previous](const std::shared_ptr<TavSomeFillTool>& tool) { tool->undoSetLinePoints(previous); });
    m_lineHelper->updateInitialPoints();
}

void TavSomeFillTool::undoSetLinePoints(const QList<TavPoint>& points)
{
    if (!m_lineHelper) return;
    // Saved before anything changes and registered as the opposite step, so this one method serves
    // undo and redo in turn.
    const QList<TavPoint> current = m_lineHelper->points();
    if (const auto& undo = tempUndoManager())
        undo->registerUndoWithTargetHandler(std::static_pointer_cast<TavSomeFillTool>(shared_from_this()),
                                            [current](const std::shared_ptr<TavSomeFillTool>& tool) { tool->undoSetLinePoints(current); });
    // Fewer than two points count as no outline: the dot goes and the list is emptied, but the
    // line helper stays, so redo can bring the points back.
    if (points.size() > 1)
        placeStartDot(points.first());
    else if (m_dotHelper) {
        removeHelper(m_dotHelper);
        m_dotHelper.reset();
    }
    m_lineHelper->setPointsFromArray(points.size() > 1 ? points : QList<TavPoint>{});
    // Without this the next vertex would register the points from before the undo as its previous
    // state.
    m_lineHelper->updateInitialPoints();
}
