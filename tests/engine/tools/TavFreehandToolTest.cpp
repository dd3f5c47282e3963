/*
 * Drives a freehand painting tool with made-up pen events on a virtual clock and checks what it
 * paints, without comparing a rendered picture. A tool subclass copies the state of each path as
 * it is painted, and its drawable logs the draws, the requests and the parameters it is handed.
 * The tests press, drag and release in widget coordinates, move the clock on where timers matter,
 * and then compare those records with the tool's own state. Clock, document and active tool are
 * process-wide, so the fixture installs them before a test and takes them away after it.
 */
#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStamp.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperty.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/tools/TavPaintTool.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/tools/TavToolStrokeHost.h"
#include "platform/TLSettings.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/support/BoldHintRuns.h"
#include "tests/support/RequestRecorder.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavBitmapImage.h"
#include "util/TavRequests.h"
#include "util/TavGeomUtilities.h"
#include "tests/support/InertGuides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>


// Captures what a freehand tool hands to its drawable.
class RecordingStrokeDrawing : public TavStrokeDrawing {
public:
    // One draw call as received: how many dabs it carried and the flags passed along. The dabs
    // themselves are not kept, since comparing counts and flags is enough here.
    struct Draw {
        size_t dabs;
        bool secondBrush, display, predicted;
    };
    QList<Draw> draws;
    // The requests in the order they arrive, as text. Tests compare the whole list or its tail, so
    // the order of two requests matters as much as their presence.
    QStringList requests;

    void drawStrokeArraySecondBrushDisplayPredicted(TavPaintPath::Dabs dabs, bool secondBrush, bool display, bool predicted) override
    {
        draws.append({dabs.size(), secondBrush, display, predicted});
    }
    void blit() override { requests << "blit"; }
    void doBlit() override { requests << "doBlit"; }
    // The flag is written as a number, so true gives "firstStroke 1".
    void setFirstStroke(bool first) override { requests << QStringLiteral("firstStroke %1").arg(first); }
    void setBlitReason(const QString& reason) override { requests << "reason " + reason; }
    void clearDrawableAndRefresh() override { requests << "clear"; }
    void prepareDrawableForAutoshapeUpdate() override
    {
        // Logged before the hook runs, so the request is on record whatever the hook does.
        requests << "prepareForShape";
        if (onPrepareForShape) onPrepareForShape();
    }
    // Empty unless a test sets it. It runs in the middle of the tool's shape update, which lets a
    // test make that step take time on the virtual clock.
    std::function<void()> onPrepareForShape;

    // The parameters pushed, the last value of each.
    Kind kind = Kind::Stroke;
    // A later push of the same parameter replaces the earlier one, and a parameter that was never
    // pushed has no key at all. The map sorts its keys, so a list of them compares in alphabetical
    // order.
    QVariantMap parameters;
    // Set by the tests to choose which groups of parameters the tool pushes.
    Kind strokeDrawingKind() const override { return kind; }
    void setSymmetryAllowed(bool v) override { parameters["symmetryAllowed"] = v; }
    void setPaintOpacity(float v) override { parameters["paintOpacity"] = v; }
    void setPaintHardEdges(bool v) override { parameters["paintHardEdges"] = v; }
    void setMixRate(int v) override { parameters["mixRate"] = v; }
    void setWetBlurRadius(float v) override { parameters["wetBlurRadius"] = v; }
    // The cast names a type QVariant has a constructor for, whatever int64_t is on the platform.
    void setPaintBlendMode(int64_t v) override { parameters["paintBlendMode"] = qint64(v); }
    void setBlendEachStamp(bool v) override { parameters["blendEachStamp"] = v; }
    // Reads back the last value pushed, or 0 when there is none, so a tool that asks before it
    // sets gets a consistent answer.
    float patternEmboss() const override { return parameters.value("patternEmboss").toFloat(); }
    void setPatternEmboss(float v) override { parameters["patternEmboss"] = v; }
    void setPaintDualBrush(bool v) override { parameters["paintDualBrush"] = v; }
    void setPaintFlowPerStrokeDynamics(bool v) override { parameters["paintFlowPerStrokeDynamics"] = v; }
    void setPaintColorsDynamics(bool v) override { parameters["paintColorsDynamics"] = v; }
    void setPigmentBlending(bool v) override { parameters["pigmentBlending"] = v; }
    void setCloneBlendMode(int64_t v) override { parameters["cloneBlendMode"] = qint64(v); }
};

// A painting tool whose drawable is the recording one and that keeps a copy of every path painted.
class RecordingFreehandTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // The values of one painted path at the moment it was painted. They are copied because the
    // path's nodes and the tool's lengths go on changing while the stroke continues.
    struct Painted {
        std::vector<TavPaintNode> nodes;
        bool calculatingFullLength;
        bool predicted;
        float length, lengthWhenEndingStarted, fullLength, initialVelocity, initialDirection, initialRotatingAngle;
    };
    std::shared_ptr<RecordingStrokeDrawing> drawing = std::make_shared<RecordingStrokeDrawing>();
    QList<Painted> paths;

    qint64 type() const override { return kPaintType; }
    QString name() const override { return QStringLiteral("Paint"); }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 2; }
    QString drawableClass() const override { return {}; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return true; }
    bool supportsBlending() const override { return true; }
    bool allowPredicting() const override { return true; }

    void paintPathOnDrawable(const std::shared_ptr<TavPaintPath>& path, const std::shared_ptr<TavStrokeDrawing>& drawable) override
    {
        // The base paints first, so the lengths recorded below include this path. The order
        // matters to tests that compare the full length with the length reached by the last path.
        TavFreehandTool::paintPathOnDrawable(path, drawable);
        Painted painted{{},
                        calculatingFullLength(),
                        predicted(),
                        strokeLength(),
                        path->lengthWhenEndingStarted(),
                        path->fullLength(),
                        path->initialVelocity(),
                        path->initialDirection(),
                        path->initialRotatingAngle()};
        // Copies the nodes themselves, not their pointers, so later changes to the stroke's window
        // do not reach the record.
        for (const auto& node : path->nodes()) painted.nodes.push_back(*node);
        paths.append(painted);
    }

protected:
    RecordingFreehandTool() = default;
    // Sends every draw of the base class to the recording drawable instead of one belonging to a
    // layer.
    std::shared_ptr<TavStrokeDrawing> activeStrokeDrawing() const override { return drawing; }
    // Lets the tool paint although most tests never add a layer to the document.
    bool hasActiveRasterLayer() const override { return true; }
};

TAV_REGISTER_PRESET_ITEM_CLASS(RecordingFreehandTool, false)

namespace {

// The active document as the tool sees it: a canvas, a 1000 x 800 image and a notification centre
// of its own, so an observer added by a test hears this document alone.
class FreehandDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 800});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

// A pen-tip sample in widget coordinates. The button mask is empty for a release and has the tip
// set for the other types, as the pen has already left the surface when it is released.
TavInputEvent penEvent(int type, TavPoint qtPosition, float pressure)
{
    TavInputEvent event;
    event.type = type;
    event.subtype = TavInputEvent::kTabletPointSubtype;
    event.pointingDeviceType = TavInputEvent::kPenTip;
    event.position = qtPosition;
    event.clickCount = 1;
    event.pressure = pressure;
    event.buttonMask = type == TavInputEvent::kLeftMouseUp ? 0u : unsigned(TavInputEvent::kTipButton);
    return event;
}

// One tool, one document and one virtual clock per test. Time stands still unless a helper or the
// test advances it, which makes timer-driven behaviour repeatable to the tick.
class FreehandToolTest : public ::testing::Test {
protected:
    static constexpr int kViewHeight = 600;

