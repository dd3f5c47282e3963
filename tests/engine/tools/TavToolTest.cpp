/*
 * Drives a tool through presses, drags, releases, keys, layer checks, activation, movable handles
 * and the symmetry axis, and checks which hooks the framework calls and what it posts.
 * RecordingTool answers from plain fields that a test sets and logs the hooks it receives;
 * ActiveDocument supplies the canvas and image, and AllRequestsRecorder collects notifications.
 * The ToolTest fixture installs a virtual clock and the shared document before each test, then
 * takes them away again. Gesture, timer, settings, modifier and tools-library state is shared by
 * the whole process, so tests put back what they change. A gesture has to run as press, drags,
 * then release or revocation, with press times that keep moving forward.
 */
#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/features/TavImageHelperDelegate.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/tools/TavMoveTool.h"
#include "engine/tools/TavPaintTool.h"
#include "engine/tools/TavTool.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/support/BoldHintRuns.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavRequests.h"

#include "tests/support/InertGuides.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>

#include <gtest/gtest.h>

// A tool that answers what every kind must and records every hook the framework calls.
class RecordingTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // Hook names in the order they arrived. Tests compare the complete list, so one additional
    // entry from a new hook changes their expectations.
    QStringList calls;
    // Filled by the pointer hooks through record(). Key, modifier and child-change hooks add to
    // calls alone, so an index into calls does not match an index here.
    QList<std::shared_ptr<TavEvent>> events;
    // These fields are the answers of the overrides below. A test changes one between gestures to
    // put the same tool under another rule.
    int requiredMode = kRasterLayer;
    bool allowInactive = true;
    bool handlesKeys = false;
    bool refusesLayer = false;
    bool allowsSymmetry = false;

    qint64 toolType = kPaintType;
    QString icon;

    qint64 type() const override { return toolType; }
    QString iconName() const override { return icon; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return requiredMode; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return true; }
    bool allowEventWhenInactive() const override { return allowInactive; }
    // The field is inverted so that a new tool accepts the layer and a test has to ask for the
    // refusal.
    bool isCorrectLayerSelectedForTool() const override { return !refusesLayer; }
    bool symmetryAllowed() const override { return allowsSymmetry; }
    std::shared_ptr<TavPresetItem> brush;
    std::shared_ptr<TavPresetItem> brushItem() const override { return brush; }
    void childObjectOrPropertyChanged(const TavNotification&) override { calls << "child changed"; }

    void beginWithEvent(const std::shared_ptr<TavEvent>& e) override { record("begin", e); }
    void moveWithEvent(const std::shared_ptr<TavEvent>& e) override { record("move", e); }
    void endWithEvent(const std::shared_ptr<TavEvent>& e) override { record("end", e); }
    void longTapBeginWithEvent(const std::shared_ptr<TavEvent>& e) override { record("longTap", e); }
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& e) override
    {
        record("revoke", e);
        return true;
    }
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& e) override { record("hover", e); }
    // The key is logged before the answer is given, so calls shows keys that reached the tool even
    // when it declines them.
    bool keyDown(int keyCode) override
    {
        calls << QStringLiteral("key %1").arg(keyCode);
        return handlesKeys;
    }
    void keyCommandFlagChanged() override { calls << "command"; }
    void keyOptionFlagChanged() override { calls << "option"; }
    void keyShiftFlagChanged() override { calls << "shift"; }

protected:
    RecordingTool() = default;

private:
    // Adds to both lists together, and keeps a shared pointer to the event so that a test can
    // still read its phase and positions after the gesture has ended and the tool has dropped it.
    void record(const char* call, const std::shared_ptr<TavEvent>& event)
    {
        calls << call;
        events << event;
    }
};

TAV_REGISTER_PRESET_ITEM_CLASS(RecordingTool, false)

// A tool that leaves out every answer a kind must give.
class IncompleteTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

protected:
    IncompleteTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(IncompleteTool, false)

namespace {

// Stands in for the application's documents while a test runs. The tool finds its image, canvas
// and undo handling through this object, so replacing a member here changes what the tool sees at
// its next query.
class ActiveDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    // The size matters to the symmetry tests: the middle of a 1000 by 800 image gives a vertical
    // axis at x = 500 and a horizontal one at y = 400.
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 800});
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }

    // The temporary undo manager handed over by a tool.
    std::shared_ptr<TavUndoManager> tempUndoManager;
    // Derived from the pointer, so the start and end calls cannot disagree with it. A test can
    // also assign the pointer directly to pretend that the document began or stopped using a
    // temporary manager.
    bool activeDocumentIsUsingTempUndoManager() const override { return tempUndoManager != nullptr; }
    void activeDocumentStartUsingTempUndoManager(const std::shared_ptr<TavUndoManager>& manager) override { tempUndoManager = manager; }
    void activeDocumentEndUsingTempUndoManager() override { tempUndoManager = nullptr; }
};

// Guides with one vertical line at x = 100 that snaps within 8 points; along a snapping line the
// point snaps to y = 0.
class OneGuide : public InertGuides {
public:
    // Only x is pulled to the line and y is kept: (97, 50) becomes (100, 50), while (80, 50) comes
    // back unchanged.
    TavPoint snappedLocation(const TavPoint& p) const override { return isNear(p) ? TavPoint(100, p.y) : p; }
    TavPoint snappingDistance(const TavPoint& p) const override
    {
        // The distance is reported per axis. For (97, 50) it is 3 along x and the no-snapping
        // value along y, because the vertical line does not constrain y.
        return isNear(p) ? TavPoint(std::abs(p.x - 100), kNoSnappingDistance.y) : kNoSnappingDistance;
    }
    // The two line points are ignored, so the result depends on p alone: (97, 50) becomes (97, 0),
    // and the matching distance below is 50 along y with no snapping along x.
    TavPoint snappedLocationUsingSnappingLineP1AndSnappingLineP2(const TavPoint& p, const TavPoint&, const TavPoint&) const override
    {
        return {p.x, 0};
    }
    TavPoint snappingDistanceUsingSnappingLineP1AndSnappingLineP2(const TavPoint& p, const TavPoint&, const TavPoint&) const override
    {
        return {kNoSnappingDistance.x, std::abs(p.y)};
    }

private:
    // The limit is exclusive: 92 and 108 lie exactly 8 away and do not snap, 93 and 107 do.
    static bool isNear(const TavPoint& p) { return std::abs(p.x - 100) < 8; }
};

// Records every request notification of the default centre, of any name.
class AllRequestsRecorder {
public:
    // The callback captures this, so a recorder has to stay at its address while notifications can
    // arrive. Requests posted before it was constructed are not recorded, which lets a test begin
    // counting at a chosen point.
    AllRequestsRecorder()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification& n) { posted.append({n.name(), n.objectDictionary()}); }, QString());
    }
    QList<QPair<QString, QVariantMap>> posted;
    // Filters by name and keeps the order of posting, so last() on the result is the latest
    // request of that name. With no match the list is empty, which is why callers assert the size
    // before indexing.
    QList<QVariantMap> named(const QString& name) const
    {
        QList<QVariantMap> objects;
        for (const auto& [postedName, object] : posted) {
            if (postedName == name) objects << object;
        }
        return objects;
    }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

// Builds a raw sample with y counted down from the top of the view. The event turns (6, 6) into
// screen location (6, 594) in the 600-high view, and the canvas transform flips y again, so in
// this fixture the document location equals the position passed in.
TavInputEvent pointer(int type, TavPoint qtPosition, int clickCount = 1)
{
    TavInputEvent event;
    event.type = type;
    event.position = qtPosition;
    event.clickCount = clickCount;
    event.pressure = 1;
    // The left release carries no button, as the tip has been lifted. Other types, hover samples
    // included, carry the tip button.
    event.buttonMask = type == TavInputEvent::kLeftMouseUp ? 0u : unsigned(TavInputEvent::kTipButton);
    return event;
}

TavInputEvent press(TavPoint p) { return pointer(TavInputEvent::kLeftMouseDown, p); }
TavInputEvent drag(TavPoint p) { return pointer(TavInputEvent::kLeftMouseDragged, p); }
TavInputEvent release(TavPoint p) { return pointer(TavInputEvent::kLeftMouseUp, p); }

// Members are constructed before SetUp runs, in the order of their declaration, so the temporary
// settings are in place before the tool is created. The tool belongs to no library until a test
// hands it to the container.
class ToolTest : public ::testing::Test {
protected:
    // Used for both the view's height and the offset of the canvas transform. The two y flips
    // cancel only while these agree: position y 40 is screen y 560, and 600 - 560 is document y 40
    // again.
    static constexpr int kViewHeight = 600;