    void SetUp() override
    {
        // Registers the default settings before the tool is used, as several tests rely on
        // defaults such as the delay before a shape is recognised.
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        TavDocumentControllerInterface::setSharedDocumentController(document);
        // One to one, upright: document coordinates equal the widget's.
        document->canvas->setCanvasTransformDOC(QTransform(1, 0, 0, -1, 0, kViewHeight));
        // The height has to equal the one in the canvas transform. A document y of 100 becomes 600
        // - 100 = 500 in view space, and the widget flips it back to 100 with its own height.
        view.resize(800, kViewHeight);
        TavProcessingManager::sharedInstance().resetAllGestures();
        // Sets plain freehand explicitly, so a test that needs another mode has to choose it.
        tool->properties()->setIntegerForKey(TavFreehandTool::kFreehand, QStringLiteral("drawingMode"));
        container()->setActiveTool(tool);
    }
    void TearDown() override
    {
        // The tool is let go first, while the clock and the document it may still refer to are in
        // place; only then are those removed.
        container()->setActiveTool(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }

    void press(TavPoint p, float pressure = 1)
    {
        // A whole second passes before each press, so timers still due from an earlier gesture run
        // out first and the new gesture gets a clearly later time.
        clock->advance(1);
        tool->mouseDownInCanvasTime(penEvent(TavInputEvent::kLeftMouseDown, p, pressure), &view, clock->now());
    }
    void drag(TavPoint p, float pressure = 1)
    {
        // Samples come 0.01 s apart. Tests that count timer ticks or measure velocity include this
        // step in their sums.
        clock->advance(0.01);
        tool->mouseDraggedInCanvas(penEvent(TavInputEvent::kLeftMouseDragged, p, pressure), &view);
    }
    // A pen's release reports the last pressure it measured.
    void release(TavPoint p, float pressure = 1)
    {
        clock->advance(0.01);
        tool->mouseUpInCanvas(penEvent(TavInputEvent::kLeftMouseUp, p, pressure), &view);
    }
    // Five samples along a line, released at the fifth.
    void strokeAlongLine()
    {
        press({100, 100});
        // Gives x = 110, 120, 130 and 140, all at y = 100.
        for (int i = 1; i < 5; ++i) drag({100.0 + 10 * i, 100});
        release({140, 100});
    }
    // The tool's own smoothing ("Global"), whatever the brush says.
    void setToolSmoothing(int mode, float amount)
    {
        // The value 3 for the enabling mode makes the tool's own mode and amount count; an amount
        // of 0 then means no smoothing.
        tool->properties()->setIntegerForKey(mode, "smoothingMode");
        tool->properties()->setIntegerForKey(3, "smoothingEnablingMode");
        tool->properties()->setFloatForKey(amount, "toolSmoothing");
    }
    QList<RecordingFreehandTool::Painted> paintedPaths() const
    {
        QList<RecordingFreehandTool::Painted> painted;
        // Leaves out the pass that merely measures the stroke's end and the provisional paths
        // drawn ahead of it. What remains is the paint that makes up the final stroke.
        for (const auto& p : tool->paths)
            if (!p.calculatingFullLength && !p.predicted) painted << p;
        return painted;
    }

    // Declared first, so the temporary settings exist before any other member is built and outlive
    // them all on destruction.
    TemporarySettings settings;
    // Starts at 1000 rather than 0, so a time of zero cannot be mistaken for a recorded one.
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create(1000);
    std::shared_ptr<FreehandDocument> document = std::make_shared<FreehandDocument>();
    std::shared_ptr<RecordingFreehandTool> tool = TavPresetItem::create<RecordingFreehandTool>();
    QWidget view;
};

TEST_F(FreehandToolTest, SegmentsStartAtTheFirstSampleMeetAtMidpointsAndEndAtTheRelease)
{
    strokeAlongLine();
    const auto painted = paintedPaths();
    ASSERT_GE(painted.size(), 3);
    // With one node per path, the path index can stand for the segment index in the checks below.
    for (const auto& p : painted) ASSERT_EQ(p.nodes.size(), 1u);

    const auto& first = painted.front().nodes.front();
    EXPECT_DOUBLE_EQ(first.inPoint().x, 100);
    EXPECT_DOUBLE_EQ(first.anchorPoint().x, 110);
    // Each later node starts where the previous one ended, at the midpoint of its in-sample and
    // anchor once the newest sample was pulled back by a fifth.
    for (qsizetype i = 1; i < painted.size(); ++i) {
        const auto& previous = painted[i - 1].nodes.front();
        const auto& node = painted[i].nodes.front();
        // The join has to be exact: if a segment started anywhere but where the last one ended,
        // the stroke would show a gap or paint an area twice.
        EXPECT_DOUBLE_EQ(node.inPoint().x, previous.outPoint().x) << i;
        EXPECT_DOUBLE_EQ(node.inPoint().y, 100) << i;
    }
    // The second node ends halfway to the third sample pulled back by a fifth (in single precision).
    const double pulledFourth = 120 + double(0.8f) * 10;
    // The second node begins halfway between the samples at 110 and 120. Its end is halfway
    // between 120 and the pulled sample at 128, so close to 124.
    EXPECT_DOUBLE_EQ(painted[1].nodes.front().inPoint().x, 115);
    EXPECT_DOUBLE_EQ(painted[1].nodes.front().outPoint().x, (120 + pulledFourth) / 2);
    EXPECT_DOUBLE_EQ(painted[2].nodes.front().anchorPoint().x, pulledFourth);
    // The last segment runs to the release itself and not to a midpoint, otherwise the stroke
    // would stop short of the pen.
    EXPECT_DOUBLE_EQ(painted.back().nodes.front().outPoint().x, 140);

    // Committed with the tool's name after the final segment, which asked for a display.
    EXPECT_EQ(tool->drawing->requests, (QStringList{"reason Paint", "blit"}));
    EXPECT_TRUE(tool->drawing->draws.back().display);
    // The release is remembered in view space (y up).
    EXPECT_EQ(tool->lastPaintLocation(), std::optional<TavPoint>(TavPoint{140, kViewHeight - 100}));
}

TEST_F(FreehandToolTest, ClickPaintsOneDabAtTheSnappedLocationAndCommits)
{
    QList<QVariantMap> strokeNotifications;
    // Gives the observer an object to be registered under, held until the test ends.
    const auto token = std::make_shared<int>(0);
    document->center->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification& n) { strokeNotifications << n.objectDictionary(); }, QStringLiteral("TavStrokeDidDraw"));

    press({200, 150}, 0.4f);
    release({200, 150}, 0.4f);
    // A click paints one path in total, so there is no separate measuring pass for it either.
    ASSERT_EQ(tool->paths.size(), 1);
    const auto& dot = tool->paths.front();
    ASSERT_EQ(dot.nodes.size(), 1u);
    EXPECT_DOUBLE_EQ(dot.nodes.front().anchorPoint().x, 200);
    EXPECT_DOUBLE_EQ(dot.nodes.front().anchorPoint().y, 150);
    // The click's pressure as the pen's pressure curve reports it.
    const float clickPressure = TavEvent::pressureForEvent(penEvent(TavInputEvent::kLeftMouseUp, {200, 150}, 0.4f));
    EXPECT_FLOAT_EQ(dot.nodes.front().anchorPressure(), clickPressure);
    // A click has no movement to derive a speed or a direction from, so these values are plainly
    // zero and not left over from an earlier stroke.
    EXPECT_EQ(dot.nodes.front().anchorVelocity(), 0);
    EXPECT_EQ(dot.initialVelocity, 0);
    EXPECT_EQ(dot.initialDirection, 0);
    EXPECT_EQ(dot.initialRotatingAngle, 0);
    EXPECT_EQ(tool->drawing->requests, (QStringList{"reason Paint", "blit"}));

    // Revoking drops the uncommitted stroke and tells the canvas nothing was committed.
    EXPECT_TRUE(tool->revokeWithEvent(nullptr));
    // Skips the two requests of the commit checked above; what follows comes from revoking alone.
    EXPECT_EQ(tool->drawing->requests.mid(2), (QStringList{"clear", "firstStroke 1"}));
    ASSERT_EQ(strokeNotifications.size(), 1);
    // The one notification says that nothing was committed, which is how an observer tells a
    // dropped stroke from a finished one.
    EXPECT_EQ(strokeNotifications.front().value("blit"), QVariant(false));
}

TEST_F(FreehandToolTest, DrawingModesRouteToTheirShapeOutlines)
{
    struct Case {
        int mode;
        int outlinePoints;
        bool markers;
    };
    // The rectangle has 5 outline points for its 4 corners because the outline ends on its first
    // corner. The polygon has its start and the point that follows the pen, and it alone shows a
    // start marker.
    for (const Case c : {Case{TavFreehandTool::kLine, 2, false}, Case{TavFreehandTool::kRectangle, 5, false},
                         Case{TavFreehandTool::kEllipse, 361, false}, Case{TavFreehandTool::kPolygon, 2, true}}) {
        SCOPED_TRACE(c.mode);
        // The tool is reused for all four modes, so paths of the previous mode would otherwise
        // spoil the check for an empty list.
        tool->paths.clear();
        tool->properties()->setIntegerForKey(c.mode, QStringLiteral("drawingMode"));
        ASSERT_EQ(tool->drawingMode(), c.mode);
        press({100, 100});
        drag({130, 160});
        // No freehand paint while the shape is dragged; the outline shows it.
        if (c.mode != TavFreehandTool::kLine) {
            EXPECT_TRUE(tool->paths.isEmpty());
        }
        ASSERT_TRUE(tool->lineHelper());
        EXPECT_EQ(tool->lineHelper()->numberOfPoints(), c.outlinePoints);
        EXPECT_EQ(tool->polygonStartHelper() != nullptr, c.markers);
        release({130, 160});
        // A polygon stays open after the release to take more clicks. Deactivating the tool ends
        // it, so all modes can be checked for a removed outline and marker.
        tool->deactivate();
        EXPECT_FALSE(tool->lineHelper());
        EXPECT_FALSE(tool->polygonStartHelper());
    }
}

TEST_F(FreehandToolTest, ShiftInFreehandModeDrawsAStraightLineInsteadOfFreehandPaint)
{
    // The modifier state is process-wide and is read by the tool, not carried by the pen events,
    // so it has to be set before the press.
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kShift);
    press({100, 100});
    drag({110, 103});
    drag({125, 96});
    drag({140, 104});
    release({140, 104});
    // Reset before the first ASSERT, which could leave the test early with Shift still held for
    // the next one.
    TavModifierFlags::setCurrentFlags(0);
    EXPECT_EQ(tool->currentShape(), TavFreehandTool::kShapeAxisLine);
    EXPECT_FALSE(tool->freehandShiftLineMode());
    const auto painted = paintedPaths();
    ASSERT_FALSE(painted.isEmpty());
    // Horizontal from where the gesture first moved, in document space (y down, as the widget).
    for (const auto& p : painted)
        for (const auto& node : p.nodes) EXPECT_NEAR(node.anchorPoint().y, 103, 1e-9);
    EXPECT_EQ(tool->drawing->requests.mid(tool->drawing->requests.size() - 2), (QStringList{"reason Paint", "blit"}));
}

TEST_F(FreehandToolTest, PressureChangeWithoutMovementIsDropped)
{
    press({100, 100}, 0.5f);
    drag({110, 100}, 0.5f);
    drag({120, 100}, 0.5f);
    const auto before = tool->paths.size();
    // Remembers how far the tool's sample window is filled: a dropped sample must neither paint
    // nor take a slot there.
    const int windowBefore = tool->pointsIndex();
    // The base drops a drag at the same screen location, so hand the sample in directly.
    auto still = TavEvent::create();
    still->setSnappedLocation({120, 100});
    // The same location before and after, while the pressure rises from 0.5 to 0.9, leaves the
    // pressure as the only change.
    still->setPrevSnappedLocation({120, 100});
    still->setPressure(0.9);
    still->setPrevPressure(0.5);
    tool->freehandMoveWithEvent(still);
    EXPECT_EQ(tool->paths.size(), before);
    EXPECT_EQ(tool->pointsIndex(), windowBefore);
    release({120, 100});
}

TEST_F(FreehandToolTest, MeasuringTheEndLeavesTheStrokeAsItWasAndSetsTheFullLength)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    // A fixed seed makes any random variation of the dabs repeatable. The second stroke below
    // starts from the same seed.
    tool->setRandomizer(TavRandom(7));
    strokeAlongLine();
    // Taken before the filter, because the measuring pass that this test looks for is exactly what
    // paintedPaths() leaves out.
    const auto all = tool->paths;
    const auto painted = paintedPaths();
    ASSERT_GE(painted.size(), 3);

    // The measuring pass painted the same final segment as the real one, from the same state.
    QList<RecordingFreehandTool::Painted> measured;
    for (const auto& p : all)
        if (p.calculatingFullLength) measured << p;
    // The end is measured once per stroke. More passes would mean that ordinary segments were
    // being measured too.
    ASSERT_EQ(measured.size(), 1);
    const auto& last = painted.back();
    EXPECT_DOUBLE_EQ(measured.front().nodes.front().outPoint().x, last.nodes.front().outPoint().x);
    // Equal lengths show that measuring began from the same state as the real pass and that its
    // own advance was taken back in between.
    EXPECT_FLOAT_EQ(measured.front().length, last.length);
    // The full length is what the real pass reaches; the end taper starts where the end began.
    EXPECT_FLOAT_EQ(last.fullLength, last.length);
    // The ending starts at the length reached by the segment before the last, so an end taper
    // covers exactly the final segment here.
    EXPECT_FLOAT_EQ(last.lengthWhenEndingStarted, painted[painted.size() - 2].length);
    EXPECT_FLOAT_EQ(tool->strokeFullLength(), tool->strokeLength());

    // The same input without any measuring yields the same dabs before the end.
    const auto firstDraws = tool->drawing->draws;
    tool->paths.clear();
    tool->drawing->draws.clear();
    // Without seeding again the second stroke would continue the random sequence of the first, and
    // the dab counts could differ for that reason alone.
    tool->setRandomizer(TavRandom(7));
    strokeAlongLine();
    // An ASSERT, since the loop below indexes both lists up to the first one's size.
    ASSERT_EQ(tool->drawing->draws.size(), firstDraws.size());
    for (qsizetype i = 0; i < firstDraws.size(); ++i) EXPECT_EQ(tool->drawing->draws[i].dabs, firstDraws[i].dabs) << i;
}

TEST_F(FreehandToolTest, WarmUpDabIsOneCommittedDabAtTheOrigin)
{
    // Needs no press or release: the call paints and commits its dab by itself, with fixed pen
    // values instead of measured ones.
    tool->drawFakeDot();
    ASSERT_EQ(tool->paths.size(), 1);
    const auto& node = tool->paths.front().nodes.front();
    EXPECT_EQ(node.anchorPoint().x, 0);
    EXPECT_EQ(node.anchorPoint().y, 0);
    EXPECT_EQ(node.anchorPoint().pressure, 1);
    EXPECT_EQ(node.anchorPoint().velocity, 0);
    EXPECT_EQ(node.anchorPoint().azimuth, 1.57);
    EXPECT_EQ(node.anchorPoint().azimuthRotation, -1.57);
    // The warm-up goes through the same commit as a real stroke, with the same reason and a single
    // blit.
    EXPECT_EQ(tool->drawing->requests, (QStringList{"reason Paint", "blit"}));
}