    void SetUp() override
    {
        TLSettings::registerDefaults();
        // Timers follow the virtual clock from here on, so a delay elapses when a test advances
        // the clock and not while it waits.
        TavTimerService::install(clock);
        TavDocumentControllerInterface::setSharedDocumentController(document);
        // The canvas shows the document upright, one to one.
        document->canvas->setCanvasTransformDOC(QTransform(1, 0, 0, -1, 0, kViewHeight));
        view.resize(800, kViewHeight);
        // The manager is one object for the process. A gesture left over from an earlier test
        // would make it refuse the first press of this one.
        manager().resetAllGestures();
    }
    void TearDown() override
    {
        // Deactivation comes first because it still needs the document: it ends a temporary undo
        // manager through the shared controller, which is removed further down.
        if (tool->isActive()) tool->deactivate();
        // Covers a tool other than the fixture's that was made active through the library, such as
        // the follow-up tool in GatesAndEndsOfGestures.
        container()->setActiveTool(nullptr);
        TavTool::setActiveLayerQuery({});
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
        // The activation test installs an observer that refers to a list on its own stack, so the
        // observer must not stay installed once that test has returned.
        TavBreadcrumbs::setObserver({});
        manager().resetAllGestures();
    }
    static TavProcessingManager& manager() { return TavProcessingManager::sharedInstance(); }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    // A fresh press time for every gesture, so that samples never share the current-event slot's.
    double nextPressTime()
    {
        // A full second also lets short delays run out, such as the hiding of dynamic guides. A
        // test that needs such a delay still pending passes clock->now() instead.
        clock->advance(1);
        return clock->now();
    }

    TemporarySettings settings;
    // The current event outlives a test, so the clock starts 100 seconds after it and new samples
    // are always later. If the last event was at 1003, this test starts at 1103; without an event
    // it starts at 1000.
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create(
        TavEvent::currentEvent() ? TavEvent::currentEvent()->time() + 100 : 1000);
    std::shared_ptr<ActiveDocument> document = std::make_shared<ActiveDocument>();
    std::shared_ptr<RecordingTool> tool = TavPresetItem::create<RecordingTool>();
    QWidget view;
};

// Patterns are regular expressions, hence the escaped brackets. The cases cover repeated matches,
// text that looks like markup, a pattern without a match, and overlapping matches: "Long" and
// "Long Click" both match at the start and yield the single run "Long Click".
TEST(ToolHintTest, EveryMatchOfEveryPatternIsBoldAndTheTextIsKept)
{
    struct Case {
        QString text;
        QStringList patterns;
        QStringList boldRuns;
    };
    const Case cases[] = {
        {"[ to decrease.  ] to increase.", {"\\[", "\\]"}, {"[", "]"}},
        {"Drag right. Drag left.", {"Drag"}, {"Drag", "Drag"}},
        {"⇧+←↓→↑ to move more.", {"⇧", "←↓→↑"}, {"⇧", "←↓→↑"}},
        {"<b> & co", {"co"}, {"co"}},
        {"Long Click", {"Long", "Long Click"}, {"Long Click"}},
        {"nothing", {"x"}, {}},
    };
    for (const auto& c : cases) {
        QString plain;
        // The helper returns the bold runs and writes the text without formatting into plain.
        // Comparing that with the input shows that double spaces and characters such as < and &
        // survive the conversion.
        EXPECT_EQ(boldRunsOfHint(TavTool::addAttributesToDescription(c.text, c.patterns), &plain), c.boldRuns) << c.text.toStdString();
        EXPECT_EQ(plain, c.text);
    }
}

TEST(ToolTypeTest, TypeTableAndClassLookUp)
{
    struct Case {
        qint64 number;
        const char* name;
    };
    // Each pair is checked in both directions, so a number and a name that map to different
    // partners are caught.
    for (const Case c : {Case{1, "move"}, Case{3, "pencil"}, Case{35, "elastify"}, Case{999, "quickadjustment"}, Case{1001, "brushpreview"},
                         Case{1002, "null"}, Case{1003, "adjustment"}}) {
        EXPECT_EQ(TavTool::typeFromName(c.name), c.number) << c.name;
        EXPECT_EQ(TavTool::typeNameForType(c.number), c.name) << c.number;
    }
    // An unknown name gives 0 and an unknown number gives a null string. 1000 is a real gap, as
    // its neighbours 999 and 1001 both have names.
    EXPECT_EQ(TavTool::typeFromName("x"), 0);
    EXPECT_TRUE(TavTool::typeNameForType(1000).isNull());
    // Having a name does not imply having a class: 3 is "pencil" in the table above, yet it
    // resolves to no class, just like the unnamed 1000.
    for (const qint64 number : {3, 1000, 36, 0}) EXPECT_EQ(TavTool::classFromType(number), nullptr) << number;
    // A stored pencil tool names no class, so the group loader skips it.
    EXPECT_EQ(TavTool::presetItemClass().classForDictionary({{"type", "pencil"}}), nullptr);
    EXPECT_EQ(TavPresetItem::create<RecordingTool>()->typeName(), "paint");
}

// The error has to name the operation and the concrete class, so that someone adding a kind can
// see which override to write. For the first entry the reason reads "toolpack: in IncompleteTool".
TEST(ToolTypeTest, KindsMustAnswerTheAbstractOperations)
{
    const auto tool = TavPresetItem::create<IncompleteTool>();
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"toolpack", [&] { tool->toolpack(); }},
        {"drawableMode", [&] { tool->drawableMode(); }},
        {"drawableClass", [&] { tool->drawableClass(); }},
        {"requiredLayerMode", [&] { tool->requiredLayerMode(); }},
        {"needsBrush", [&] { tool->needsBrush(); }},
        {"needsColor", [&] { tool->needsColor(); }},
        // Answers that default to an abstract one.
        {"needsColor", [&] { tool->usesLongTap(); }},
    };
    // The operation is the name expected in the error, which can differ from the method called:
    // usesLongTap asks needsColor for its default and therefore reports needsColor.
    for (const auto& [operation, call] : operations) {
        try {
            call();
            // Reached when nothing was thrown. It records the failure without leaving the test, so
            // the remaining operations are still tried.
            ADD_FAILURE() << operation << " did not throw";
        } catch (const TavUnimplemented& e) {
            EXPECT_EQ(e.name(), "Unimplemented method");
            EXPECT_EQ(std::string(e.reason()), std::string(operation) + ": in IncompleteTool");
        }
    }
}

TEST(ToolTypeTest, EqualToolsShareClassParametersAndName)
{
    const auto a = TavPresetItem::create<RecordingTool>();
    const auto b = TavPresetItem::create<RecordingTool>();
    EXPECT_TRUE(a->isEqual(*a));
    EXPECT_TRUE(a->isEqual(*b));
    b->setName(QStringLiteral("Other"));
    EXPECT_FALSE(a->isEqual(*b));
    const auto nameless = TavPresetItem::create<RecordingTool>();
    nameless->setName(QString());
    EXPECT_TRUE(b->isEqual(*nameless)) << "a nameless tool matches on class and parameters";
    EXPECT_FALSE(a->isEqual(*TavPresetItem::create<IncompleteTool>()));
    // The names are made equal again, so that the added parameter is the one difference left for
    // the next comparison.
    b->setName(a->name());
    // The property does two jobs: it makes b unequal to a, and its key "flow" is what turns
    // supportsFlow from false to true.
    b->properties()->addRangedPropertyWithKey(QStringLiteral("flow"), QStringLiteral("Flow"), 0, 1, 1, 1);
    EXPECT_FALSE(b->isEqual(*a)) << "a parameter the other lacks";
    EXPECT_TRUE(b->supportsFlow());
    EXPECT_EQ(a->toolTipName(), a->name());
}