TEST_F(FreehandToolTest, StrokeHostAnswersWithTheActiveFreehandTool)
{
    const auto host = TavToolStrokeHost::create();
    // Mode and amount are read from the tool's own properties, so values unlike the fallbacks are
    // used to show that they really come from the tool.
    tool->properties()->setIntegerForKey(3, QStringLiteral("smoothingMode"));
    tool->properties()->setIntegerForKey(25, QStringLiteral("toolSmoothing"));
    EXPECT_EQ(host->activeToolSmoothingMode(), 3);
    EXPECT_EQ(host->activeToolSmoothingValue(), 25);
    container()->setActiveTool(nullptr);
    // Without an active tool the host falls back to mode 1 and amount 0 instead of failing or
    // keeping the last tool's values.
    EXPECT_EQ(host->activeToolSmoothingMode(), 1);
    EXPECT_EQ(host->activeToolSmoothingValue(), 0);
    // Without a drawable on the active layer there is nothing to commit.
    host->activeDrawableDoBlit();
    // The recording drawable still belongs to the tool, which is no longer active, so the request
    // must not reach it.
    EXPECT_TRUE(tool->drawing->requests.isEmpty());
}

TEST(PaintNodeTest, SingleFieldsAreSinglePrecisionAndCopiesAreIndependent)
{
    const auto node = TavPaintNode::createWithAnchorPoint({1, 2, 0.5, 3, 0.2, -0.4});
    // A node made from an anchor alone has its in, out and predicted points at that same place, so
    // it is complete without neighbours.
    EXPECT_DOUBLE_EQ(node->inPoint().x, 1);
    EXPECT_DOUBLE_EQ(node->outPoint().y, 2);
    EXPECT_DOUBLE_EQ(node->predictedAnchorPoint().pressure, 0.5);
    node->setAnchorPressure(0.3f);
    // The value 0.3 as a float, widened to double. An exact comparison shows that the field went
    // through single precision, which 0.3 as a double would not match.
    EXPECT_EQ(node->anchorPoint().pressure, 0.30000001192092896);
    const auto copy = node->copy();
    copy->setAnchorPressure(0.9f);
    EXPECT_FLOAT_EQ(node->anchorPressure(), 0.3f);
    // Empty points give a node whose predicted anchor is at 0, and not one that is unset.
    EXPECT_EQ(TavPaintNode::createWithPoints({}, {}, {})->predictedAnchorPoint().x, 0);
    EXPECT_EQ(node->description(), "TavPaintNode in: 1.000000,2.000000 anchor: 1.000000,2.000000 out: 1.000000,2.000000");
}

// Drawable parameters: what reaches each kind of drawable from the brush and the keys.
TEST_F(FreehandToolTest, PreparingFromTheCanvasRebuildsAnInvalidCursorFirst)
{
    TavToolCanvasDriver driver;
    // The cursor is made invalid before each call, so both ways in, preparing and updating, are
    // shown to rebuild it on their own.
    tool->invalidateCursor();
    driver.prepare(tool);
    EXPECT_TRUE(tool->cursorValid());
    tool->invalidateCursor();
    driver.updateCursor(tool);
    EXPECT_TRUE(tool->cursorValid());
}

TEST_F(FreehandToolTest, DrawableParametersFollowTheBrushAndTheDrawableKind)
{
    using Kind = TavStrokeDrawingParameters::Kind;
    const auto brush = TavBrushPresetItem::defaultBrush();
    tool->setBrush(brush);
    const auto& props = brush->properties();
    // Computes the blending mode before pushing the parameters, since the pushed blend mode is the
    // one computed there. The map is cleared first, so a key found in the result was pushed for
    // this kind of drawable and not for an earlier one.
    const auto pushed = [&](Kind kind) {
        tool->drawing->kind = kind;
        tool->drawing->parameters.clear();
        tool->updateStrokeBlendingMode();
        tool->updateParametersOfDrawable(*tool->drawing);
        return tool->drawing->parameters;
    };

    struct BlendCase {
        qint64 blending;
        bool eachStamp;
    };
    // The brush asks for blending per stamp throughout, yet the flag arrives set for mode 5 alone
    // and is turned off for modes 1 and 2.
    props->setBoolForKey(true, "blendEachStamp");
    for (const BlendCase c : {BlendCase{5, true}, BlendCase{1, false}, BlendCase{2, false}}) {
        props->setIntegerForKey(c.blending, "blending");
        const auto p = pushed(Kind::Paint);
        EXPECT_EQ(p["paintBlendMode"].toLongLong(), c.blending);
        EXPECT_EQ(p["blendEachStamp"].toBool(), c.eachStamp) << c.blending;
    }
    // Every kind gets the shared groups; a plain stroke drawable nothing more.
    EXPECT_EQ(pushed(Kind::Stroke).keys(), (QStringList{"mixRate", "paintHardEdges", "paintOpacity", "symmetryAllowed"}));

    // The clear key (grave) makes the stroke clear, whatever the brush says.
    TavProcessingManager::sharedInstance().keyDown(Qt::Key_QuoteLeft);
    // The mode pushed is 33 while the key is held, although the brush is still set to 2 by the
    // last case above.
    EXPECT_EQ(pushed(Kind::Paint)["paintBlendMode"].toLongLong(), 33);
    TavProcessingManager::sharedInstance().keyUp(Qt::Key_QuoteLeft);
    // With the key up again the brush's 2 comes back, and for this kind of drawable it arrives
    // under the clone parameter.
    EXPECT_EQ(pushed(Kind::Clone)["cloneBlendMode"].toLongLong(), 2);

    // Wet paint: the largest blur radius arrives as −1; the pattern emboss negated unless the
    // stamp's emboss overrides it.
    props->setFloatForKey(props->propertyForKey("wetBlurRadius")->maximumValue(), "wetBlurRadius");
    props->setFloatForKey(0.4f, "patternEmboss");
    auto wet = pushed(Kind::WetPaint);
    EXPECT_EQ(wet["wetBlurRadius"].toFloat(), -1);
    EXPECT_FLOAT_EQ(wet["patternEmboss"].toFloat(), -0.4f);
    // No pigment layer has been added to this document, so pigment blending stays off even for wet
    // paint.
    EXPECT_FALSE(wet["pigmentBlending"].toBool());
    props->setFloatForKey(20, "wetBlurRadius");
    props->setBoolForKey(true, "patterOverlayStampEmboss");
    wet = pushed(Kind::WetPaint);
    // Below the maximum the radius passes through unchanged.
    EXPECT_EQ(wet["wetBlurRadius"].toFloat(), 20);
    EXPECT_FLOAT_EQ(wet["patternEmboss"].toFloat(), 0.4f);

    // The separate dual brush is for paint drawables only.
    props->setBoolForKey(true, "auxStampEnabled");
    props->setIntegerForKey(1, "auxMode");
    EXPECT_TRUE(pushed(Kind::Paint)["paintDualBrush"].toBool());
    EXPECT_FALSE(pushed(Kind::WetPaint)["paintDualBrush"].toBool());

    struct FlowCase {
        float fade, minOpacity;
        bool perStroke;
    };
    props->setBoolForKey(true, "dynamicsEnabled");
    // The flow is handled per stroke when the opacity cannot fall along it: either there is no
    // fade, or the lowest opacity is already 1. A fade of 30 down to 0.5 does change the opacity,
    // so the flag is off.
    for (const FlowCase c : {FlowCase{0, 0.5f, true}, FlowCase{30, 0.5f, false}, FlowCase{30, 1, true}}) {
        props->setFloatForKey(c.fade, "dynamicsOpacityFade");
        props->setFloatForKey(c.minOpacity, "dynamicsMinOpacity");
        EXPECT_EQ(pushed(Kind::Paint)["paintFlowPerStrokeDynamics"].toBool(), c.perStroke) << c.fade << " " << c.minOpacity;
    }
}

// A paint drawable varies the colour when a colour jitter amount is above 0 with jitter on, or a
// colour control is set with dynamics on; the preserve-luminosity switches and the other jitters
// and controls do not count.
TEST_F(FreehandToolTest, ColourDynamicsFollowTheColourJittersAndControls)
{
    // One property set on an otherwise default brush, with the switch that would make it count.
    // The same property without its switch appears as a case of its own and must have no effect.
    struct Case {
        const char* key;
        float value;
        const char* enabled;  // the switch turned on with it, or none
        bool colours;
    };
    const Case cases[] = {
        {"jitterHue", 0.2f, "jitterEnabled", true},
        {"jitterStrokeLabB", 0.2f, "jitterEnabled", true},
        {"jitterStrokeLabB", 0.2f, nullptr, false},
        {"jitterHuePreserveLuminosity", 1, "jitterEnabled", false},
        {"jitterStrokeAngle", 1, "jitterEnabled", false},
        {"jitterSize", 0.5f, "jitterEnabled", false},
        {"dynamicsColorControl", 1, "dynamicsEnabled", true},
        {"dynamicsLabAControl", 2, "dynamicsEnabled", true},
        {"dynamicsLabAControl", 2, nullptr, false},
        {"dynamicsPreserveLuminosity", 1, "dynamicsEnabled", false},
        {"dynamicsSizeControl", 1, "dynamicsEnabled", false},
    };
    tool->drawing->kind = TavStrokeDrawingParameters::Kind::Paint;
    for (const Case& c : cases) {
        // A new default brush for each case, so a switch turned on earlier cannot make a later
        // case pass.
        const auto brush = TavBrushPresetItem::defaultBrush();
        // Integer and boolean properties are set through the float setter too, which lets a single
        // column of the table serve all of them.
        brush->properties()->setFloatForKey(c.value, QLatin1String(c.key));
        if (c.enabled) brush->properties()->setBoolForKey(true, QLatin1String(c.enabled));
        tool->setBrush(brush);
        tool->drawing->parameters.clear();
        tool->updateParametersOfDrawable(*tool->drawing);
        // A parameter that was never pushed reads as false as well, so the cases expecting no
        // colours hold in either form.
        EXPECT_EQ(tool->drawing->parameters.value("paintColorsDynamics").toBool(), c.colours) << c.key << " " << (c.enabled ? c.enabled : "alone");
    }
}

TEST_F(FreehandToolTest, StrokeOnAPigmentLayerBlendsInPigmentMode)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    // The brush is given a mode other than the expected result, so that 0 can only come from the
    // layer.
    tool->brush()->properties()->setIntegerForKey(5, "blending");
    document->image->layers().addEmptyLayerWithUndoTitlePigmentMode(QStringLiteral("Add"), true);
    ASSERT_TRUE(document->image->activeLayer());
    ASSERT_TRUE(document->image->activeLayer()->isPigmentMode());
    // The clear key is held as well: on an ordinary layer it gives 33, and here the pigment layer
    // has to win over it.
    TavProcessingManager::sharedInstance().keyDown(Qt::Key_QuoteLeft);
    tool->updateStrokeBlendingMode();
    // Released before the checks, because the key state lives in a shared manager.
    TavProcessingManager::sharedInstance().keyUp(Qt::Key_QuoteLeft);
    EXPECT_EQ(tool->strokeBlendingMode(), 0);
    tool->drawing->kind = TavStrokeDrawingParameters::Kind::WetPaint;
    tool->updateParametersOfDrawable(*tool->drawing);
    EXPECT_TRUE(tool->drawing->parameters["pigmentBlending"].toBool());
}

TEST_F(FreehandToolTest, PathFlowComesFromTheToolsFlowOrStrengthElseTheBrush)
{
    // Without a brush and without properties of its own, the tool paints at full flow.
    EXPECT_EQ(tool->pathFlow(), 1);
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    tool->brush()->properties()->setFloatForKey(0.3f, "flow");
    EXPECT_FLOAT_EQ(tool->pathFlow(), 0.3f);
    // The sources are added from the weakest to the strongest, and each new one has to win over
    // those already there: the brush gives 0.3, the strength 0.6 and the flow 0.7.
    tool->properties()->addRangedPropertyWithKey("strength", "Strength", 0, 1, 0.6f, 1);
    EXPECT_FLOAT_EQ(tool->pathFlow(), 0.6f);
    tool->properties()->addRangedPropertyWithKey("flow", "Flow", 0, 1, 0.7f, 1);
    EXPECT_FLOAT_EQ(tool->pathFlow(), 0.7f);
    // Every painted path carries it, and the drawable gets the parameters first.
    tool->drawing->kind = TavStrokeDrawingParameters::Kind::Paint;
    press({100, 100});
    release({100, 100});
    // The parameters are pushed by the stroke itself; the test makes no call for it.
    EXPECT_TRUE(tool->drawing->parameters.contains("paintBlendMode"));
}

// Spring smoothing with and without its live preview: the preview draws provisional paint ahead
// of the trailing stroke and forgets it, so the final stroke is the same.
TEST_F(FreehandToolTest, LiveSpringPreviewLeavesTheFinalStrokeAsItWas)
{
    // Paints one stroke from a fresh start. Records, brush, both random generators and smoothing
    // are all set again, so two runs differ in the smoothing mode and in nothing else.
    const auto strokeWithSmoothingMode = [&](int mode) {
        tool->paths.clear();
        tool->drawing->draws.clear();
        tool->setBrush(TavBrushPresetItem::defaultBrush());
        tool->setRandomizer(TavRandom(11));
        tool->setRandomizer2(TavRandom(12));
        setToolSmoothing(mode, 20);
        press({100, 100}, 0.5f);
        // Thirty samples on a wave with the pressure rising from 0.51 to 0.8, so position, length
        // and pressure all change and a mistake in any of them would show.
        for (int i = 1; i <= 30; ++i) drag({100.0 + 8 * i, 100 + 20 * std::sin(i * 0.4)}, 0.5f + 0.01f * i);
        release({340, 100}, 0.8f);
        return paintedPaths();
    };
    const auto spring = strokeWithSmoothingMode(2);
    // Looked up before the second run, which clears the draws at its start.
    const bool springDrewPredicted = std::any_of(tool->drawing->draws.begin(), tool->drawing->draws.end(), [](const auto& d) { return d.predicted; });
    const auto live = strokeWithSmoothingMode(1);
    const bool liveDrewPredicted = std::any_of(tool->drawing->draws.begin(), tool->drawing->draws.end(), [](const auto& d) { return d.predicted; });
    EXPECT_FALSE(springDrewPredicted);
    EXPECT_TRUE(liveDrewPredicted);
    ASSERT_GT(spring.size(), 5);
    // Checked before the loop, which indexes both strokes together.
    ASSERT_EQ(live.size(), spring.size());
    for (qsizetype i = 0; i < spring.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(live[i].nodes.size(), 1u);
        // Compared for exact equality: even a rounding difference would mean that the preview left
        // something behind in the state carried through the stroke.
        EXPECT_EQ(live[i].nodes.front().outPoint().x, spring[i].nodes.front().outPoint().x);
        EXPECT_EQ(live[i].nodes.front().outPoint().pressure, spring[i].nodes.front().outPoint().pressure);
        EXPECT_EQ(live[i].length, spring[i].length);
        EXPECT_EQ(live[i].fullLength, spring[i].fullLength);
        EXPECT_EQ(live[i].initialRotatingAngle, spring[i].initialRotatingAngle);
    }
    // The smoothed stroke still ends at the pen.
    EXPECT_DOUBLE_EQ(live.back().nodes.front().outPoint().x, 340);
}

TEST_F(FreehandToolTest, PreviewRestoresEverySnapshotMember)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    tool->setRandomizer(TavRandom(3));
    press({100, 100});
    for (int i = 1; i <= 6; ++i) drag({100.0 + 10 * i, 100.0 + 3 * i});
    // Everything a preview could disturb is noted here: the carried and drawing state, the sample
    // window, the smoother, the random sequence and the engine's dab counters.
    const auto carried = tool->carriedState();
    const auto drawing = tool->drawingState();
    const int index = tool->pointsIndex();
    const auto window0 = tool->pointAtSlot(0)->anchorPoint();
    const int samples = tool->smoother().pointsCount();
    // Works on a copy, so that looking at the next random number does not use it up in the tool.
    TavRandom randomAfter = tool->randomizer();
    const float nextRandom = randomAfter.nextFloat01();
    const TavPaintStrokeState engine = tool->strokeState();

    auto pen = TavEvent::create();
    pen->setSnappedLocation({175, 125});
    pen->setPrevSnappedLocation({160, 118});
    // The screen location has y up, so the document's 125 becomes 600 - 125 = 475.
    pen->setScreenLocation({175, 475});
    pen->setPressure(0.7);
    tool->drawing->draws.clear();
    // The order is fixed: save, paint the tail up to the pen, restore. Finalizing without the save
    // would really end the stroke, and without the restore the next sample would continue from the
    // provisional end.
    tool->savePaintPointsData();
    EXPECT_TRUE(tool->predictedSaved());
    tool->finalizeWithEvent(pen);
    tool->restorePaintPointsData();

    // The tail was drawn provisionally, with one display at its end.
    ASSERT_FALSE(tool->drawing->draws.isEmpty());
    // A draw without the predicted flag would become part of the stroke and stay after the state
    // has been restored.
    for (const auto& d : tool->drawing->draws) EXPECT_TRUE(d.predicted);
    EXPECT_TRUE(tool->drawing->draws.back().display);
    EXPECT_TRUE(tool->carriedState() == carried);
    EXPECT_TRUE(tool->drawingState() == drawing);
    EXPECT_EQ(tool->pointsIndex(), index);
    EXPECT_EQ(tool->pointAtSlot(0)->anchorPoint().x, window0.x);
    EXPECT_EQ(tool->smoother().pointsCount(), samples);
    // The same next number as before, so dabs painted after a preview vary as if it had never been
    // drawn.
    EXPECT_EQ(tool->randomizer().nextFloat01(), nextRandom);
    EXPECT_EQ(tool->strokeState().counters.mainBrush, engine.counters.mainBrush);
    EXPECT_FALSE(tool->predicted());
    EXPECT_FALSE(tool->finalizing());
    EXPECT_FALSE(tool->predictedSaved());
    // Ends the stroke normally, after the checks, so the tool is not left in the middle of a
    // gesture.
    release({160, 118});
}

TEST_F(FreehandToolTest, PredictedSamplesPaintProvisionallyAndLeaveTheWindow)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    press({100, 100});
    drag({110, 100});
    drag({120, 100});
    const int index = tool->pointsIndex();
    const auto carried = tool->carriedState();
    // Builds a predicted sample. The flag on the last one tells the tool that the group is
    // complete and the saved state can be put back.
    const auto predictedAt = [](TavPoint p, bool last) {
        auto e = TavEvent::create();
        e->setSnappedLocation(p);
        e->setPressure(0.5);
        e->setLastInGroup(last);
        return e;
    };
    // Each predicted sample fills the window: provisional paths, the last closed at the predicted
    // pen; at the end of the group the window and the carried state are back.
    tool->paths.clear();
    tool->moveWithPredictedEvent(predictedAt({125, 100}, false));
    // The state stays saved between the samples of a group, because the second one continues from
    // the first and not from the real pen.
    EXPECT_TRUE(tool->predictedSaved());
    tool->moveWithPredictedEvent(predictedAt({130, 100}, true));
    // Two predicted samples give three paths: a segment for each of them, and a closing one that
    // reaches the predicted pen at 130.
    ASSERT_EQ(tool->paths.size(), 3);
    for (const auto& p : tool->paths) EXPECT_TRUE(p.predicted);
    EXPECT_DOUBLE_EQ(tool->paths.back().nodes.front().outPoint().x, 130);
    EXPECT_TRUE(tool->drawing->draws.back().predicted);
    // The window and the carried state are those from before the group, so the next real sample
    // joins the stroke where the real pen left it.
    EXPECT_EQ(tool->pointsIndex(), index);
    EXPECT_TRUE(tool->carriedState() == carried);
    EXPECT_FALSE(tool->predictedSaved());
    release({120, 100});
}

TEST_F(FreehandToolTest, AirbrushDepositsWhileThePenRests)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    tool->brush()->properties()->setBoolForKey(true, "airbrush");
    press({100, 100});
    drag({110, 100});
    drag({120, 100});
    drag({130, 100});
    // An ASSERT, because without the timer the clock steps below would have nothing to run.
    ASSERT_TRUE(tool->hasAirbrushTimer());
    const auto painted = tool->paths.size();
    // The first check, 1/15 s after the last segment, only records where the pen is.
    clock->advance(1.0 / 15 + 1e-6);
    EXPECT_EQ(tool->paths.size(), painted);
    // Then a dab every 1/30 s at the resting pen.
    clock->advance(1.0 / 30 + 1e-6);
    // An ASSERT on the exact count: one tick, one dab. The location is then read from that newest
    // dab.
    ASSERT_EQ(tool->paths.size(), painted + 1);
    EXPECT_DOUBLE_EQ(tool->paths.back().nodes.front().anchorPoint().x, 130);
    clock->advance(1.0 / 30 + 1e-6);
    EXPECT_EQ(tool->paths.size(), painted + 2);
    // Revoking cancels it.
    tool->revokeWithEvent(nullptr);
    EXPECT_FALSE(tool->hasAirbrushTimer());
    // A full second would be enough for thirty more dabs, so an unchanged count shows that the
    // timer is really gone.
    clock->advance(1);
    EXPECT_EQ(tool->paths.size(), painted + 2);
    release({130, 100});
}

TEST_F(FreehandToolTest, RestingPenInMode6SwitchesToARecognisedShape)
{
    tool->properties()->setIntegerForKey(TavFreehandTool::kFreehandAndLine, "drawingMode");
    press({100, 100});
    for (int i = 1; i <= 5; ++i) drag({100.0 + 10 * i, 100});
    // Moving the pen starts the timer but does not yet make a shape; that takes a rest of the pen.
    EXPECT_TRUE(tool->hasFreehandAutoshapeTimer());
    EXPECT_FALSE(tool->freehandAutoshape());
    // Resting: after the delay (0.5 s) with no motion in the last half second.
    clock->advance(0.6);
    EXPECT_TRUE(tool->freehandAutoshape());
    EXPECT_TRUE(tool->isLineMode());
    // The freehand paint so far is cleared, because the recognised line takes its place.
    EXPECT_TRUE(tool->drawing->requests.contains("clear"));
    EXPECT_FALSE(tool->hasFreehandAutoshapeTimer());
    EXPECT_EQ(tool->currentShape(), TavFreehandTool::kShapeLine);
    release({150, 100});
    EXPECT_FALSE(tool->freehandAutoshape());
    // Although the paint was cleared and drawn again as a shape, the gesture ends with the usual
    // single commit.
    EXPECT_EQ(tool->drawing->requests.mid(tool->drawing->requests.size() - 2), (QStringList{"reason Paint", "blit"}));

    // Every painting tool recognises shapes in mode 6.
    const auto paint = TavPresetItem::create<TavPaintTool>();
    // No mode is set on this tool, so the check also shows that mode 6 is the paint tool's
    // default.
    ASSERT_EQ(paint->drawingMode(), TavFreehandTool::kFreehandAndLine);
    auto sample = TavEvent::create();
    paint->updateRecentDistancesWithEvent(sample);
    EXPECT_TRUE(paint->hasFreehandAutoshapeTimer());
}