// Most values come from the base class, but some are RecordingTool's own, such as symmetryAllowed
// and isCorrectLayerSelectedForTool, which read its fields.
TEST_F(ToolTest, DefaultAnswers)
{
    const TavTool& t = *tool;
    EXPECT_EQ(t.defaultBuiltinBrushGroupName(), "Basic");
    EXPECT_EQ(t.lastStrokeStampAngle(), 0);
    EXPECT_EQ(t.lastStrokeEventAngle(), 0);
    EXPECT_EQ(t.cursorType(), 1);
    EXPECT_TRUE(t.iconName().isNull());
    EXPECT_TRUE(t.controllerName().isNull());
    EXPECT_EQ(t.smoothingEnablingMode(), 1);
    EXPECT_TRUE(t.canActivate());
    EXPECT_EQ(t.maxStampSize(), 4000);
    EXPECT_EQ(t.smoothingMode(), 1);
    EXPECT_FALSE(t.receiveBeginEventWithoutMoving());
    // Compared with needsColor rather than with true, because the rule is that the answer follows
    // it. The same goes for the eyedropper below, and for the size and opacity finger gesture,
    // which follows needsBrush.
    EXPECT_EQ(t.usesLongTap(), t.needsColor());
    EXPECT_EQ(t.longTapEyedropper(), t.needsColor());
    EXPECT_FALSE(t.snapToDynamicGuides());
    EXPECT_FALSE(t.needsGradient());
    EXPECT_FALSE(t.needsPattern());
    EXPECT_TRUE(t.saveAllowed());
    EXPECT_TRUE(t.saveAllowedWhenActive());
    EXPECT_FALSE(t.hardEdge());
    EXPECT_TRUE(t.allowsAuxStamp());
    EXPECT_TRUE(t.allowsAuxStampWithoutEachStrokeEnabled());
    EXPECT_FALSE(t.separatedColor());
    EXPECT_FALSE(t.forceBrushCursor());
    EXPECT_FALSE(t.forceShowingDynamicGuidelines());
    EXPECT_TRUE(t.worksWithPixelsLocked());
    EXPECT_FALSE(t.allowPredicting());
    EXPECT_FALSE(t.forceSinglePixelSpacing());
    EXPECT_FALSE(t.forceSingleJitterCount());
    EXPECT_FALSE(t.symmetryAllowed());
    EXPECT_FALSE(t.supportsFlow());
    EXPECT_EQ(t.supportsSizeOpacityFingerGesture(), t.needsBrush());
    EXPECT_TRUE(t.opacityKeyForFingerAction().isNull());
    EXPECT_FALSE(t.supportsBlending());
    EXPECT_TRUE(t.isCorrectLayerSelectedForTool());
    EXPECT_FALSE(tool->doubleTapAction());
    EXPECT_FALSE(t.requiredCursorType());
    EXPECT_FALSE(t.cancelled());
    EXPECT_FALSE(TavTool::useBehindBlendingMode());
}

// Follows one gesture from (100, 100) to (130, 140) and checks the state after each step,
// including the link from each sample to the one before it.
TEST_F(ToolTest, GestureRunsPressDragsRelease)
{
    const double pressTime = nextPressTime();
    tool->mouseDownInCanvasTime(press({100, 100}), &view, pressTime);
    ASSERT_TRUE(tool->gestureStarted());
    EXPECT_TRUE(manager().hasToolGestureStarted());
    const auto first = tool->initialEvent();
    EXPECT_EQ(first->phase(), unsigned(TavInputEvent::kPhaseBegan));
    EXPECT_EQ(first->time(), pressTime);
    // The first sample has no predecessor, so it serves as its own: previous time and place equal
    // the current ones, and code that takes differences gets zero.
    EXPECT_EQ(first->prevTime(), pressTime);
    EXPECT_EQ(first->prevScreenLocation(), first->screenLocation());
    EXPECT_FLOAT_EQ(float(first->screenVelocity()), 1.0f);
    EXPECT_EQ(first->count(), 1u);
    EXPECT_EQ(tool->previousEvent(), first);

    // Time moves on before each sample, so the drags do not share the press time.
    clock->advance(0.01);
    tool->mouseDraggedInCanvas(drag({130, 100}), &view);
    // A drag that did not move the pointer is dropped.
    clock->advance(0.01);
    tool->mouseDraggedInCanvas(drag({130, 100}), &view);
    EXPECT_EQ(tool->calls, QStringList({"begin", "move"}));
    const auto moved = tool->previousEvent();
    // The repeated drag left no trace: the previous event is still the one at (130, 100), and its
    // own predecessor is the press.
    EXPECT_EQ(moved->phase(), unsigned(TavInputEvent::kPhaseChanged));
    EXPECT_EQ(moved->prevScreenLocation(), first->screenLocation());
    EXPECT_EQ(moved->prevTime(), pressTime);
    EXPECT_TRUE(tool->moved());
    // Measured from the press: 130 - 100 = 30 along x and nothing along y, which also makes the
    // direction 0.
    EXPECT_FLOAT_EQ(tool->dragScreenDistanceWithEvent(moved), 30.0f);
    EXPECT_FLOAT_EQ(tool->eventDirection(), 0.0f);

    clock->advance(0.01);
    tool->mouseDraggedInCanvas(drag({130, 140}), &view);
    // Down the screen is down the picture.
    EXPECT_FLOAT_EQ(tool->eventDirection(), float(std::atan2(40.0, 30.0)));
    // The direction just checked runs from the press, not from the last drag: (130, 140) minus
    // (100, 100) is (30, 40), about 0.93 radians. Taken from the last drag it would be (0, 40), a
    // quarter turn.
    tool->mouseUpInCanvas(release({130, 140}), &view);
    EXPECT_EQ(tool->calls, QStringList({"begin", "move", "move", "end"}));
    EXPECT_EQ(tool->events.last()->phase(), unsigned(TavInputEvent::kPhaseEnded));
    EXPECT_FALSE(tool->gestureStarted());
    // The tool lets go of its events at the release. The locals first and moved hold their own
    // references and stay valid.
    EXPECT_FALSE(tool->initialEvent());
    EXPECT_FALSE(tool->previousEvent());
    EXPECT_FALSE(manager().hasToolGestureStarted());
    // The horizontal travel went into the settings.
    EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingDrawDistance1Key), 30.0f);
    // The path is 30 across and then 40 down, yet both settings show 30, so the vertical part is
    // not counted. The tool's own counter returns to 0 once the distance has been stored.
    EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingDrawDistance2Key), 30.0f);
    EXPECT_EQ(tool->drawDistance(), 0);
}

// Four situations in a row on one tool, each relying on the one before having ended its gesture.
TEST_F(ToolTest, GatesAndEndsOfGestures)
{
    // A press while another gesture runs is ignored, and so are its drags and release.
    manager().controlGestureStartedOrContinued();
    tool->mouseDownInCanvasTime(press({10, 10}), &view, nextPressTime());
    tool->mouseDraggedInCanvas(drag({20, 10}), &view);
    tool->mouseUpInCanvas(release({20, 10}), &view);
    EXPECT_TRUE(tool->calls.isEmpty());
    EXPECT_FALSE(tool->eventsSinceActivate());
    // Without this the manager would still see a running gesture and refuse the presses that
    // follow.
    manager().controlGestureEnded();

    // The release reaches a tool that is not the library's active tool (a temporary tool),
    // unless it says otherwise.
    for (const bool allowInactive : {true, false}) {
        tool->calls.clear();
        tool->allowInactive = allowInactive;
        tool->mouseDownInCanvasTime(press({10, 10}), &view, nextPressTime());
        tool->mouseUpInCanvas(release({10, 10}), &view);
        // The gate holds back the end hook alone. The gesture itself is finished in both passes,
        // otherwise the second press would be ignored.
        EXPECT_EQ(tool->calls.contains("end"), allowInactive);
        EXPECT_FALSE(tool->gestureStarted());
    }

    // A tool to activate after the gesture becomes active at the release.
    const auto next = TavPresetItem::create<RecordingTool>();
    container()->setActiveTool(tool);
    tool->mouseDownInCanvasTime(press({10, 10}), &view, nextPressTime());
    // This just notes the follow-up tool. The switch happens inside the release, so the running
    // gesture is not cut off by a deactivation.
    tool->activateToolAfterFinishingGesture(next);
    tool->mouseUpInCanvas(release({10, 10}), &view);
    EXPECT_EQ(container()->activeTool(), next);
    EXPECT_TRUE(next->isActive());
    EXPECT_FALSE(tool->isActive());

    // A cancellation without the end flag keeps the gesture; with it the gesture ends.
    tool->calls.clear();
    tool->mouseDownInCanvasTime(press({10, 10}), &view, nextPressTime());
    // With false the gesture goes on after the revoke hook, so the next drag still arrives as a
    // move. By now the tool is inactive and allowInactive is still false from the loop, which does
    // not hold back begin, move or revoke.
    tool->mouseRevokeInCanvasEndToolGesture(release({10, 10}), &view, false);
    EXPECT_TRUE(tool->gestureStarted());
    tool->mouseDraggedInCanvas(drag({15, 10}), &view);
    tool->mouseRevokeInCanvasEndToolGesture(release({15, 10}), &view, true);
    EXPECT_FALSE(tool->gestureStarted());
    EXPECT_FALSE(manager().hasToolGestureStarted());
    EXPECT_EQ(tool->calls, QStringList({"begin", "revoke", "move", "revoke"}));
}

TEST_F(ToolTest, HoverAndRightPressStartNoGesture)
{
    AllRequestsRecorder requests;
    tool->mouseMovedInCanvas(pointer(TavInputEvent::kMouseMoved, {5, 5}, 0), &view);
    tool->rightMouseDownInCanvas(pointer(TavInputEvent::kRightMouseDown, {6, 6}), &view);
    EXPECT_EQ(tool->calls, QStringList({"hover"}));
    // The last event is the hover sample, because the right press reaches no recording hook. Phase
    // 0 means it is neither began, changed nor ended, and without a gesture there is no earlier
    // sample to link to.
    EXPECT_EQ(tool->events.last()->phase(), 0u);
    EXPECT_EQ(tool->events.last()->prevScreenLocation(), TavPoint::zero());
    EXPECT_FALSE(tool->gestureStarted());
    EXPECT_FALSE(tool->previousEvent());
    const QList<QVariantMap> menus = requests.named(TavToolContextMenuRequest);
    ASSERT_EQ(menus.size(), 1);
    // The same request serves the layers picker. A right press marks it false and sends no
    // "object", so the receiver can tell the two menus apart.
    EXPECT_EQ(menus[0].value("layerPicker"), false);
    EXPECT_FALSE(menus[0].contains("object"));
    EXPECT_EQ(menus[0].value("event").value<std::shared_ptr<TavEvent>>()->screenLocation(), TavPoint(6, kViewHeight - 6));
}

// Each row is tried twice where possible: against the static check, and through a real press, long
// press and release, to see that the code turns into the right alert.
TEST_F(ToolTest, LayerCheckRefusesWithOneAlertPerPress)
{
    struct Case {
        const char* name;
        int requiredMode;
        TavTool::ActiveLayerState layer;
        int code;
        const char* title;
        const char* text;
    };
    // The states below are copies of this accepted one with a single property changed, so a
    // refusal can be traced to that property.
    TavTool::ActiveLayerState raster;
    raster.hasActiveLayer = raster.isLoadContentType = raster.isConnected = true;
    TavTool::ActiveLayerState hidden = raster;
    hidden.isReallyVisible = false;
    TavTool::ActiveLayerState locked = raster;
    locked.isPixelsLockedInSelfOrParent = true;
    TavTool::ActiveLayerState detached = raster;
    detached.isConnected = false;
    TavTool::ActiveLayerState text;
    text.hasActiveLayer = text.isTextType = true;
    // An active layer that is neither raster nor text, and so fails a mode that takes either.
    TavTool::ActiveLayerState group;
    group.hasActiveLayer = true;
    const Case cases[] = {
        {"raster", TavTool::kRasterLayer, raster, 0, nullptr, nullptr},
        {"no layer", TavTool::kRasterLayer, {}, 1, "Select raster layer", "This tool works only with raster layers."},
        {"text for raster", TavTool::kRasterLayer, text, 1, "Select raster layer", "This tool works only with raster layers."},
        {"text", TavTool::kRasterOrTextLayer, text, 0, nullptr, nullptr},
        {"group for raster or text", TavTool::kRasterOrTextLayer, group, 2, "Select raster or text layer",
         "This tool works only with raster or text layers."},
        {"hidden", TavTool::kRasterLayer, hidden, 3, "Current layer is hidden", "This tool works only with visible layers."},
        {"hidden for any layer", TavTool::kAnyLayer, hidden, 0, nullptr, nullptr},
        {"no adjustment", TavTool::kAdjustmentLayer, raster, 5, "Select adjustment layer", "This tool works only with adjustment layers."},
        {"locked", -6, locked, 6, "Disable 'Lock Pixels'", "Cannot use this tool because current layer is locked"},
        {"not in the graph", TavTool::kRasterLayer, detached, 100, "Select other layer", "You cannot paint on this layer."},
    };
    for (const Case& c : cases) {
        // The mode -6 is a marker of this table and not a layer mode. It turns into a raster
        // requirement for a tool that does not work with locked pixels.
        const bool worksWithLockedPixels = c.requiredMode != -6;
        const int mode = worksWithLockedPixels ? c.requiredMode : int(TavTool::kRasterLayer);
        EXPECT_EQ(TavTool::layerCheckCode(mode, worksWithLockedPixels, true, c.layer), c.code) << c.name;
        // RecordingTool keeps the default of working with locked pixels, so this case cannot be
        // produced by a press and ends with the static check.
        if (!worksWithLockedPixels) continue;

        tool->requiredMode = mode;
        // The state is copied into the callback, as the tool calls it later during the press.
        TavTool::setActiveLayerQuery([layer = c.layer] { return layer; });
        // A new recorder for each row starts the alert count at zero.
        AllRequestsRecorder requests;
        tool->calls.clear();
        const TavInputEvent down = press({10, 10});
        tool->mouseDownInCanvasTime(down, &view, nextPressTime());
        // A long press follows while the button is still held. For a refused layer it must not
        // raise a second alert, and for an accepted one it arrives between begin and end.
        tool->mouseLongPressInCanvas(down, &view);
        tool->mouseUpInCanvas(release({10, 10}), &view);
        const QList<QVariantMap> alerts = requests.named(TavShowAlertRequest);
        if (c.code == 0) {
            EXPECT_EQ(tool->calls, QStringList({"begin", "longTap", "end"})) << c.name;
            EXPECT_TRUE(alerts.isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(tool->calls.isEmpty()) << c.name;
            ASSERT_EQ(alerts.size(), 1) << c.name;
            EXPECT_EQ(alerts[0].value("title"), c.title) << c.name;
            EXPECT_EQ(alerts[0].value("description"), c.text) << c.name;
        }
        // The mark that an alert was shown is cleared at the release, so the next press on a wrong
        // layer can alert again.
        EXPECT_EQ(tool->layerErrorDisplayed(), 0) << c.name;
    }
    EXPECT_EQ(TavTool::layerCheckCode(TavTool::kRasterLayer, false, true, locked), TavTool::kPixelsLocked);

    // A tool that refuses the layer itself does so silently.
    EXPECT_EQ(TavTool::layerCheckCode(TavTool::kRasterLayer, true, false, raster), TavTool::kLayerRefused);
    TavTool::setActiveLayerQuery([raster] { return raster; });
    AllRequestsRecorder requests;
    tool->calls.clear();
    tool->refusesLayer = true;
    EXPECT_EQ(tool->isCorrectLayerSelected(), TavTool::kLayerRefused);
    tool->mouseDownInCanvasTime(press({10, 10}), &view, nextPressTime());
    // Read while the button is still down: a silent refusal is marked 2, and no gesture has
    // started, so the release has nothing to end.
    EXPECT_EQ(tool->layerErrorDisplayed(), 2);
    EXPECT_FALSE(tool->gestureStarted());
    tool->mouseUpInCanvas(release({10, 10}), &view);
    EXPECT_TRUE(tool->calls.isEmpty());
    EXPECT_TRUE(requests.named(TavShowAlertRequest).isEmpty());
}

TEST_F(ToolTest, KeysGoToTheProcessingManagerAndThenTheTool)
{
    tool->activate();
    QObject receiver;
    // A plain QObject does not handle keys, so sendEvent returns true when the key was consumed on
    // its way and false when it was passed on. The key is released in the manager afterwards, or
    // it would count as held during the next step.
    const auto sendKey = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        const bool delivered = QCoreApplication::sendEvent(&receiver, &event);
        manager().keyUp(key);
        return delivered;
    };
    // Passed on when the tool does not handle the key; swallowed when it does.
    EXPECT_FALSE(sendKey(Qt::Key_BracketRight));
    tool->handlesKeys = true;
    EXPECT_TRUE(sendKey(Qt::Key_BracketLeft));
    // Both presses reached the tool, the declined one too. It receives key codes, 30 for the right
    // bracket and 33 for the left, rather than Qt's key values.
    EXPECT_EQ(tool->calls, QStringList({"key 30", "key 33"}));

    // During a gesture the key is swallowed before the tool sees it.
    tool->calls.clear();
    tool->mouseDownInCanvasTime(press({10, 10}), &view, nextPressTime());
    // Sent without sendKey, which would release the key at once. It has to stay down while the
    // manager's key state and the clear blending mode that depends on it are read.
    QKeyEvent grave(QEvent::KeyPress, Qt::Key_QuoteLeft, Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &grave));
    EXPECT_TRUE(manager().isKeyDown(Qt::Key_QuoteLeft));
    EXPECT_TRUE(TavTool::useClearBlendingMode());
    manager().keyUp(Qt::Key_QuoteLeft);
    EXPECT_FALSE(TavTool::useClearBlendingMode());
    tool->mouseUpInCanvas(release({10, 10}), &view);
    EXPECT_EQ(tool->calls, QStringList({"begin", "end"}));

    // A text field of the options bar keeps its keys.
    tool->setTextFieldActive(true);
    // False means that the key went on to its receiver, and the unchanged list below shows that
    // the tool was not asked although handlesKeys is still true.
    EXPECT_FALSE(sendKey(Qt::Key_Comma));
    EXPECT_EQ(tool->calls, QStringList({"begin", "end"}));
    tool->setTextFieldActive(false);

    // After deactivation the monitor is gone.
    tool->deactivate();
    EXPECT_FALSE(sendKey(Qt::Key_Period));
    EXPECT_EQ(tool->calls, QStringList({"begin", "end"}));
}