TEST_F(FreehandToolTest, AverageVelocityOfARecognisedShapeLeavesOutThePause)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    tool->properties()->setIntegerForKey(TavFreehandTool::kFreehandAndLine, "drawingMode");
    press({100, 100});
    // A slow stroke: 2 points every 0.17 s keeps more than 1 point of motion in every half second.
    for (int i = 1; i <= 5; ++i) {
        // Together with the 0.01 s inside drag() this makes 0.17 s per sample, which puts the
        // fifth one 0.85 s after the press.
        clock->advance(0.16);
        drag({100.0 + 2 * i, 100});
    }
    EXPECT_FALSE(tool->freehandAutoshape());
    // Until a shape is recognised there is no average to report, however long the stroke already
    // is.
    EXPECT_EQ(tool->averageStrokeVelocity(), 0) << "no shape yet";
    // The last two samples (0.68 s and 0.85 s after the press) leave one in the window from the
    // tick 1.2 s after the press on: the pen rests.
    clock->advance(0.6);
    ASSERT_TRUE(tool->freehandAutoshape());
    // The rest is taken off by the delay setting: recognised 1.2 s after the press, less a delay
    // of 0.5 s, leaves 0.7 s of drawing.
    const double drawingTime = 1.2 - TLSettings::floatForKey(TLSettingAutoshapeDelayKey);
    // Only the distance between the two points counts, so the stroke's length is laid out along x
    // from 0. The elapsed time runs from 0 to the drawing time.
    const double expected = TavEvent::velocityForLocPrevTimePrevTime({0, 0}, {tool->paintPathFullScreenLength(), 0}, drawingTime, 0);
    EXPECT_GT(tool->paintPathFullScreenLength(), 0);
    EXPECT_NEAR(tool->averageStrokeVelocity(), expected, 1e-5);
    release({110, 100});
}

TEST_F(FreehandToolTest, BracketKeysStepTheBrushSize)
{
    struct Step {
        int from, to;
    };
    // The step grows with the size: 1 at 9, 2 at 10, 20 at 100 and 500 at 2000. From 1999 it is 1,
    // so that the size stops at 2000 instead of jumping over it.
    for (const Step s : {Step{9, 10}, Step{10, 12}, Step{12, 14}, Step{100, 120}, Step{1999, 2000}, Step{2000, 2500}})
        EXPECT_EQ(s.from + TavFreehandTool::brushSizeIncrementStepForSize(s.from), s.to) << s.from;
    // Going down, the step is that of the range below: 2000 goes to 1800 although it goes up to
    // 2500, and 10 goes to 9. A step down thus undoes the step up that led to the size.
    for (const Step s : {Step{2500, 2000}, Step{2000, 1800}, Step{12, 10}, Step{10, 9}})
        EXPECT_EQ(s.from - TavFreehandTool::brushSizeDecrementStepForSize(s.from), s.to) << s.from;

    tool->setBrush(TavBrushPresetItem::defaultBrush());
    auto& stamp = *tool->brush()->stamp();
    // The name of the size property is asked from the stamp, since it need not be the same for
    // each kind of tip.
    const QString key = stamp.sizePropertyName();
    stamp.properties()->setIntegerForKey(12, key);
    stamp.properties()->setFloatForKey(0.5f, QStringLiteral("angle"));
    RequestRecorder previews(TavShowBrushPreviewRequest);
    EXPECT_TRUE(tool->keyDown(30));
    EXPECT_EQ(stamp.properties()->integerForKey(key), 14);
    // Each step shows the tip at its new size.
    ASSERT_EQ(previews.received.size(), 1u);
    const QVariantMap preview = previews.received.front().objectDictionary();
    EXPECT_EQ(preview.value("text").toString(), QStringLiteral("Size: %1 px").arg(stamp.infoSize()));
    EXPECT_FALSE(preview.value("image").value<TavBitmapImage>().isNull());
    EXPECT_TRUE(preview.value("drawBackground").toBool());
    EXPECT_TRUE(preview.value("autohide").toBool());
    EXPECT_FLOAT_EQ(preview.value("scale").toFloat(), stamp.previewScale());
    EXPECT_FLOAT_EQ(preview.value("angle").toFloat(), stamp.properties()->floatForKey(QStringLiteral("angle")));
    EXPECT_NEAR(preview.value("angle").toFloat(), 0.5f, 1e-3);
    EXPECT_TRUE(tool->keyDown(33));
    EXPECT_EQ(stamp.properties()->integerForKey(key), 12);
    EXPECT_EQ(previews.received.size(), 2u);
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
    // With Option held the key is not taken, so the size stays at 12 and no preview is asked for.
    EXPECT_FALSE(tool->keyDown(30));
    TavModifierFlags::setCurrentFlags(0);
    EXPECT_EQ(stamp.properties()->integerForKey(key), 12);
    EXPECT_EQ(previews.received.size(), 2u);
    // A key without a meaning for the tool is reported as not handled.
    EXPECT_FALSE(tool->keyDown(37));
    const auto commands = tool->keyCommands();
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0].keyCode, "33");
    EXPECT_EQ(commands[1].kind, 4);
    // The last entry is a default-built command, equal to one with no key in it.
    EXPECT_EQ(commands[2], TavFreehandTool::KeyCommand{});
}

TEST_F(FreehandToolTest, CommaAndPeriodGiveThePreviousAndNextBrushOfTheGroup)
{
    const auto library = std::dynamic_pointer_cast<TavBrushesPresetContainer>(TavPresetManager::sharedInstance().brushesContainer());
    ASSERT_TRUE(library);
    const auto group = library->currentGroup();
    // The group may already hold brushes. The two added below therefore sit at first and first +
    // 1, and the end of the group is the second of them.
    const qsizetype first = group->count();
    for (const char* name : {"Pencil", "Ink"}) {
        auto brush = TavBrushPresetItem::defaultBrush();
        brush->setStoredIdentifier(QString::fromLatin1(name));
        group->addItemQuiet(brush);
    }
    // The tool gets a copy, as its brush is not the group's own item. The stored identifier is
    // what ties the two together, so it is set on the copy as well.
    tool->setBrush(std::static_pointer_cast<TavBrushPresetItem>(group->itemAtIndex(first)->copy()));
    tool->brush()->setStoredIdentifier("Pencil");
    // Brings the group's selection in line with the tool's brush before the keys are used.
    library->updateSelection();

    EXPECT_TRUE(tool->keyDown(47));
    EXPECT_EQ(tool->brush()->storedIdentifier(), "Ink");
    const auto last = tool->brush();
    EXPECT_TRUE(tool->keyDown(47)) << "answered at the end of the group too";
    // The very same brush object as before: at the end of the group it neither wraps around nor
    // loads the brush again.
    EXPECT_EQ(tool->brush(), last);
    EXPECT_TRUE(tool->keyDown(43));
    EXPECT_EQ(tool->brush()->storedIdentifier(), "Pencil");
    // The keys move the selection of the group along with the tool's brush, so the two do not
    // drift apart.
    EXPECT_EQ(group->selectedItemForActiveTool(), group->itemAtIndex(first));
    // The library is shared by all tests, so the added brushes are removed by the same positions.
    group->deleteItemsAtIndexes({first, first + 1});
}

}  // namespace

// The rope the canvas draws while the pen moves in the Spring mode, as the document reads it
// through the active tool: from the pen to the painted end, as long as they are apart.
TEST_F(FreehandToolTest, SmoothingRopeFollowsThePenWhileTheStrokeMoves)
{
    // The rope is shown only when this setting is on; the fixture's temporary settings keep the
    // change inside the test.
    TLSettings::setBoolForKey(true, TLSettingShowSmoothingRopeKey);
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    setToolSmoothing(2, 20);
    EXPECT_FALSE(tool->smoothingRopeLengthAndPoints().has_value()) << "before the pen moved";
    press({100, 100}, 0.5f);
    for (int i = 1; i <= 10; ++i) drag({100.0 + 12 * i, 100}, 0.5f);
    const auto rope = tool->smoothingRopeLengthAndPoints();
    ASSERT_TRUE(rope.has_value());
    EXPECT_NE(rope->p1, rope->p2) << "the pen leads the painted end";
    // The length is held in single precision, so the expected distance is converted before the
    // exact comparison.
    EXPECT_EQ(rope->length, float(std::hypot(rope->p1.x - rope->p2.x, rope->p1.y - rope->p2.y)));
    EXPECT_EQ(rope->radius, 0) << "no circle outside the Rope mode";
    // Read through the document's side as well, which finds the rope by way of the active tool.
    const auto bands = TavImageRenders::smoothingRopeArray();
    ASSERT_TRUE(bands.has_value());
    EXPECT_EQ(bands->size(), 1) << "a spring rope is always taut";
    release({220, 100}, 0.5f);
}

namespace {

// Rope smoothing with amount 10: a rope of 20 view points that the pen drags the painted end with.
TEST_F(FreehandToolTest, RopeModePaintsTheEndOfATautRopeAndEndsShortOfThePen)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    setToolSmoothing(3, 10);
    press({100, 100});
    // The pen goes to 105, 110, 115 and 120, at most 20 points from the press, so the rope never
    // pulls.
    for (int x = 105; x <= 120; x += 5) drag({double(x), 100});
    EXPECT_EQ(tool->paths.size(), 0) << "the rope is slack within 20 points";
    // The painted end has not left the press location, although four samples have come in.
    EXPECT_EQ(tool->drawingState().prevLocation, TavPoint(100, 100));
    const auto slack = tool->smoothingRopeLengthAndPoints();
    ASSERT_TRUE(slack.has_value());
    EXPECT_EQ(slack->p1, TavPoint(120, kViewHeight - 100)) << "the pen, in view space";
    EXPECT_EQ(slack->p2, TavPoint(100, kViewHeight - 100)) << "the painted end";
    EXPECT_EQ(slack->length, 20) << "the rope's own length";
    EXPECT_EQ(slack->radius, 20) << "the circle the canvas draws around the painted end";

    for (int x = 125; x <= 160; x += 5) {
        drag({double(x), 100});
        // From 125 on the rope is taut: with the pen at 125 the painted end is at 105, and with
        // the pen at 160 it is at 140.
        EXPECT_NEAR(tool->drawingState().prevLocation.x, x - 20, 1e-4) << "taut: 20 points behind the pen at " << x;
    }
    EXPECT_FALSE(paintedPaths().isEmpty());
    release({160, 100});
    // Unlike a spring stroke, which catches up with the pen, a rope stroke ends where the rope's
    // end is: 160 - 20 = 140.
    EXPECT_NEAR(paintedPaths().back().nodes.front().outPoint().x, 140, 1e-4) << "the stroke ends at the rope's end";
    EXPECT_EQ(tool->drawing->requests.back(), "blit");
}