TEST_F(ToolTest, ModifierChangesCallTheirHooksInOrder)
{
    // Hooks run in a fixed order whatever the order of the flags. Control changes here too but
    // calls no hook.
    tool->flagsChanged(TavModifierFlags::kShift | TavModifierFlags::kOption | TavModifierFlags::kControl);
    EXPECT_EQ(tool->calls, QStringList({"option", "shift"}));
    // A hook reports a change in either direction: command was pressed and option released, so
    // both are called, while shift stayed down and is silent.
    tool->flagsChanged(TavModifierFlags::kShift | TavModifierFlags::kCommand);
    EXPECT_EQ(tool->calls, QStringList({"option", "shift", "command", "option"}));
    EXPECT_EQ(tool->previousKeyboardFlags(), TavModifierFlags::kShift | TavModifierFlags::kCommand);

    TavModifierFlags::setCurrentFlags(TavModifierFlags::kControl | TavModifierFlags::kOption);
    EXPECT_FALSE(TavTool::isShiftKeyDown());
    EXPECT_TRUE(TavTool::isControlKeyDown());
    EXPECT_TRUE(TavTool::isOptionKeyDown());
    EXPECT_FALSE(TavTool::isCommandKeyDown());
    // The current flags belong to the process, so they are cleared for the tests that follow.
    TavModifierFlags::setCurrentFlags(0);
}

TEST_F(ToolTest, ActivationAndDeactivation)
{
    QStringList crumbs;
    TavBreadcrumbs::setObserver([&](const QString& line) {
        if (line.startsWith("Tool ")) crumbs << line;
    });
    AllRequestsRecorder requests;
    // Snapping is switched off beforehand so that finding it on after activation proves that
    // activate() did it.
    document->image->helpers().disableSnappingToGuidelines();
    tool->activate();
    EXPECT_TRUE(tool->isActive());
    EXPECT_FALSE(tool->eventsSinceActivate());
    EXPECT_FALSE(document->image->helpers().isSnappingToGuidelinesDisabled());
    EXPECT_TRUE(tool->cursorValid());
    const QList<QVariantMap> infoBars = requests.named(TavInfoBarRequest);
    // Activation posts one info bar request with no content, together with one request to update
    // the controls. The size is asserted because the next line indexes the list.
    ASSERT_EQ(infoBars.size(), 1);
    EXPECT_TRUE(infoBars[0].isEmpty());
    EXPECT_EQ(requests.named(TavToolUpdateControlsRequest).size(), 1);

    // While active, a change of the tool's brush or gradient marks the tool changed; other items
    // do not.
    tool->brush = TavPresetItem::create<RecordingTool>();
    // The item is wrapped as a pointer to its base class TavPropertyObject. A QVariant remembers
    // the exact type it was given, so a reader has to ask for that same pointer type.
    const auto postChange = [](const std::shared_ptr<TavPresetItem>& item) {
        TavNotificationCenter::defaultCenter()->postNotification(
            TavNotification(TavPresetItemDidChange, QVariantMap{{"presetItem", QVariant::fromValue(std::static_pointer_cast<TavPropertyObject>(item))}}));
    };
    postChange(TavPresetItem::create<RecordingTool>());
    EXPECT_FALSE(tool->changedAfterLastLoadOrSave());
    postChange(tool->brush);
    EXPECT_TRUE(tool->changedAfterLastLoadOrSave());
    // One entry after two notifications: the unrelated item was filtered out before the hook, and
    // the tool's brush got through.
    EXPECT_EQ(tool->calls, QStringList{"child changed"});
    const auto gradient = TavPresetItem::create<RecordingTool>();
    tool->setGradientItem(gradient);
    // The brush has already set the flag, so it is reset to make sure that the gradient is what
    // sets it next.
    tool->resetChangedAfterLastLoadOrSave();
    postChange(gradient);
    EXPECT_TRUE(tool->changedAfterLastLoadOrSave()) << "gradient";
    tool->resetChangedAfterLastLoadOrSave();

    // From here the tool is loaded with things that deactivation has to clear: a handle,
    // activation data, a temporary undo manager and a running gesture. The checks after
    // deactivate() go through them.
    tool->addMovableDotHelper();
    tool->setActivateData({{"bounds", 1}});
    tool->startTempUndoManager();
    EXPECT_EQ(document->tempUndoManager, tool->tempUndoManager());
    manager().toolGestureStarted();
    tool->deactivate();
    EXPECT_FALSE(tool->isActive());
    EXPECT_FALSE(document->tempUndoManager);
    EXPECT_FALSE(tool->tempUndoManager());
    // The same notification marked the tool changed while it was active. Now the flag stays as it
    // was reset, so the tool no longer listens.
    postChange(tool->brush);
    EXPECT_FALSE(tool->changedAfterLastLoadOrSave());
    EXPECT_TRUE(tool->helpersArr().isEmpty());
    EXPECT_TRUE(tool->activateData().isEmpty());
    EXPECT_FALSE(manager().hasToolGestureStarted());
    ASSERT_EQ(crumbs.size(), 2);
    EXPECT_EQ(crumbs[0], "Tool activate: " + tool->description());
    EXPECT_EQ(crumbs[1], "Tool deactivate: " + tool->description());
}

TEST_F(ToolTest, DeactivationHandsTheBrushToTheRecentBrushes)
{
    // The manager's container is used through the derived brushes type here, so the cast is
    // asserted before the recent group is read.
    const auto brushes = std::dynamic_pointer_cast<TavBrushesPresetContainer>(TavPresetManager::sharedInstance().brushesContainer());
    ASSERT_TRUE(brushes);
    tool->brush = TavBrushPresetItem::defaultBrush();
    tool->brush->setNameQuiet("Ink");
    container()->setTools({tool});
    container()->setActiveTool(tool);
    // The brush is first among the recent brushes and may still change.
    brushes->addRecentBrushToList();
    brushes->addRecentBrushToList();
    const auto recent = brushes->recentGroup();
    // Kept to compare identity later: deactivating the tool replaces this object with another of
    // the same name, so the name alone would not show the change.
    const auto entry = recent->itemAtIndex(0);
    container()->setActiveTool(nullptr);
    EXPECT_NE(recent->itemAtIndex(0), entry);
    EXPECT_EQ(recent->itemAtIndex(0)->name(), "Ink");

    // The brush-preview tool keeps its brush to itself.
    tool->toolType = 1001;
    container()->setActiveTool(tool);
    // Read again because the first deactivation replaced the entry. It is compared after the
    // second one to show that type 1001 leaves the list alone.
    const auto previewEntry = recent->itemAtIndex(0);
    container()->setActiveTool(nullptr);
    EXPECT_EQ(recent->itemAtIndex(0), previewEntry);
    // The library outlives the test, so it must not keep the fixture's tool.
    container()->setTools({});
}

TEST_F(ToolTest, TemporaryUndoManagerIsHandedToTheActiveDocument)
{
    tool->startTempUndoManager();
    const auto temporary = tool->tempUndoManager();
    ASSERT_TRUE(temporary);
    EXPECT_EQ(document->tempUndoManager, temporary);
    // Ended only while the document still uses one: a document back on its own keeps it.
    document->tempUndoManager = nullptr;
    // A manager that the tool did not create. Ending asks whether the document uses a temporary
    // one, not which, so with this one in place both the tool's and the document's pointers are
    // cleared.
    const auto other = TavUndoManager::create();
    tool->endTempUndoManagerIfNeeded();
    EXPECT_EQ(tool->tempUndoManager(), temporary);
    document->tempUndoManager = other;
    tool->endTempUndoManagerIfNeeded();
    EXPECT_FALSE(tool->tempUndoManager());
    EXPECT_FALSE(document->tempUndoManager);
}

TEST_F(ToolTest, LayersPickerOffersTheVisibleLayersUnderTheEvent)
{
    AllRequestsRecorder requests;
    tool->mouseDownInCanvasTime(press({30, 40}), &view, nextPressTime());
    // Called before the release, since the tool has no initial event once the gesture is over.
    tool->showLayersPickerWithEvent(tool->initialEvent());
    tool->mouseUpInCanvas(release({30, 40}), &view);
    const QList<QVariantMap> menus = requests.named(TavToolContextMenuRequest);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_TRUE(menus[0].value("layerPicker").toBool());
    EXPECT_EQ(menus[0].value("event").value<std::shared_ptr<TavEvent>>()->location(), TavPoint(30, 40));
    EXPECT_EQ(menus[0].value("object").value<TavImage3::MergerList>(), document->image->layers().visibleMergersAtLocation({30, 40}));
    // Without an image there are no layers to offer.
    document->image = nullptr;
    // The event is taken from the recorded menu, which still holds it. The request is posted even
    // without an image, and just lacks the "object" entry.
    tool->showLayersPickerWithEvent(menus[0].value("event").value<std::shared_ptr<TavEvent>>());
    const QList<QVariantMap> again = requests.named(TavToolContextMenuRequest);
    ASSERT_EQ(again.size(), 2);
    EXPECT_FALSE(again[1].contains("object"));
}

TEST_F(ToolTest, DynamicGuidesHideAfterTheGestureUnlessANewOneStarted)
{
    const auto guides = std::make_shared<OneGuide>();
    document->image->helpers().setGuides(guides);
    const auto gesture = [&](bool released) {
        // Uses the present time, because nextPressTime would advance a second and let a pending
        // hide run before the gesture starts.
        tool->mouseDownInCanvasTime(press({10, 10}), &view, clock->now());
        tool->mouseDraggedInCanvas(drag({20, 10}), &view);
        if (released) tool->mouseUpInCanvas(release({20, 10}), &view);
    };
    guides->setDynamicGuidesShown(true);
    gesture(true);
    // The two steps bracket the delay: after 0.09 seconds the guides are still there, after 0.11
    // they are gone.
    clock->advance(0.09);
    EXPECT_TRUE(guides->dynamicGuidesShown());
    clock->advance(0.02);
    EXPECT_FALSE(guides->dynamicGuidesShown());

    // A gesture that started meanwhile keeps them until the next hide.
    guides->setDynamicGuidesShown(true);
    gesture(true);
    // The second press comes 0.05 seconds after the first release, and the check follows at 0.15.
    // The first hide has come due by then but finds a gesture running, so the guides stay until
    // 0.1 seconds after the second release.
    clock->advance(0.05);
    gesture(false);
    clock->advance(0.1);
    EXPECT_TRUE(guides->dynamicGuidesShown());
    tool->mouseUpInCanvas(release({20, 10}), &view);
    clock->advance(0.1);
    EXPECT_FALSE(guides->dynamicGuidesShown());
}

class RecordingDelegate : public TavImageHelperDelegate {
public:
    QStringList calls;
    void beginHelper(const std::shared_ptr<TavImageHelper>& h) { record("begin", h); }
    void moveHelper(const std::shared_ptr<TavImageHelper>& h) { record("move", h); }
    void endHelper(const std::shared_ptr<TavImageHelper>& h) { record("end", h); }

private:
    // Notes the handle's document location at the moment of the call, so the strings show how far
    // it had moved by each phase and not just where it ended.
    void record(const char* call, const std::shared_ptr<TavImageHelper>& h)
    {
        calls << QStringLiteral("%1 %2,%3").arg(call).arg(h->locationInDocumentSpace().x).arg(h->locationInDocumentSpace().y);
    }
};

TEST_F(ToolTest, NearestMovableHandleIsDragged)
{
    // Handles are shown in the canvas's view.
    document->canvas->setCanvasView(&view);
    const auto delegate = std::make_shared<RecordingDelegate>();
    // Four kinds of handle with different rules. The fixed and the empty one will sit exactly on
    // the point that is searched, so they would win over a and b if they were not left out as
    // immovable.
    const auto fixed = tool->addDotHelper();
    const auto a = tool->addMovableDotHelper();
    const auto b = tool->addMovablePivotHelper();
    const auto empty = tool->addEmptyHelper();
    for (const auto& helper : {fixed, a, b, empty}) EXPECT_TRUE(helper->isShown());
    fixed->setLocationInDocumentSpace({100, 100});
    a->setLocationInDocumentSpace({90, 100});
    b->setLocationInDocumentSpace({110, 100});
    // The request has no effect on an empty handle, as the check of movable() below shows.
    empty->setMovable(true);
    empty->setLocationInDocumentSpace({100, 100});
    a->setDelegate(delegate);
    b->setDelegate(delegate);
    EXPECT_FALSE(empty->movable());

    // Equal distances: the earlier handle.
    const TavPoint middle = document->canvas->convertPointFromDocumentSpace({100, 100});
    // Both handles are 10 away from x = 100, so the order of creation decides. One step to the
    // right makes it 11 against 9, and b wins.
    EXPECT_EQ(tool->nearestMovabletHelperAtScreenLocation(middle), a);
    EXPECT_EQ(tool->nearestMovabletHelperAtScreenLocation(document->canvas->convertPointFromDocumentSpace({101, 100})), b);

    // A press beside the handle, outside its touch radius, does not drag it...
    tool->mouseDownInCanvasTime(press({103, 100}), &view, nextPressTime());
    // The press at x = 103 is 7 away from b at 110, which is too far. The next one at 108 is 2
    // away and takes hold of it.
    EXPECT_FALSE(tool->draggedHelper());
    tool->mouseUpInCanvas(release({103, 100}), &view);
    // ...but within it, it does, by the pointer's travel.
    tool->calls.clear();
    tool->mouseDownInCanvasTime(press({108, 100}), &view, nextPressTime());
    EXPECT_EQ(tool->draggedHelper(), b);
    // Snapping is switched on for the length of the drag and off again at the release, so setting
    // a location from code afterwards does not snap.
    EXPECT_TRUE(b->snapToGuidelines());
    tool->mouseDraggedInCanvas(drag({118, 95}), &view);
    tool->mouseUpInCanvas(release({118, 95}), &view);
    EXPECT_FALSE(tool->draggedHelper());
    EXPECT_FALSE(b->snapToGuidelines());
    // The handle moves by the pointer's travel and does not jump to it: (118, 95) minus (108, 100)
    // is (10, -5), which takes it from (110, 100) to (120, 95). The 2 points between pointer and
    // handle are kept.
    EXPECT_EQ(delegate->calls, QStringList({"begin 110,100", "move 120,95", "end 120,95"}));
    EXPECT_TRUE(tool->calls.isEmpty());

    // A handle that receives all events jumps under the pointer first.
    delegate->calls.clear();
    a->setReceiveAllEvents(true);
    // Leaves a as the one movable handle, so the press far from both can go nowhere else.
    b->setMovable(false);
    tool->mouseDownInCanvasTime(press({300, 200}), &view, nextPressTime());
    EXPECT_EQ(tool->draggedHelper(), a);
    tool->mouseDraggedInCanvas(drag({310, 210}), &view);
    tool->mouseUpInCanvas(release({310, 210}), &view);
    EXPECT_EQ(delegate->calls, QStringList({"begin 300,200", "move 310,210", "end 310,210"}));
    // The initial location is taken before the jump, so a delegate can still tell where the handle
    // stood before the press.
    EXPECT_EQ(a->initialLocationInDocumentSpace(), TavPoint(90, 100));
    tool->removeAllHelpers();
    // The view is declared last in the fixture and so is destroyed before the document. The canvas
    // lets go of it here.
    document->canvas->setCanvasView(nullptr);
}