// Spring smoothing with amount 20 at 60 events per second: the painted sample trails the pen by
// ten samples, and while the pen rests the stroke catches up one sample per display frame.
TEST_F(FreehandToolTest, RestingPenLetsASpringStrokeCatchUpOneSamplePerTick)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    setToolSmoothing(2, 20);
    press({100, 100});
    // The smoothing timer starts with the press, so its ticks are counted from this moment.
    const double start = clock->now();
    ASSERT_TRUE(tool->hasSmoothingTimer());
    for (int i = 1; i <= 21; ++i) drag({100.0 + 5 * i, 100});
    const int samples = tool->smoother().pointsCount();
    EXPECT_EQ(tool->springSmoothingCount(), 10);
    // The newest sample has the index samples - 1; ten samples behind it is samples - 11.
    EXPECT_EQ(tool->smoothingIndex(), samples - 11);
    const double trailing = tool->drawingState().prevLocation.x;
    EXPECT_LT(trailing, 185);

    // The ticks of the timer after the last real move; the first two only count.
    const double lastMove = clock->now();
    const double period = TavFreehandTool::kSmoothingTimerInterval;
    // Rounds the time since the press up to the next whole period. The small extra moves a drag
    // that falls exactly on a tick to the one after it, because that tick has already run.
    const double firstTick = start + std::ceil((lastMove - start) / period + 1e-9) * period;
    // Stops half a period after the second tick. Each further advance of one period then crosses
    // exactly one tick, with room for rounding on both sides.
    clock->advance(firstTick + period - lastMove + period / 2);
    EXPECT_EQ(tool->smoother().pointsCount(), samples) << "two ticks";
    double painted = trailing;
    for (int tick = 3; tick <= 6; ++tick) {
        clock->advance(period);
        // The first two ticks add nothing, so tick 3 brings the first additional sample and tick 6
        // the fourth.
        EXPECT_EQ(tool->smoother().pointsCount(), samples + tick - 2) << "tick " << tick;
        EXPECT_GT(tool->drawingState().prevLocation.x, painted) << "tick " << tick;
        painted = tool->drawingState().prevLocation.x;
    }
    EXPECT_EQ(tool->smoother().lastPoint().x, 205) << "the copies are of the resting pen";
    release({205, 100});
    EXPECT_FALSE(tool->hasSmoothingTimer());
    // The release closes the distance that is still left, so the stroke reaches the pen however
    // many ticks had run before.
    EXPECT_DOUBLE_EQ(paintedPaths().back().nodes.front().outPoint().x, 205);
}

TEST_F(FreehandToolTest, SmoothingTimerRunsOnlyForSpringSmoothingInFreehandMode)
{
    struct Case {
        int smoothingMode, drawingMode;
        float amount;
        bool runs;
    };
    // Both spring modes start the timer, in either freehand mode. The rope mode has no trailing
    // stroke to catch up with time, and an amount of 0 leaves nothing to smooth.
    const Case cases[] = {{1, TavFreehandTool::kFreehand, 20, true},
                          {2, TavFreehandTool::kFreehandAndLine, 20, true},
                          {3, TavFreehandTool::kFreehand, 20, false},
                          {2, TavFreehandTool::kFreehand, 0, false}};
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    for (const Case& c : cases) {
        // Puts both modes into one number for the failure message.
        SCOPED_TRACE(c.smoothingMode * 100 + c.drawingMode);
        setToolSmoothing(c.smoothingMode, c.amount);
        tool->properties()->setIntegerForKey(c.drawingMode, "drawingMode");
        press({100, 100});
        EXPECT_EQ(tool->hasSmoothingTimer(), c.runs);
        drag({110, 100});
        tool->revokeWithEvent(nullptr);
        // Checked in all cases: after revoking, a timer that went on running would add samples to
        // a stroke that no longer exists.
        EXPECT_FALSE(tool->hasSmoothingTimer());
        release({110, 100});
    }
}

// Guides that keep strokes horizontal or vertical, whichever the pen is closer to.
class SquareGuides : public InertGuides {
public:
    std::optional<TavPoint> perspectivePointValueForP1AndP2(const TavPoint& p1, const TavPoint& p2) const override
    {
        // A tie counts as horizontal. The result is one unit from the first point along the chosen
        // axis, so it gives a direction and not a target: from (100, 100) to (110, 102) it is
        // (101, 100).
        const bool horizontal = std::abs(p2.x - p1.x) >= std::abs(p2.y - p1.y);
        return horizontal ? TavPoint{p1.x + 1, p1.y} : TavPoint{p1.x, p1.y + 1};
    }
};

TEST_F(FreehandToolTest, PerspectiveAssistKeepsTheStrokeOnTheProposedDirection)
{
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    const auto& image = document->image;
    image->helpers().setGuides(std::make_shared<SquareGuides>());
    // All four switches have to be on for the assist to work; the ASSERT below confirms it before
    // anything is drawn.
    for (const char* key : {"showHelpers", "showPerspectiveGrid", "perspectiveGridAssist", "snap"})
        image->properties()->setBoolForKey(true, QString::fromLatin1(key));
    ASSERT_TRUE(image->helpers().snapToPerspectiveAssist());
    setToolSmoothing(1, 20);
    EXPECT_EQ(tool->smoothingValue(), 0) << "no smoothing on top of the assist";

    // The newest sample sits just below the window's fill index.
    const auto newest = [&] { return tool->pointAtSlot(tool->pointsIndex() - 1)->anchorPoint(); };
    press({100, 100});
    drag({110, 102});
    EXPECT_EQ(tool->drawingState().perspectivePoint, TavPoint(101, 100)) << "the first sample adopts the proposal";
    tool->drawing->requests.clear();  // adopting it restarted the stroke, which had nothing yet
    drag({120, 103});
    EXPECT_DOUBLE_EQ(newest().x, 120);
    // The pen was at y = 103; the sample is moved onto the horizontal through the press before it
    // enters the window.
    EXPECT_DOUBLE_EQ(newest().y, 100);
    EXPECT_FLOAT_EQ(tool->drawingState().perspectiveDistance, 20);
    // Closer to vertical, but 24 points up do not reach 1.25 × 20 along it.
    drag({121, 124});
    EXPECT_DOUBLE_EQ(newest().y, 100);
    // The distance still grows along the old direction, from 20 to 21, as the pen's x went from
    // 120 to 121.
    EXPECT_FLOAT_EQ(tool->drawingState().perspectiveDistance, 21);
    EXPECT_FALSE(tool->drawing->requests.contains("clear"));
    // 30 points up do: the stroke so far goes and starts again along the vertical.
    drag({121, 130});
    EXPECT_TRUE(tool->drawing->requests.contains("clear"));
    // The new direction also starts at the press, (100, 100), and not at the place where the pen
    // turned.
    EXPECT_EQ(tool->drawingState().perspectivePoint, TavPoint(100, 101));
    EXPECT_FLOAT_EQ(tool->drawingState().perspectiveDistance, 30);
    // Two samples in the window: the stroke's first one and the current one. The horizontal
    // samples between them are gone.
    EXPECT_EQ(tool->pointsIndex(), 2) << "restarted at the stroke's first sample";
    EXPECT_DOUBLE_EQ(tool->pointAtSlot(0)->anchorPoint().y, 100);
    EXPECT_DOUBLE_EQ(newest().x, 100);
    EXPECT_DOUBLE_EQ(newest().y, 130);
    release({121, 130});

    // Without the assist the pen goes where it likes.
    image->properties()->setBoolForKey(false, QStringLiteral("perspectiveGridAssist"));
    // The smoothing set earlier would otherwise move the samples, so the enabling mode is changed
    // from the tool's own setting as well.
    tool->properties()->setIntegerForKey(1, "smoothingEnablingMode");
    press({100, 100});
    drag({110, 102});
    EXPECT_DOUBLE_EQ(newest().y, 102);
    release({110, 102});
}

// --- Shapes ------------------------------------------------------------------------------------------

// Shape tests draw in view space: the fixture's canvas shows document (x, y) at widget (x, y) and
// view (x, 600 − y).
class FreehandShapesTest : public FreehandToolTest {
protected:
    // Its own inverse for this canvas: view y = 360 is widget y = 240, and back again.
    static TavPoint widgetPoint(TavPoint view) { return {view.x, kViewHeight - view.y}; }
    // A recorded stroke through view points, the pen pressed and then resting until mode 6 makes
    // it a shape.
    void restingStroke(const QList<TavPoint>& viewPoints)
    {
        tool->properties()->setIntegerForKey(TavFreehandTool::kFreehandAndLine, "drawingMode");
        press(widgetPoint(viewPoints.front()));
        for (qsizetype i = 1; i < viewPoints.size(); ++i) drag(widgetPoint(viewPoints[i]));
        // Longer than the 0.5 s delay, so the rest is noticed before the pen is lifted.
        clock->advance(0.6);
        // An ASSERT in a helper leaves the helper and not the test. The caller goes on, so tests
        // that depend on the shape check it again themselves.
        ASSERT_TRUE(tool->freehandAutoshape());
    }
    // The shape is held in document space; its points are converted so that the checks can use the
    // same space the strokes are written in.
    QList<TavPoint> viewShapePoints() const
    {
        QList<TavPoint> view;
        for (const TavPoint& p : tool->shapePoints()) view.append(document->canvas->convertPointFromDocumentSpace(p));
        return view;
    }
    static QList<TavPoint> viewOf(const QList<TavPoint>& documentPoints, const TavCanvas& canvas)
    {
        QList<TavPoint> view;
        for (const TavPoint& p : documentPoints) view.append(canvas.convertPointFromDocumentSpace(p));
        return view;
    }
    void dragShape(TavPoint fromWidget, TavPoint toWidget)
    {
        // Four equal steps in a straight line, the last exactly on the target. The first move
        // therefore lies on the same line as the press, and the direction is the same from either.
        press(fromWidget);
        for (int i = 1; i <= 4; ++i)
            drag({fromWidget.x + (toWidget.x - fromWidget.x) * i / 4, fromWidget.y + (toWidget.y - fromWidget.y) * i / 4});
    }
};

// A hand-drawn stroke: the points along a curve with a small, irregular wobble across it.
QList<TavPoint> wobbly(const std::function<TavPoint(double)>& curve, int count)
{
    QList<TavPoint> points;
    for (int i = 0; i < count; ++i) {
        // Runs from 0 to 1 with both ends included, so the count has to be at least 2.
        const double t = double(i) / (count - 1);
        const TavPoint p = curve(t);
        // Fixed sine and cosine terms instead of random numbers: irregular along the stroke, at
        // most 2.3 points to a side, and the same on every run.
        const double wobble = 1.5 * std::sin(i * 1.7) + 0.8 * std::cos(i * 0.9);
        points.append({std::round(p.x + wobble), std::round(p.y - wobble)});
    }
    return points;
}