TEST_F(ToolTest, ToolsLibrarySwitchesActivePreviousAndParkedTools)
{
    // The type number decides which role the library gives a tool, such as paint, eraser or the
    // parking place, and the icon decides whether it can be returned to.
    const auto make = [](qint64 type, const char* icon) {
        auto t = TavPresetItem::create<RecordingTool>();
        t->toolType = type;
        t->icon = icon;
        return t;
    };
    const auto move = make(1, "move");
    const auto paint = make(2, "paint");
    const auto eraser = make(4, "eraser");
    const auto null = make(TavTool::kNullType, "");
    const auto tools = container();
    tools->setTools({move, paint, eraser, null});

    tools->setActiveTool(paint);
    tools->setActiveTool(eraser);
    EXPECT_FALSE(paint->isActive());
    EXPECT_TRUE(eraser->isActive());
    EXPECT_EQ(tools->previousTool(), paint);
    tools->setActiveToolToPrevious();
    EXPECT_EQ(tools->activeTool(), paint);

    // Parked on the null tool, with the class remembered; the null tool parks nothing.
    tools->deactivateAnyTool();
    EXPECT_EQ(tools->activeTool(), null);
    EXPECT_TRUE(null->isActive());
    EXPECT_EQ(TLSettings::objectForKey(TLSettingDefaultToolClassNameKey).toString(), "RecordingTool");
    // Parking again must not make the null tool its own previous tool, otherwise the return below
    // would not lead back to paint.
    tools->deactivateAnyTool();
    EXPECT_EQ(tools->activeTool(), null);
    tools->setActiveToolToPrevious();
    EXPECT_EQ(tools->activeTool(), paint);
    // A previous tool without icon is not gone back to: the paint tool, or the move tool after it.
    tools->setActiveTool(null);
    // The previous tool is now the null tool, which has no icon, so going back falls to paint.
    // That return makes the eraser the previous tool, which has an icon and is taken directly.
    tools->setActiveTool(eraser);
    tools->setActiveToolToPrevious();
    EXPECT_EQ(tools->activeTool(), paint);
    tools->setActiveToolToPrevious();
    EXPECT_EQ(tools->activeTool(), eraser);
    tools->setActiveTool(paint);
    // Paint is now both the previous tool and the first fallback. Without an icon it fails in both
    // roles, and the move tool is next. The icon is put back afterwards for the pen checks.
    paint->icon.clear();
    tools->setActiveTool(eraser);
    tools->setActiveToolToPrevious();
    EXPECT_EQ(tools->activeTool(), move);
    paint->icon = "paint";

    // The pen's ends switch between the paint tool and the eraser, never during a gesture.
    const auto proximity = [](int end) {
        TavInputEvent e;
        e.type = TavInputEvent::kTabletProximity;
        e.subtype = TavInputEvent::kTabletProximitySubtype;
        e.enteringProximity = true;
        e.pointingDeviceType = end;
        return e;
    };
    tools->setActiveTool(paint);
    // The pen end last seen is remembered for the process: start from the tip.
    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kPenTip));
    // Turning the pen over selects the eraser, and turning it back selects paint. The starting
    // report of the tip makes this one a change of end.
    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kEraserEnd));
    EXPECT_EQ(tools->activeTool(), eraser);
    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kPenTip));
    EXPECT_EQ(tools->activeTool(), paint);
    // Started directly on the manager, without a press. TearDown resets it.
    manager().toolGestureStarted();
    TavEvent::proximityEventForMouseEvent(proximity(TavInputEvent::kEraserEnd));
    EXPECT_EQ(tools->activeTool(), paint);
    tools->setTools({});
}

TEST_F(ToolTest, HandlesAndSamplesSnapToTheActiveImagesGuides)
{
    document->image->helpers().setGuides(std::make_shared<OneGuide>());
    const auto dot = tool->addMovableDotHelper();
    // Not snapping: the location as asked, no distance.
    dot->setLocationInDocumentSpace({97, 50});
    EXPECT_EQ(dot->locationInDocumentSpace(), TavPoint(97, 50));
    EXPECT_EQ(dot->snappingDistance(), TavImageHelper::kNoSnappingDistance);
    dot->setSnapToGuidelines(true);
    dot->setLocationInDocumentSpace({97, 50});
    EXPECT_EQ(dot->locationInDocumentSpace(), TavPoint(100, 50));
    EXPECT_EQ(dot->unsnappedLocationInDocumentSpace(), TavPoint(97, 50));
    // x moved from 97 to 100, a distance of 3, while y has no guide. The view location below is
    // derived from the snapped point, and the unsnapped one is kept separately.
    EXPECT_EQ(dot->snappingDistance(), TavPoint(3, TavImageHelper::kNoSnappingDistance.y));
    EXPECT_EQ(dot->locationInViewSpace(), document->canvas->convertPointFromDocumentSpace({100, 50}));
    dot->setUseSnappingLine(true);
    dot->setLocationInDocumentSpace({97, 50});
    // The line now takes over from the guide: x stays at 97 although it lies within the guide's
    // range, and y goes to 0, a distance of 50.
    EXPECT_EQ(dot->locationInDocumentSpace(), TavPoint(97, 0));
    EXPECT_EQ(dot->snappingDistance(), TavPoint(TavImageHelper::kNoSnappingDistance.x, 50));

    // An input sample's snapped location comes through the same guides.
    tool->mouseDownInCanvasTime(press({96, 60}), &view, nextPressTime());
    // The handle sits at (97, 0), far from this press, so the tool's own gesture starts. The
    // sample keeps both places, the raw (96, 60) and the snapped (100, 60).
    EXPECT_EQ(tool->initialEvent()->location(), TavPoint(96, 60));
    EXPECT_EQ(tool->initialEvent()->snappedLocation(), TavPoint(100, 60));
    EXPECT_EQ(tool->initialEvent()->snappedScreenLocation(), document->canvas->convertPointFromDocumentSpace({100, 60}));
    tool->mouseUpInCanvas(release({96, 60}), &view);
}

TEST_F(ToolTest, SymmetryHandlesMoveTheImagesAxis)
{
    const auto properties = document->image->properties();
    // The handles need all three flags: they are absent without the visible flag and inert without
    // the editable one, as the end of this test shows.
    for (const char* key : {"symmEnabled", "symmVisible", "symmEditable"}) properties->setBoolForKey(true, key);
    properties->setIntegerForKey(2, "symmCount");
    properties->setFloat1Float2Float3ForKey1ForKey2ForKey3(100, 100, 100, "symmP1X", "symmP1Y", "symmP2X");
    properties->setFloatForKey(300, "symmP2Y");
    document->canvas->setCanvasView(&view);
    tool->allowsSymmetry = true;
    // Activation builds the handles from the properties, so the axis has to be stored first. Their
    // order is fixed: first point, second point, then the centre midway at (100, 200).
    tool->activate();
    ASSERT_EQ(tool->helpersArr().size(), 3);
    const auto p1 = tool->helpersArr()[0];
    const auto p2 = tool->helpersArr()[1];
    const auto centre = tool->helpersArr()[2];
    EXPECT_EQ(p1->locationInDocumentSpace(), TavPoint(100, 100));
    EXPECT_EQ(p2->locationInDocumentSpace(), TavPoint(100, 300));
    EXPECT_EQ(centre->locationInDocumentSpace(), TavPoint(100, 200));

    // Dragging the centre moves both points by its travel; the info shows the delta truncated.
    AllRequestsRecorder requests;
    tool->mouseDownInCanvasTime(press({100, 200}), &view, nextPressTime());
    EXPECT_EQ(tool->draggedHelper(), centre);
    // The tool asks for dynamic guides just while an axis handle is dragged, and stops at the
    // release.
    EXPECT_TRUE(tool->snapToDynamicGuides());
    tool->mouseDraggedInCanvas(drag({110.7, 196.8}), &view);
    // The pointer travels (10.7, -3.2), so both points shift alike: y goes from 100 to 96.8 and
    // from 300 to 296.8. The tolerance allows for the float storage of the properties.
    EXPECT_NEAR(properties->floatForKey("symmP1X"), 110.7, 1e-4);
    EXPECT_NEAR(properties->floatForKey("symmP1Y"), 96.8, 1e-4);
    EXPECT_NEAR(properties->floatForKey("symmP2Y"), 296.8, 1e-4);
    EXPECT_NEAR(p2->locationInDocumentSpace().x, 110.7, 1e-4);
    QList<QVariantMap> infos = requests.named(TavInfoBarRequest);
    ASSERT_FALSE(infos.isEmpty());
    // Truncation goes towards zero, so -3.2 shows as -3 and not -4. The angle fits the direction
    // from the second point to the first: (0, -200) gives -90 degrees.
    EXPECT_EQ(infos.last().value("text").toString(), QStringLiteral("Delta: 10,-3 Angle: -90.0°"));
    EXPECT_FALSE(infos.last().value("autohide").toBool());
    tool->mouseUpInCanvas(release({110.7, 196.8}), &view);
    EXPECT_FALSE(tool->snapToDynamicGuides());
    // An empty request at the release takes the text away, which is needed because the drag's text
    // does not hide by itself.
    EXPECT_TRUE(requests.named(TavInfoBarRequest).last().isEmpty());
    // A point handle shows its own location.
    tool->mouseDownInCanvasTime(press({110.7, 96.8}), &view, nextPressTime());
    EXPECT_EQ(tool->draggedHelper(), p1);
    tool->mouseDraggedInCanvas(drag({10.7, 196.8}), &view);
    // The first point is now 100 left of and 100 above the second, so the direction (-100, -100)
    // gives -135 degrees. A location is shown with a decimal where the centre's delta is
    // truncated.
    EXPECT_EQ(requests.named(TavInfoBarRequest).last().value("text").toString(), QStringLiteral("Point: 10.7,196.8 Angle: -135.0°"));
    tool->mouseUpInCanvas(release({10.7, 196.8}), &view);

    // Not editable: the handles exist, hidden and not movable; not visible: none.
    properties->setBoolForKey(false, "symmEditable");
    tool->addSymmetryHelpersIfNecessary();
    // Still three and not six: the call removes the old handles before it adds new ones, so it can
    // be repeated after any change of the properties.
    ASSERT_EQ(tool->helpersArr().size(), 3);
    for (const auto& helper : tool->helpersArr()) EXPECT_FALSE(helper->isShown() || helper->movable());
    properties->setBoolForKey(false, "symmVisible");
    tool->addSymmetryHelpersIfNecessary();
    EXPECT_TRUE(tool->helpersArr().isEmpty());
    // A tool that does not allow symmetry shows none.
    properties->setBoolForKey(true, "symmVisible");
    tool->allowsSymmetry = false;
    tool->addSymmetryHelpersIfNecessary();
    EXPECT_TRUE(tool->helpersArr().isEmpty());
    document->canvas->setCanvasView(nullptr);
}