// Along the sides of a polygon, t from 0 to 1 covering its perimeter (its corners in order).
std::function<TavPoint(double)> alongPolygon(QList<TavPoint> corners, bool closed)
{
    // A closed outline needs the first corner again at the end, so that the side leading back to
    // it counts towards the perimeter.
    if (closed) corners.append(corners.front());
    return [corners](double t) {
        double total = 0;
        for (qsizetype i = 1; i < corners.size(); ++i) total += std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
        double left = t * total;
        for (qsizetype i = 1; i < corners.size(); ++i) {
            const TavPoint a = corners[i - 1];
            const TavPoint b = corners[i];
            const double side = std::hypot(b.x - a.x, b.y - a.y);
            // The last side is taken in any case, since rounding may leave slightly more than its
            // length at t = 1; the limit of 1 below then keeps the point on the corner. For a
            // closed 300 x 200 rectangle, t = 0.5 leaves 500: 300 for the first side and 200 for
            // the second, which is its far corner.
            if (left <= side || i == corners.size() - 1) {
                const double f = std::min(left / side, 1.0);
                return TavPoint{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
            }
            left -= side;
        }
        // Reached only with a single corner, where there is no side to walk along.
        return corners.back();
    };
}

std::function<TavPoint(double)> alongArc(TavPoint centre, double rx, double ry, double from, double sweep)
{
    // Angles are in radians. As the points are in view space with y up, a positive sweep runs
    // counterclockwise.
    return [=](double t) {
        const double a = from + sweep * t;
        return TavPoint{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
    };
}

TEST_F(FreehandShapesTest, RestingPenRecognisesTheShapeOfTheStroke)
{
    struct Case {
        const char* name;
        QList<TavPoint> stroke;
        int shape;
    };
    // The rectangle and the three sides share the same corners and differ only in whether the last
    // side is drawn. In the same way the arc stops at 1.3π where the closed curve goes round to
    // 2π.
    const Case cases[] = {
        {"straight", wobbly(alongPolygon({{100, 100}, {400, 180}}, false), 40), TavFreehandTool::kShapeLine},
        {"circle", wobbly(alongArc({300, 300}, 120, 90, 0, 2 * std::numbers::pi), 80), TavFreehandTool::kShapeEllipse},
        {"arc", wobbly(alongArc({300, 300}, 120, 120, 0, 1.3 * std::numbers::pi), 60), TavFreehandTool::kShapeArc},
        {"rectangle", wobbly(alongPolygon({{150, 150}, {450, 150}, {450, 350}, {150, 350}}, true), 100), TavFreehandTool::kShapeRectangle},
        {"three sides", wobbly(alongPolygon({{150, 150}, {450, 150}, {450, 350}, {150, 350}}, false), 90),
         TavFreehandTool::kShapeOpenRectangle},
        {"triangle", wobbly(alongPolygon({{150, 150}, {450, 170}, {280, 420}}, true), 90), TavFreehandTool::kShapeTriangle},
        {"zig-zag", wobbly(alongPolygon({{100, 100}, {250, 400}, {400, 120}, {550, 380}}, false), 90), TavFreehandTool::kShapePolyline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restingStroke(c.stroke);
        EXPECT_EQ(tool->currentShape(), c.shape);
        release(widgetPoint(c.stroke.back()));
    }
}

TEST_F(FreehandShapesTest, StrokeIsClosedOnlyWhenItsEndReturnsWithinTwentyPoints)
{
    // The same circle, ended 12 and 25 points short of its start.
    for (const auto& [gap, shape] : {std::pair{12.0, int(TavFreehandTool::kShapeEllipse)}, std::pair{25.0, int(TavFreehandTool::kShapeArc)}}) {
        SCOPED_TRACE(gap);
        const double radius = 100;
        // A chord of length gap on a circle of radius r spans the angle 2·asin(gap / 2r). Leaving
        // that angle out of the full turn puts the end exactly gap points from the start: for 12
        // points and a radius of 100 about 0.12 radians are missing.
        const double sweep = 2 * std::numbers::pi - 2 * std::asin(gap / (2 * radius));
        restingStroke(wobbly(alongArc({300, 300}, radius, radius, 0, sweep), 80));
        EXPECT_EQ(tool->currentShape(), shape);
        release({0, 0});
    }
}

TEST_F(FreehandShapesTest, PerspectiveSnappingMakesEveryStrokeALine)
{
    document->image->helpers().setGuides(std::make_shared<SquareGuides>());
    for (const char* key : {"showHelpers", "showPerspectiveGrid", "perspectiveGridAssist", "snap"})
        document->image->properties()->setBoolForKey(true, QString::fromLatin1(key));
    // The same closed curve that is recognised as an ellipse without the assist, so the line below
    // is due to the assist.
    restingStroke(wobbly(alongArc({300, 300}, 120, 90, 0, 2 * std::numbers::pi), 80));
    EXPECT_EQ(tool->currentShape(), TavFreehandTool::kShapeLine);
}

TEST_F(FreehandShapesTest, ShiftMakesARectangleOfNearlyEqualSidesASquare)
{
    for (const auto& [height, square] : {std::pair{140.0, true}, std::pair{300.0, false}}) {
        SCOPED_TRACE(height);
        // Sides of 200 and 140 (ratio 0.7), or 200 and 300 (exactly 1.5).
        restingStroke(wobbly(alongPolygon({{150, 150}, {350, 150}, {350, 150 + height}, {150, 150 + height}}, true), 100));
        ASSERT_EQ(tool->currentShape(), TavFreehandTool::kShapeRectangle);
        // Shift is held just while the points are asked for. The shape was recognised without it,
        // so the points follow the modifier as it is at that moment.
        TavModifierFlags::setCurrentFlags(TavModifierFlags::kShift);
        const TavRect bounds = TavBoundingRectOfPoints(viewShapePoints());
        TavModifierFlags::setCurrentFlags(0);
        // The wobble of the stroke keeps the sides from being exact, hence the margin of 2 points.
        // Without the square the sides differ by far more than that.
        EXPECT_EQ(std::abs(bounds.width() - bounds.height()) < 2, square) << bounds.width() << " x " << bounds.height();
        release({0, 0});
    }
}

TEST_F(FreehandShapesTest, RecognisedShapeFollowsThePenAndCommitsOnceWithTheToolsName)
{
    const QList<TavPoint> stroke = wobbly(alongPolygon({{100, 300}, {300, 300}}, false), 30);
    restingStroke(stroke);
    ASSERT_EQ(tool->currentShape(), TavFreehandTool::kShapeLine);
    // The live preview painted the line; the outline is hidden behind it.
    EXPECT_TRUE(tool->autoshapeStrokeIsReady());
    ASSERT_TRUE(tool->lineHelper());
    EXPECT_TRUE(tool->lineHelper()->hidden());
    EXPECT_TRUE(tool->drawing->requests.contains("prepareForShape"));
    // The pen turned a quarter about the line's start, at the same distance: the line turns with it.
    const TavPoint anchor = viewShapePoints().front();
    // The pen is placed at the same distance as the stroke's end, so the line turns without being
    // stretched.
    const double reach = std::hypot(stroke.back().x - anchor.x, stroke.back().y - anchor.y);
    // Straight up from the start in view space: a quarter turn for a line that ran to the right.
    const TavPoint pen{anchor.x, anchor.y + reach};
    drag(widgetPoint(pen));
    const QList<TavPoint> moved = viewShapePoints();
    EXPECT_NEAR(moved.front().x, anchor.x, 1e-6);
    EXPECT_NEAR(moved.front().y, anchor.y, 1e-6);
    EXPECT_NEAR(moved.back().x, pen.x, 1.5);
    EXPECT_NEAR(moved.back().y, pen.y, 1.5);
    // Cleared after the last drag, so the list below holds what the release alone asks for.
    tool->drawing->requests.clear();
    release(widgetPoint(pen));
    // Already painted by the preview: committed as it is, one undo step titled with the tool.
    EXPECT_EQ(tool->drawing->requests, (QStringList{"reason Paint", "blit"}));
    EXPECT_FALSE(tool->lineHelper());
}

TEST_F(FreehandShapesTest, SlowPreviewGivesWayToTheOutline)
{
    // Every clearing of the preview takes 0.3 s.
    tool->drawing->onPrepareForShape = [this] { clock->advance(0.3); };
    // The clock moves inside the tool's own update through the hook, so the slow preview is
    // simulated without any real waiting.
    restingStroke(wobbly(alongPolygon({{100, 300}, {300, 300}}, false), 30));
    // The time for one update reached the budget, which is what makes the tool give up the painted
    // preview and show the outline.
    EXPECT_GE(tool->lastShapeProcessingTime(), TavFreehandTool::kShapePreviewBudget);
    EXPECT_FALSE(tool->autoshapeStrokeIsReady());
    ASSERT_TRUE(tool->lineHelper());
    EXPECT_FALSE(tool->lineHelper()->hidden());
    // From then on nothing is painted while the pen moves; the release paints the shape once.
    const auto before = paintedPaths().size();
    drag(widgetPoint({320, 310}));
    EXPECT_EQ(paintedPaths().size(), before);
    EXPECT_FALSE(tool->autoshapeStrokeIsReady());
    tool->drawing->requests.clear();
    release(widgetPoint({320, 310}));
    ASSERT_GT(paintedPaths().size(), before);
    // The shape is a stroke of its own: the freehand stroke's paint is cleared first, and the
    // shape starts with no length and no ending carried over (those made it a single dab).
    EXPECT_EQ(tool->drawing->requests.indexOf("prepareForShape"), 0) << tool->drawing->requests.join(", ").toStdString();
    // The index equals the number of paths before the release, so this is the first path the
    // release painted.
    const auto first = paintedPaths()[before];
    EXPECT_EQ(first.length, 0);
    EXPECT_EQ(first.lengthWhenEndingStarted, TavFreehandTool::kNotEnding);
}

TEST_F(FreehandShapesTest, CurvesAreSampledDenselyAndCornersExactly)
{
    const QList<TavPoint> rectangle = wobbly(alongPolygon({{150, 150}, {450, 150}, {450, 350}, {150, 350}}, true), 100);
    const QList<TavPoint> threeSides = wobbly(alongPolygon({{150, 150}, {450, 150}, {450, 350}, {150, 350}}, false), 30);
    restingStroke(threeSides);
    ASSERT_EQ(tool->currentShape(), TavFreehandTool::kShapeOpenRectangle);
    // Taken from the tool and not from the list above, since the expected count depends on the
    // samples it really stored.
    const int n3 = int(tool->strokePrPoints().size());
    // The preview painted again: one segment between consecutive samples, min(5n, 200) samples.
    tool->paths.clear();
    // Paints the preview again without moving the pen. The paths were cleared first, so they
    // belong to this one pass.
    tool->shapeUpdate();
    // With 30 stored samples that is min(150, 200) = 150 samples and 149 segments. From 40 stored
    // samples on the limit of 200 applies.
    EXPECT_EQ(paintedPaths().size(), std::min(5 * n3, 200) - 1);
    release({0, 0});

    restingStroke(rectangle);
    ASSERT_EQ(tool->currentShape(), TavFreehandTool::kShapeRectangle);
    const int n2 = int(tool->strokePrPoints().size());
    tool->paths.clear();
    tool->shapeUpdate();
    // n samples and a sample at each corner the outline turns.
    EXPECT_GE(paintedPaths().size(), n2 - 1 + 3);
    // With 100 stored samples there are 99 segments, and the samples placed on the corners add
    // between 3 and 5. The range leaves open whether the corner at the start of the outline counts
    // as well.
    EXPECT_LE(paintedPaths().size(), n2 - 1 + 5);
}

TEST_F(FreehandShapesTest, StoredSampleAtAPhaseFollowsTheRecordedStroke)
{
    tool->properties()->setIntegerForKey(TavFreehandTool::kFreehandAndLine, "drawingMode");
    press({100, 100}, 0.2f);
    const float pressures[] = {0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 1; i <= 4; ++i) drag({100.0 + 10 * i, 100}, pressures[i - 1]);
    // Five samples: the press and the four drags, 10 points apart.
    const auto& samples = tool->strokePrPoints();
    ASSERT_EQ(samples.size(), 5);
    struct Case {
        float phase;
        qsizetype sample;
    };
    // Equal steps: phase 0.5 is the middle sample; the end and beyond give the last one.
    for (const Case c : {Case{0, 0}, Case{0.5f, 2}, Case{1, 4}, Case{1.5f, 4}, Case{-0.5f, 0}}) {
        SCOPED_TRACE(c.phase);
        // A phase outside 0 to 1 is held to the nearest end: 1.5 gives the last sample and -0.5
        // the first.
        const TavPrPoint p = tool->storedPrPoint(c.phase);
        EXPECT_DOUBLE_EQ(p.x, samples[c.sample].x);
        // Compared with the stored pressure and not with the value passed to the pen event,
        // because the pen's pressure curve lies between the two.
        EXPECT_DOUBLE_EQ(p.pressure, samples[c.sample].pressure);
    }
    // Over four equal steps, phase 0.125 is half a step, so the result lies midway between the
    // first two samples.
    EXPECT_DOUBLE_EQ(tool->storedPrPoint(0.125f).pressure, (samples[0].pressure + samples[1].pressure) / 2);
}

TEST_F(FreehandShapesTest, LineModeSnapsTo15DegreesWithShift)
{
    tool->properties()->setIntegerForKey(TavFreehandTool::kLine, "drawingMode");
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        tool->paths.clear();
        TavModifierFlags::setCurrentFlags(shift ? TavModifierFlags::kShift : 0);
        // About 16.7° up from the first move in view space.
        const TavPoint start{100, 300};
        dragShape(widgetPoint(start), widgetPoint({300, 360}));
        release(widgetPoint({300, 360}));
        TavModifierFlags::setCurrentFlags(0);
        const auto painted = paintedPaths();
        ASSERT_FALSE(painted.isEmpty());
        // The line is measured on the paint itself, from where the first path begins to where the
        // last one ends, and not on the outline.
        const auto& first = painted.front().nodes.front().inPoint();
        const auto& last = painted.back().nodes.back().outPoint();
        // Converted to view space, since the 15 degree steps are counted on the screen and the
        // document's y runs the other way.
        const TavPoint a = document->canvas->convertPointFromDocumentSpace({first.x, first.y});
        const TavPoint b = document->canvas->convertPointFromDocumentSpace({last.x, last.y});
        const double degrees = std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi;
        if (shift)
            EXPECT_NEAR(degrees, 15, 1e-4);
        else
            EXPECT_NEAR(degrees, std::atan2(60.0, 200.0) * 180 / std::numbers::pi, 0.5);
        EXPECT_EQ(tool->drawing->requests.mid(tool->drawing->requests.size() - 2), (QStringList{"reason Paint", "blit"}));
    }
}

TEST_F(FreehandShapesTest, ShiftPressedOrReleasedDuringALineMovesThePaintWithTheOutline)
{
    tool->properties()->setIntegerForKey(TavFreehandTool::kLine, "drawingMode");
    const TavPoint start{100, 300};
    const TavPoint end{300, 360};  // about 16.7° from the start in view space
    const auto paintedDegrees = [&] {
        const auto painted = paintedPaths();
        const auto& first = painted.front().nodes.front().inPoint();
        const auto& last = painted.back().nodes.back().outPoint();
        const TavPoint a = document->canvas->convertPointFromDocumentSpace({first.x, first.y});
        const TavPoint b = document->canvas->convertPointFromDocumentSpace({last.x, last.y});
        return std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi;
    };
    // Shift pressed during the drag, pen lifted without moving: the snapped line is painted.
    dragShape(widgetPoint(start), widgetPoint(end));
    // Drops what was painted during the drag, so the angle is measured on paint that follows the
    // change of Shift.
    tool->paths.clear();
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kShift);
    // Setting the current flags changes what the tool reads; this call tells it that they changed.
    // The pen does not move, so no drag event would make it look again.
    tool->flagsChanged(TavModifierFlags::kShift);
    release(widgetPoint(end));
    ASSERT_FALSE(paintedPaths().isEmpty());
    EXPECT_NEAR(paintedDegrees(), 15, 1e-4);
    // Shift released again before the pen is lifted: the line is painted unsnapped and committed.
    dragShape(widgetPoint(start), widgetPoint(end));
    // This second drag ran with Shift still held, so its preview was snapped; the paths are
    // cleared before the key goes up.
    tool->paths.clear();
    tool->drawing->requests.clear();
    TavModifierFlags::setCurrentFlags(0);
    tool->flagsChanged(0);
    release(widgetPoint(end));
    ASSERT_FALSE(paintedPaths().isEmpty());
    EXPECT_NEAR(paintedDegrees(), std::atan2(60.0, 200.0) * 180 / std::numbers::pi, 0.5);
    EXPECT_EQ(tool->drawing->requests.mid(tool->drawing->requests.size() - 2), (QStringList{"reason Paint", "blit"}));
}

TEST_F(FreehandShapesTest, ShiftLineDoesNotSnapToAngleSteps)
{
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kShift);
    tool->properties()->setIntegerForKey(TavFreehandTool::kFreehand, "drawingMode");
    dragShape(widgetPoint({100, 300}), widgetPoint({300, 340}));
    // The Shift line is horizontal, whatever 15° step its direction is nearest.
    const QList<TavPoint> view = viewOf(tool->lineHelper()->points(), *document->canvas);
    ASSERT_GE(view.size(), 2);
    EXPECT_NEAR(view.back().y, view.front().y, 1e-9);
    release(widgetPoint({300, 340}));
    TavModifierFlags::setCurrentFlags(0);
}