TEST_F(ToolTest, SymmetryAxisLinesAndCommands)
{
    const auto properties = document->image->properties();
    document->canvas->setCanvasView(&view);
    tool->allowsSymmetry = true;
    // A mirror shows one axis line, six copies six lines, all through the two points.
    for (const auto& [count, lines] : {std::pair{2, 1}, std::pair{6, 6}}) {
        // Set before the reset so that the check below means something: with six stored, finding
        // two proves that symmVertical wrote the count.
        properties->setIntegerForKey(count, "symmCount");
        tool->symmVertical();
        EXPECT_EQ(properties->integerForKey("symmCount"), 2) << "the reset axis is a mirror";
        // The reset has just overwritten the count, so it is stored again, and
        // updateSymmFromSwitch rebuilds the lines from it.
        properties->setIntegerForKey(count, "symmCount");
        tool->updateSymmFromSwitch();
        ASSERT_EQ(tool->symmLineHelpers().size(), lines) << count;
        for (const auto& line : tool->symmLineHelpers()) {
            // The reset axis runs through the middle of the 1000 by 800 image, from its top edge
            // to its bottom edge at x = 500.
            EXPECT_EQ(line->pointAtIndex(0), TavPoint(500, 0));
            EXPECT_EQ(line->pointAtIndex(1), TavPoint(500, 800));
        }
    }
    // Dragging a point handle moves the lines with it.
    tool->mouseDownInCanvasTime(press({500, 0}), &view, nextPressTime());
    tool->mouseDraggedInCanvas(drag({520, 0}), &view);
    tool->mouseUpInCanvas(release({520, 0}), &view);
    EXPECT_EQ(tool->symmLineHelpers().first()->pointAtIndex(0), TavPoint(520, 0));

    // Enabled but not visible: no lines and no handles.
    tool->symmVisible();
    EXPECT_TRUE(tool->symmLineHelpers().isEmpty());
    EXPECT_TRUE(tool->helpersArr().isEmpty());
    // symmVisible is a toggle: the first call hid the axis and this one brings its handles back.
    tool->symmVisible();
    EXPECT_EQ(tool->helpersArr().size(), 3);
    tool->removeSymmHelpersIfExist();
    EXPECT_TRUE(tool->symmLineHelpers().isEmpty());

    // A tool without symmetry still sets the image's axis, shown, but gets no handles.
    tool->allowsSymmetry = false;
    // Switched off first, so that finding it on below shows that the command enables the axis even
    // for a tool that may not use it.
    properties->setBoolForKey(false, "symmEnabled");
    tool->symmHorizontal();
    EXPECT_TRUE(properties->boolForKey("symmEnabled") && properties->boolForKey("symmVisible"));
    EXPECT_FLOAT_EQ(properties->floatForKey("symmP1X"), 0);
    // Half of the image's height of 800. The axis runs across the full width, from x = 0 to x =
    // 1000.
    EXPECT_FLOAT_EQ(properties->floatForKey("symmP1Y"), 400);
    EXPECT_FLOAT_EQ(properties->floatForKey("symmP2X"), 1000);
    EXPECT_FLOAT_EQ(properties->floatForKey("symmP2Y"), 400);
    EXPECT_TRUE(tool->helpersArr().isEmpty());
    EXPECT_TRUE(tool->symmLineHelpers().isEmpty());
    document->canvas->setCanvasView(nullptr);
}

// Tools that allow symmetry offer its two axis commands in their options.
TEST_F(ToolTest, SymmetryToolsOfferTheAxisCommands)
{
    const auto paint = TavPresetItem::create<TavPaintTool>();
    EXPECT_TRUE(paint->properties()->hasActionNamed("symmHorizontal"));
    EXPECT_TRUE(paint->properties()->hasActionNamed("symmVertical"));
    // The move tool serves as the counterexample: the commands come with symmetry and are not
    // given to every tool.
    EXPECT_FALSE(TavPresetItem::create<TavMoveTool>()->properties()->hasActionNamed("symmHorizontal"));
}

TEST_F(ToolTest, MoveToolAlignsOnlyTwoOrMoreLayersElseAlerts)
{
    const auto image = document->image;
    const auto root = image->rootLayers();
    QList<std::shared_ptr<TavLayer3>> layers;
    for (int i = 0; i < 2; ++i) {
        layers << TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 8, 8), TavColor(1, 0, 0, 1), 5);
        // The current count is the index after the last layer, so each layer is appended and the
        // order matches the list.
        root->attachMergerAtIndex(layers.last(), root->numberOfMergers());
    }
    AllRequestsRecorder requests;
    // Activating leaves a single selected layer, one too few to align, so the check fails and
    // posts the alert.
    image->layers().activateMerger(layers[0]);
    EXPECT_FALSE(TavMoveTool::checkAlignAndShowAlert());
    const QVariantMap alert{{"title", "Select two or more layers"}, {"description", "Align / distribute feature needs multiple layers."}};
    EXPECT_EQ(requests.named(TavShowAlertRequest), QList<QVariantMap>{alert});
    // Adds to the selection instead of replacing it, which makes two. The count of alerts below
    // stays at one, so success is silent.
    layers[1]->select();
    EXPECT_TRUE(TavMoveTool::checkAlignAndShowAlert());
    EXPECT_EQ(requests.named(TavShowAlertRequest).size(), 1);
}

// Runs without the fixture, so the handle is given its canvas directly. That canvas doubles
// document coordinates and does not flip y.
TEST(ImageHelperTest, LocationsSnapToPixelsAndTouchWithinTheRadius)
{
    const auto canvas = TavCanvas::create();
    canvas->setCanvasTransformDOC(QTransform::fromScale(2, 2));
    auto tool = TavPresetItem::create<RecordingTool>();
    const auto dot = tool->addMovableDotHelper();
    dot->setCanvas(canvas);
    dot->setSnapToPixels(true);
    dot->setLocationInDocumentSpace({10.5, -3.5});
    // Halves round away from zero: 10.5 becomes 11 and -3.5 becomes -4. The view location is the
    // rounded point times two, (22, -8), and rounding to pixels does not count as snapping to a
    // guide.
    EXPECT_EQ(dot->locationInDocumentSpace(), TavPoint(11, -4));
    EXPECT_EQ(dot->unsnappedLocationInDocumentSpace(), TavPoint(10.5, -3.5));
    EXPECT_EQ(dot->locationInViewSpace(), TavPoint(22, -8));
    EXPECT_EQ(dot->snappingDistance(), TavImageHelper::kNoSnappingDistance);
    // The handle is at y = -8 in the view. -2.1 is 5.9 away and touches, -2 is exactly 6 away and
    // does not, so the radius is 6 view points with the limit excluded.
    EXPECT_TRUE(dot->isTouchedAtScreenLocation({22, -2.1}));
    EXPECT_FALSE(dot->isTouchedAtScreenLocation({22, -2}));
    // Setting a view location converts back first: (5, 7) halved is (2.5, 3.5), which is kept as
    // the unsnapped place and then rounded to (3, 4).
    dot->setLocationInViewSpace({5, 7});
    EXPECT_EQ(dot->unsnappedLocationInDocumentSpace(), TavPoint(2.5, 3.5));
    EXPECT_EQ(dot->locationInDocumentSpace(), TavPoint(3, 4));
    canvas->setCanvasTransformDOC(QTransform::fromScale(3, 3));
    // Needed after the canvas transform changes: it recomputes the view location from the document
    // location, (3, 4) times three.
    dot->updateLocations();
    EXPECT_EQ(dot->locationInViewSpace(), TavPoint(9, 12));
}

}  // namespace