TEST_F(FreehandShapesTest, DraggedRectangleStaysAlignedWithTheScreenOnARotatedCanvas)
{
    tool->properties()->setIntegerForKey(TavFreehandTool::kRectangle, "drawingMode");
    // The fixture's upright transform with a turn of 30 degrees added, so a box aligned with the
    // document would look tilted on the screen.
    QTransform rotated(1, 0, 0, -1, 0, kViewHeight);
    rotated.rotate(30);
    document->canvas->setCanvasTransformDOC(rotated);
    dragShape({100, 100}, {200, 160});
    const QList<TavPoint> view = viewOf(tool->lineHelper()->points(), *document->canvas);
    ASSERT_EQ(view.size(), 5);
    // The four sides in order are level, upright, level and upright in view space; the fifth point
    // closes the outline on the first.
    EXPECT_NEAR(view[0].y, view[1].y, 1e-9);
    EXPECT_NEAR(view[1].x, view[2].x, 1e-9);
    EXPECT_NEAR(view[2].y, view[3].y, 1e-9);
    EXPECT_NEAR(view[3].x, view[0].x, 1e-9);
    EXPECT_EQ(view[4], view[0]);
    release({200, 160});
    EXPECT_EQ(tool->drawing->requests, (QStringList{"reason Paint", "blit"}));
}

TEST_F(FreehandShapesTest, FromCenterMakesThePressTheMiddleOfTheRectangle)
{
    tool->properties()->setIntegerForKey(TavFreehandTool::kRectangle, "drawingMode");
    tool->properties()->setBoolForKey(true, "fromCenter");
    dragShape({100, 100}, {130, 120});
    // The pen is (30, 20) from the press. With the press as the centre the box reaches as far to
    // the other side: from (70, 80) to (130, 120).
    EXPECT_EQ(tool->lineHelper()->points(), (QList<TavPoint>{{70, 80}, {130, 80}, {130, 120}, {70, 120}, {70, 80}}));
    release({130, 120});
}

TEST_F(FreehandShapesTest, ShiftMakesADraggedEllipseACircleOnTheDiagonal)
{
    tool->properties()->setIntegerForKey(TavFreehandTool::kEllipse, "drawingMode");
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kShift);
    dragShape(widgetPoint({200, 200}), widgetPoint({300, 210}));
    // Read while Shift is still held, so that the outline is the constrained one.
    const TavRect bounds = TavBoundingRectOfPoints(viewOf(tool->lineHelper()->points(), *document->canvas));
    TavModifierFlags::setCurrentFlags(0);
    // The drag of (100, 10) is about 100.5 long. That length becomes the diagonal of the square
    // around the circle, which gives sides of about 71.
    const double side = std::sqrt(10100.0) / std::numbers::sqrt2;
    EXPECT_NEAR(bounds.minX(), 200, 1e-6);
    EXPECT_NEAR(bounds.minY(), 200, 1e-6);
    EXPECT_NEAR(bounds.width(), side, 1e-3);
    EXPECT_NEAR(bounds.height(), side, 1e-3);
    EXPECT_EQ(tool->lineHelper()->numberOfPoints(), 361);
    release(widgetPoint({300, 210}));
}

TEST_F(FreehandShapesTest, EmptyDragShapesAreNotPainted)
{
    for (const int mode : {int(TavFreehandTool::kRectangle), int(TavFreehandTool::kEllipse)}) {
        SCOPED_TRACE(mode);
        tool->properties()->setIntegerForKey(mode, "drawingMode");
        press({100, 100});
        release({100, 100});
        // A flat ellipse has no height.
        dragShape({100, 100}, {200, 100});
        release({200, 100});
    }
    // Four gestures in all, two in each mode, and a single commit: the two clicks and the flat
    // ellipse leave no trace in the list.
    EXPECT_EQ(tool->drawing->requests, (QStringList{"reason Paint", "blit"})) << "only the flat rectangle, a line, is painted";
}

TEST_F(FreehandShapesTest, PolygonIsBuiltClickByClickWith15DegreeSegments)
{
    tool->properties()->setIntegerForKey(TavFreehandTool::kPolygon, "drawingMode");
    const TavPoint start{100, 100};
    // A press and release without moving starts the polygon and allows finishing, nothing more.
    press(widgetPoint(start));
    release(widgetPoint(start));
    ASSERT_TRUE(tool->lineHelper());
    // The start and a second point that follows the pen, even though the pen has not moved yet.
    EXPECT_EQ(tool->lineHelper()->numberOfPoints(), 2);
    EXPECT_TRUE(tool->canFinishPolygon());
    EXPECT_TRUE(tool->paths.isEmpty());

    // Segments at 50° and 53° from the previous vertex, with Shift: 45° and 60°.
    const auto segmentTo = [&](double degrees, double length) {
        // The last point follows the pen, so the last fixed vertex is the one before it; the
        // segment's angle is measured from there.
        const TavPoint from = document->canvas->convertPointFromDocumentSpace(tool->lineHelper()->penultimatePoint());
        const double a = degrees * std::numbers::pi / 180;
        const TavPoint to{from.x + length * std::cos(a), from.y + length * std::sin(a)};
        press(widgetPoint(to));
        // A small step away and back: a drag at the location of the press would be dropped as no
        // movement, and the point would not be placed.
        drag(widgetPoint({to.x + 0.5, to.y}));
        drag(widgetPoint(to));
        // Read before the release, which adds a further point to follow the pen and would make
        // this one the penultimate.
        const TavPoint placed = document->canvas->convertPointFromDocumentSpace(tool->lineHelper()->lastPoint());
        release(widgetPoint(to));
        return std::atan2(placed.y - from.y, placed.x - from.x) * 180 / std::numbers::pi;
    };
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kShift);
    // 50 is 5 degrees from 45 and 10 from 60, so it goes down; 53 is 8 from 45 and 7 from 60, so
    // it goes up.
    EXPECT_NEAR(segmentTo(50, 100), 45, 1e-4);
    EXPECT_NEAR(segmentTo(53, 100), 60, 1e-4);
    TavModifierFlags::setCurrentFlags(0);
    // The two points of the start and one more for each of the two segments.
    EXPECT_EQ(tool->lineHelper()->numberOfPoints(), 4);
    EXPECT_TRUE(tool->paths.isEmpty());

    // Releasing on the start marker closes and paints the polygon, one undo step.
    press(widgetPoint(start));
    // One point beside the start is still on the marker, so closing the polygon does not need an
    // exact hit.
    drag(widgetPoint({start.x + 1, start.y}));
    release(widgetPoint({start.x + 1, start.y}));
    EXPECT_FALSE(tool->lineHelper());
    EXPECT_FALSE(tool->polygonStartHelper());
    EXPECT_FALSE(paintedPaths().isEmpty());
    // The whole list since the first click: placing vertices asked the drawable for nothing, and
    // closing makes a single commit.
    EXPECT_EQ(tool->drawing->requests, (QStringList{"reason Paint", "blit"}));
}

TEST_F(FreehandShapesTest, HintNamesTheKeysInBold)
{
    QString plain;
    // The bold runs come in the order of the text, and the helper also returns the text without
    // its markup for the comparison below.
    EXPECT_EQ(boldRunsOfHint(tool->descriptionAttributedString(), &plain), (QStringList{"⌥", "Long Click", "[", "]", "⇧", "⌃", ",", "."}));
    EXPECT_EQ(plain, QStringLiteral("⌥ or Long Click to use Eyedropper.  [ to decrease brush size.  ] to increase brush "
                                    "size. ⇧ to Angle/Ratio snapping or line drawing. ⌃ to disable snapping. , to activate "
                                    "previous brush. . to activate next brush."));
}

}  // namespace
