// The move tool driven through the canvas view: moving layers and floating parts, the modes,
// nudges, snapping, guides, align and distribute.

#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/tools/TavMoveTool.h"
#include "engine/tools/TavToolCursor.h"

#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavPropertiesAction.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/tools/TavViewTools.h"
#include "platform/TLSettings.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/engine/tools/CanvasToolFixture.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

// The requests the tool posts: alerts, the info bar and the layer picker.
class MoveToolRequests {
public:
    MoveToolRequests()
    {
        // One observer per request name, all registered under the same token. The handler captures
        // this and stores name and payload in posting order.
        for (const QString& name : {TavShowAlertRequest, TavInfoBarRequest, TavToolContextMenuRequest})
            TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
                TavObjectRef(m_token), [this](const TavNotification& n) { posted.append({n.name(), n.objectDictionary()}); }, name);
    }
    // The handlers hold a raw this, so they have to go before the object does. One call with the
    // token removes all three.
    ~MoveToolRequests() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }
    // Returns the payloads posted under one name, oldest first, and an empty list if there were
    // none.
    QList<QVariantMap> named(const QString& name) const
    {
        QList<QVariantMap> objects;
        for (const auto& [postedName, object] : posted)
            if (postedName == name) objects << object;
        return objects;
    }
    // With nothing posted the index is -1, for which QList::value gives an empty map. Tests use
    // that empty map to mean that no info bar was shown.
    QVariantMap lastInfo() const { return named(TavInfoBarRequest).value(named(TavInfoBarRequest).size() - 1); }
    void clear() { posted.clear(); }

    QList<QPair<QString, QVariantMap>> posted;

private:
    // Serves just as the identity of the observer; its value is not read.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

// Builds the exact payload of an alert. Tests compare whole maps, so an extra key in a posted
// alert fails them too.
QVariantMap alertOf(const char* title, const char* description)
{
    return {{"title", QString::fromUtf8(title)}, {"description", QString::fromUtf8(description)}};
}

// Gives each test four red layers: A at the origin, B at (20, 20), and C and D inside group G at
// (40, 40) and (56, 40). A is active and the move tool is on. Snapping is off, so a drag ends
// exactly where its rounded offset says, and tests that need snapping turn it on themselves.
class MoveToolTest : public CanvasToolTest {
protected:
    MoveToolTest()
    {
        // Nothing to snap to unless a test asks for it.
        setSwitch("snap", false);
        a = layer("A", nullptr, kRed, TavRect(0, 0, 10, 10));
        b = layer("B", nullptr, kRed, TavRect(20, 20, 10, 10));
        g = group("G");
        c = layer("C", g, kRed, TavRect(40, 40, 10, 10));
        d = layer("D", g, kRed, TavRect(56, 40, 4, 4));
        image->layers().activateMerger(a);
        activate(tool);
        // Read last, so that building the layers does not count in tests that expect no new step.
        stepsBefore = undoSteps();
    }

    void setMode(int mode) { tool->properties()->setIntegerForKey(mode, QStringLiteral("mode")); }
    // Sends a move with no button held, which the view takes as hovering and not as part of a
    // drag.
    void hover(QPointF at)
    {
        QMouseEvent event(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    // The base takes the running gesture back (as a long press does); the button then comes up.
    void revokeAt(QPointF at)
    {
        // The tool is told of the takeback directly, then the view gets the real button release.
        // Without that second event the view would still see the button as held when the next
        // gesture starts.
        TavInputEvent release;
        release.type = TavInputEvent::kLeftMouseUp;
        release.position = TavPoint(at.x(), at.y());
        tool->mouseRevokeInCanvasEndToolGesture(release, &view, true);
        mouse(QEvent::MouseButtonRelease, at);
        endTurn();
    }
    void selectOnly(const MergerList& mergers)
    {
        // Clears the old selection first, since select() is called per layer and the result has to
        // be exactly the given list.
        image->layers().deselectLayers();
        for (const auto& merger : mergers) merger->select();
    }
    static void paint(const std::shared_ptr<TavLoadContentMerger>& layer, const TavRect& rect, const TavColor& color)
    {
        // Writes the pixels straight into the level 1 buffer, past the tools, so changed() has to
        // follow to tell the layer that its content is new.
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(color, rect);
        layer->changed();
    }
    // The selection is painted like a layer, with opaque white for selected. The fill touches no
    // pixel outside rect, so it does not clear an earlier selection elsewhere.
    void selectRect(const TavRect& rect) const { paint(image->selectable(), rect, TavColor(1, 1, 1, 1)); }
    static TavPoint origin(const MergerPtr& layer) { return layer->contentBoundsInDocumentSpace().origin; }
    std::shared_ptr<TavGuidelines> guides() const { return std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides()); }
    std::shared_ptr<TavGuideline> addGuide(int direction, double location) const
    {
        // As read from a document: the location stays as stored.
        QVariantList entries = guides()->dictionaryValue().value("guidelines").toList();
        // Appends to the stored list and loads the whole list back with undo off. This keeps
        // fractions such as 21.5 or 13.4, which the snapping tests depend on.
        entries.append(QVariantMap{{"direction", direction}, {"location", location}});
        guides()->updateFromDictionaryUndo({{"guidelines", entries}}, false);
        // The new entry was appended, so it is the last guide after loading.
        return guides()->staticGuidelines().last();
    }
    // The translation entries of the floating part's transform, in document pixels. Both are 0
    // when no part has been moved.
    TavPoint partOffset() const { return {image->sessions().currentPerspectiveTransform().m02, image->sessions().currentPerspectiveTransform().m12}; }

    static constexpr TavColor kRed{1, 0, 0, 1};
    std::shared_ptr<TavMoveTool> tool = TavPresetItem::create<TavMoveTool>();
    MoveToolRequests requests;
    std::shared_ptr<TavLayer3> a, b, c, d;
    std::shared_ptr<TavLayersGroup> g;
    // The steps of building the fixture.
    int stepsBefore = 0;
};

TEST_F(MoveToolTest, AnswersAndOptions)
{
    EXPECT_EQ(tool->type(), 1);
    EXPECT_EQ(container()->toolByType(1)->itemClass().name(), "TavMoveTool");
    EXPECT_EQ(tool->iconName(), "ToolMove");
    EXPECT_EQ(tool->cursorName(), "ToolMoveCursor");
    // Both pictures ship with the application; the cursor's hot spot is the pointer's tip.
    EXPECT_EQ(toolcursor::imageNamed(tool->iconName()).sizeInPixels(), QSize(16, 16));
    const auto cursor = toolcursor::findHotspotInImage(toolcursor::imageNamed(tool->cursorName()));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotspot, TavPoint(1, 1));
    EXPECT_EQ(tool->controllerName(), "TLMoveToolController");
    EXPECT_EQ(tool->toolpack(), 2);
    EXPECT_FALSE(tool->needsBrush());
    EXPECT_FALSE(tool->needsColor());
    EXPECT_EQ(tool->drawableMode(), 1);
    EXPECT_FALSE(tool->receiveBeginEventWithoutMoving());
    EXPECT_TRUE(tool->snapToDynamicGuides());
    const QStringList actions{"alignLeft", "alignCenter", "alignRight", "alignTop", "alignMiddle", "alignBottom", "distributeSpacingX", "distributeSpacingY"};
    QStringList actionNames;
    for (const auto& action : tool->properties()->actions()) actionNames << action->actionName();
    // Compares just the last eight names, so actions placed before them do not matter here, but
    // the order of these eight does.
    EXPECT_EQ(actionNames.mid(actionNames.size() - 8), actions);
    const QStringList keys = tool->properties()->allKeys();
    EXPECT_EQ(keys.mid(keys.size() - 3), (QStringList{"mode", "duplicate", "longPressPick"}));
    const auto mode = tool->properties()->propertyForKey("mode");
    EXPECT_EQ(tool->mode(), 2);
    EXPECT_EQ(mode->minimumValue(), 1);
    EXPECT_EQ(mode->maximumValue(), 4);
    EXPECT_EQ(mode->dataObj(), TavPresetManager::sharedInstance().moveModesContainer());
    EXPECT_EQ(tool->properties()->integerForKey("duplicate"), 0);
    EXPECT_TRUE(tool->usesLongTap());
    // The long tap follows the option: with longPressPick at 0 the tool stops asking for it.
    tool->properties()->setIntegerForKey(0, "longPressPick");
    EXPECT_FALSE(tool->usesLongTap());
}

TEST_F(MoveToolTest, ClicksPickLayersOrGroupsPerMode)
{
    struct Case {
        const char* name;
        int mode;
        QPointF at;
        bool lockPositionInGroup;
        QString active;
        QVariantMap info;
    };
    // An empty map equals what lastInfo() returns when no info bar request was posted.
    const QVariantMap hidden;
    const Case cases[] = {
        {"mode 3 on B", 3, {25, 25}, false, "B", {{"text", "Layer 'B' selected"}, {"autohide", true}}},
        {"mode 4 on C", 4, {45, 45}, false, "G", {{"text", "Group 'G' selected"}, {"autohide", true}}},
        {"mode 2 on B", 2, {25, 25}, false, "A", hidden},
        {"mode 3 on nothing", 3, {60, 5}, false, "", hidden},
        {"mode 4 on a group with a locked layer", 4, {45, 45}, true, "", hidden},
    };
    // The loop variable c hides the fixture's layer C inside the body. Each pass selects and
    // activates A again, because a click in modes 3 and 4 may have changed or cleared the active
    // layer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectOnly({a});
        image->layers().activateMerger(a);
        // Locks D, not the clicked C: one locked layer is enough to keep mode 4 from picking the
        // whole group. The other cases set the lock back to 0.
        setQuiet(d, "lockPosition", c.lockPositionInGroup ? 1 : 0);
        setMode(c.mode);
        requests.clear();
        const int steps = undoSteps();
        click(c.at);
        // No active layer reads as an empty name, so the cases with "" expect the click to clear
        // the active layer. In mode 2 a click on B leaves A active.
        EXPECT_EQ(image->activeLayer() ? image->activeLayer()->name() : QString(), c.active);
        EXPECT_EQ(requests.lastInfo(), c.info);
        EXPECT_EQ(origin(a), TavPoint(0, 0));
        EXPECT_EQ(origin(b), TavPoint(20, 20));
        EXPECT_EQ(undoSteps(), steps);
    }
}

TEST_F(MoveToolTest, PickModeOnlyShowsTheLayerPicker)
{
    setMode(1);
    click({5, 5});
    const auto pickers = requests.named(TavToolContextMenuRequest);
    ASSERT_EQ(pickers.size(), 1);
    EXPECT_TRUE(pickers[0].value("layerPicker").toBool());
    requests.clear();
    // In mode 1 neither a drag nor an arrow key moves the active layer, and neither records a
    // step.
    drag({5, 5}, {{15, 15}});
    tool->handleKeyDown(Qt::Key_Right);
    EXPECT_EQ(origin(a), TavPoint(0, 0));
    EXPECT_EQ(undoSteps(), stepsBefore);
}

TEST_F(MoveToolTest, DraggingMovesTheSelectedLayersByWholePixelsAsOneStep)
{
    struct Case {
        MergerList selected;
        QString title;
    };
    // Both passes make the same drag from (25, 25). After the first, B lies at (57, 7), so the
    // second press is outside B and still moves it: in mode 2 the selection decides what moves,
    // not the layer under the pointer.
    for (const Case& c : {Case{{a, b}, "Move Layers"}, Case{{b}, "Move Layer"}}) {
        selectOnly(c.selected);
        const TavPoint before = origin(b);
        const int steps = undoSteps();
        drag({25, 25}, {{40, 20}, {62.4, 12.4}});
        // The last point gives the offset: 62.4 - 25 = 37.4 rounds to 37, and 12.4 - 25 = -12.6
        // rounds to -13. The stop at (40, 20) leaves no trace in the position.
        EXPECT_EQ(origin(b), TavPoint(before.x + 37, before.y - 13)) << c.title.toStdString();
        EXPECT_EQ(requests.named(TavInfoBarRequest).contains(QVariantMap({{"text", "DX:37 DY:-13"}, {"autohide", false}})), true);
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(undoTitle(), c.title);
    }
    // A was selected in the first pass alone, so it has moved once while B has moved twice.
    EXPECT_EQ(origin(a), TavPoint(37, -13));
}

TEST_F(MoveToolTest, OptionDragMovesCopiesMadeOnce)
{
    selectOnly({a, b});
    const int layers = image->rootLayers()->numberOfMergers();
    // Three move events while Option is held. Copying on every event would add six layers; two are
    // expected, one for each selected layer.
    drag({5, 5}, {{10, 5}, {15, 5}, {20, 5}}, Qt::AltModifier);
    EXPECT_EQ(image->rootLayers()->numberOfMergers(), layers + 2);
    EXPECT_EQ(origin(a), TavPoint(0, 0));
    EXPECT_EQ(origin(b), TavPoint(20, 20));
    QList<TavPoint> moved;
    // After the drag the copies are the selected layers. Their order is left open, so the
    // positions are looked up: A's copy at 0 + 15 and B's at 20 + 15, both with y unchanged.
    for (const auto& layer : image->layers().selectedMovableLayersInclLayersFromSelectedGroup()) moved << origin(layer);
    EXPECT_EQ(moved.size(), 2);
    EXPECT_TRUE(moved.contains(TavPoint(15, 0)));
    EXPECT_TRUE(moved.contains(TavPoint(35, 20)));
}

TEST_F(MoveToolTest, ATakenBackDragReturnsTheLayers)
{
    selectOnly({a, b});
    mouse(QEvent::MouseButtonPress, {5, 5});
    mouse(QEvent::MouseMove, {25, 5});
    // The layer already moves during the drag, before any release, so taking the drag back has to
    // undo a visible change and leave no step.
    EXPECT_EQ(origin(a), TavPoint(20, 0));
    revokeAt({25, 5});
    EXPECT_EQ(origin(a), TavPoint(0, 0));
    EXPECT_EQ(origin(b), TavPoint(20, 20));
    EXPECT_EQ(undoSteps(), stepsBefore);
}

// A selected red 4 x 4 part of P, a layer over the whole canvas and the only selected one.
class FloatingPartTest : public MoveToolTest {
protected:
    FloatingPartTest()
    {
        p = layer("P");
        paint(p, kPart, kRed);
        activateP();
        // Replaces the base fixture's count, which was read before P was added and painted.
        stepsBefore = undoSteps();
    }
    // Makes P the selected and active layer and paints the selection over its red square. Tests
    // that go through several exits call it again, since an exit may have changed the layer or
    // dropped the selection.
    void activateP()
    {
        selectOnly({p});
        image->layers().activateMerger(p);
        selectRect(kPart);
        endTurn();
    }
    double alphaAt(TavPoint point) const
    {
        // A point without a sample counts as transparent, so it reads as alpha 0.
        return TavImageGeometry::sampleColorInMergerAtPoint(p, point).value_or(TavColor(0, 0, 0, 0)).alpha();
    }
    // Nothing floats, and the document undoes into the image again.
    void expectPartClosed() const
    {
        // Tool and session must agree that nothing floats. While a part floats the document is
        // marked temporary and hands out another undo manager, so comparing the addresses shows
        // that the image's own is back.
        EXPECT_FALSE(tool->movingLayerPart());
        EXPECT_FALSE(image->sessions().movingLayerPart());
        EXPECT_FALSE(document->temporary);
        EXPECT_EQ(&document->undoManager(), image->undoManager().get());
    }
    static constexpr TavRect kPart = TavRect(2, 2, 4, 4);
    std::shared_ptr<TavLayer3> p;
};

TEST_F(FloatingPartTest, ThePartFloatsAcrossDragsAndUndoPutsItBack)
{
    drag({3, 3}, {{8, 3}});
    EXPECT_TRUE(tool->movingLayerPart());
    EXPECT_EQ(partOffset(), TavPoint(5, 0));
    EXPECT_EQ(image->selectable()->marchingAntsDelta(), TavPoint(5, 0));
    drag({8, 3}, {{8, 6}});
    // The second drag adds to the first: (5, 0) and then (0, 3) make (5, 3). The part stays
    // floating between them and is not committed on release.
    EXPECT_EQ(partOffset(), TavPoint(5, 3));
    EXPECT_TRUE(document->temporary);

    // The undo goes through the document, which during the float uses the temporary manager. One
    // undo drops both drags and the image's own history keeps its length.
    document->undoManager().undo();
    endTurn();
    expectPartClosed();
    EXPECT_EQ(partOffset(), TavPoint(0, 0));
    EXPECT_EQ(undoSteps(), stepsBefore);
    EXPECT_EQ(alphaAt({3, 3}), 1);
}

TEST_F(FloatingPartTest, EveryOtherExitCommitsThePartOnceAsMove)
{
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"tool switch", [&] { container()->setActiveTool(pan); }},
        {"selection change", [&] { image->select()->deselect(); }},
        {"another layer", [&] { image->layers().activateMerger(b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the pan tool active, so the move tool has to be put back before
        // the part can be picked up again.
        container()->setActiveTool(tool);
        activateP();
        const int steps = undoSteps();
        drag({3, 3}, {{5, 3}});
        ASSERT_TRUE(tool->movingLayerPart());
        c.leave();
        // The exit's work may finish at the end of the turn, so the checks wait for it.
        endTurn();
        expectPartClosed();
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(undoTitle(), "Move");
        // The square covered 2 to 6 on both axes and moved 2 to the right, so it now covers x from
        // 4 to 8. Pixel (7, 2) is newly painted and (2, 2) is left empty.
        EXPECT_EQ(alphaAt({7, 2}), 1);
        EXPECT_EQ(alphaAt({2, 2}), 0);
        // Takes back the commit, so that the next exit starts with the square in its old place.
        image->undoManager()->undo();
        endTurn();
        EXPECT_EQ(alphaAt({2, 2}), 1);
    }
}

TEST_F(FloatingPartTest, ATakenBackDragReturnsThePartToWhereThatDragBegan)
{
    drag({3, 3}, {{8, 3}});
    mouse(QEvent::MouseButtonPress, {8, 3});
    mouse(QEvent::MouseMove, {8, 9});
    EXPECT_EQ(partOffset(), TavPoint(5, 6));
    revokeAt({8, 9});
    // The takeback removes just the second drag's (0, 6) and returns to the (5, 0) the first one
    // left. The part still floats, and switching to pan then commits it at that offset.
    EXPECT_EQ(partOffset(), TavPoint(5, 0));
    EXPECT_TRUE(tool->movingLayerPart());
    container()->setActiveTool(pan);
    endTurn();
    EXPECT_EQ(alphaAt({7, 2}), 1);
    EXPECT_EQ(alphaAt({2, 2}), 0);
}

TEST_F(FloatingPartTest, AnOptionDragCommitsACopyAtItsEnd)
{
    drag({3, 3}, {{13, 3}}, Qt::AltModifier);
    // Unlike a plain drag, an Option drag closes the float on release, with no tool switch needed.
    // The source pixel at (3, 3) stays and its copy appears 10 to the right.
    expectPartClosed();
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Duplicate And Move");
    EXPECT_EQ(alphaAt({3, 3}), 1);
    EXPECT_EQ(alphaAt({13, 3}), 1);
    EXPECT_EQ(image->selectable()->marchingAntsDelta(), TavPoint(0, 0));
}

TEST_F(MoveToolTest, NudgesScaleAtLowZoomMirrorAndDoNotSnap)
{
    struct Case {
        double zoom;
        int key;
        bool shift;
        bool mirrored;
        TavPoint moved;
    };
    // Below zoom 1 the step is 1 / zoom, rounded: 2 at 0.5, and 3 at 0.3 (3.33). Shift makes it
    // ten times as long before rounding, so 10 / 0.3 gives 33, not 30. At zoom 2 the step stays 1.
    // In a mirrored canvas the left arrow moves the layer to larger x, which is left on screen.
    const Case cases[] = {
        {0.5, Qt::Key_Right, false, false, {2, 0}}, {0.3, Qt::Key_Down, false, false, {0, 3}}, {1, Qt::Key_Up, false, false, {0, -1}},
        {2, Qt::Key_Left, false, false, {-1, 0}},   {0.3, Qt::Key_Right, true, false, {33, 0}}, {1, Qt::Key_Down, true, false, {0, 10}},
        {1, Qt::Key_Left, false, true, {1, 0}},
    };
    setSwitch("snap", true);
    // Lies 1.5 pixels from B's left edge at 20, near enough that a snapping nudge would not land
    // on the expected 22.
    addGuide(TavGuideline::kVertical, 21.5);
    selectOnly({b});
    for (const Case& c : cases) {
        // Mirroring applies the navigation's own transform: the zoom comes after.
        document->canvas->setMirror(c.mirrored);
        setZoom(c.zoom);
        TavModifierFlags::setCurrentFlags(c.shift ? TavModifierFlags::kShift : 0);
        // The moves add up over the cases, so each one is measured from where the last one ended.
        const TavPoint before = origin(b);
        EXPECT_TRUE(tool->handleKeyDown(c.key));
        EXPECT_EQ(origin(b), TavPoint(before.x + c.moved.x, before.y + c.moved.y)) << c.zoom << " " << c.key;
    }
    // The flags are global state and would reach later tests if they stayed set.
    TavModifierFlags::setCurrentFlags(0);
    // A key that is not an arrow is reported as not handled.
    EXPECT_FALSE(tool->handleKeyDown(Qt::Key_A));
}

TEST_F(MoveToolTest, OptionNudgesMoveAFreshCopyEachTime)
{
    selectOnly({b});
    const int layers = image->rootLayers()->numberOfMergers();
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
    tool->handleKeyDown(Qt::Key_Right);
    tool->handleKeyDown(Qt::Key_Right);
    TavModifierFlags::setCurrentFlags(0);
    EXPECT_EQ(image->rootLayers()->numberOfMergers(), layers + 2);
    EXPECT_EQ(origin(b), TavPoint(20, 20));
    // The second nudge copies the first copy, not B: 20, then 21, then 22. B itself does not move.
    EXPECT_EQ(origin(image->activeLayer()), TavPoint(22, 20));
}

TEST_F(MoveToolTest, CommandShowsTheSelectedLayersBoundsOutsideADrag)
{
    setSwitch("snap", true);
    selectOnly({a, b});
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kCommand);
    // The global flags and the event are both supplied, as the tool is called here without a real
    // key press.
    tool->flagsChanged(TavModifierFlags::kCommand);
    EXPECT_TRUE(tool->forceShowingDynamicGuidelines());
    EXPECT_FALSE(guides()->dynamicGuidelines().isEmpty());
    // The union of A, from 0 to 10, and B, from 20 to 30, on both axes.
    EXPECT_EQ(tool->movingInitialBounds(), TavRect(0, 0, 30, 30));
    TavModifierFlags::setCurrentFlags(0);
    tool->flagsChanged(0);
    EXPECT_FALSE(tool->forceShowingDynamicGuidelines());
    EXPECT_TRUE(guides()->dynamicGuidelines().isEmpty());

    // A drag is already running when Command goes down, so the bounds display must stay off.
    mouse(QEvent::MouseButtonPress, {5, 5});
    mouse(QEvent::MouseMove, {6, 5});
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kCommand);
    tool->flagsChanged(TavModifierFlags::kCommand);
    EXPECT_FALSE(tool->forceShowingDynamicGuidelines());
    TavModifierFlags::setCurrentFlags(0);
    mouse(QEvent::MouseButtonRelease, {6, 5});
}

TEST_F(MoveToolTest, SnappingPicksTheBestReferencePoint)
{
    struct Case {
        const char* name;
        QList<QPair<int, double>> guides;
        TavPoint delta;
        uint64_t flags;
        TavPoint snapped;
    };
    constexpr int V = TavGuideline::kVertical;
    constexpr int H = TavGuideline::kHorizontal;
    // The moved bounds are (10, 10, 20, 20).
    const Case cases[] = {
        {"top-left on both axes", {{V, 13}, {H, 15}}, {0, 0}, 0, {3, 5}},
        {"bottom-right takes both offsets", {{V, 32}, {H, 35}}, {0, 0}, 0, {2, 5}},
        {"the nearest one-axis snap", {{V, 34}, {V, 8}}, {0, 0}, 0, {-2, 0}},
        {"equal one-axis snaps keep the first", {{V, 33}, {V, 7}}, {0, 0}, 0, {-3, 0}},
        {"a later two-axis point needs a smaller distance", {{V, 13}, {H, 13}, {H, 23}}, {0, 0}, 0, {3, 3}},
        {"two axes beat one", {{V, 11}, {V, 26}, {H, 15}}, {0, 0}, 0, {1, 5}},
        {"whole pixels from a fractional guide", {{V, 13.4}}, {0, 0}, 0, {3, 0}},
        {"halves away from zero", {{V, 7.5}}, {0, 0}, 0, {-3, 0}},
        {"without guides the raw offset", {}, {4.5, -2.5}, 0, {5, -3}},
        {"Shift keeps the dominant axis", {}, {7.6, -3.2}, TavModifierFlags::kShift, {8, 0}},
        {"Shift at 45 degrees keeps the vertical", {}, {5, -5}, TavModifierFlags::kShift, {0, -5}},
        {"Control turns snapping off", {{V, 13}, {H, 15}}, {1.4, 1.6}, TavModifierFlags::kControl, {1, 2}},
    };
    setSwitch("snap", true);
    // Turns off the other snap targets, so the listed guides alone can pull the bounds.
    for (const char* key : {"snapToImageBounds", "snapToImageCenter", "snapToLayerBounds", "snapToLayerCenter"}) setSwitch(key, false);
    // Sets up by hand the starting bounds and helpers, as no drag runs in this test.
    tool->setMovingInitialBounds(TavRect(10, 10, 20, 20));
    tool->createHelpersIfNotExist();
    for (const Case& c : cases) {
        guides()->deleteAllGuidelines();
        for (const auto& [direction, location] : c.guides) addGuide(direction, location);
        TavModifierFlags::setCurrentFlags(c.flags);
        // The raw offset has to be in place first, because updateSnappedDelta() works out the
        // snapped one from it and from the current modifier flags.
        tool->setDelta(c.delta);
        tool->updateSnappedDelta();
        EXPECT_EQ(tool->snappedDelta(), c.snapped) << c.name;
    }
    TavModifierFlags::setCurrentFlags(0);
}

TEST_F(MoveToolTest, DraggedLayersSnapToTheOtherLayersEdges)
{
    setSwitch("snap", true);
    selectOnly({a});
    // A's right edge (10) dragged to 18 lands 2 pixels from B's left edge (20) (and its left edge
    // as far from where its right edge started).
    drag({5, 5}, {{13, 5}});
    // The drag asks for 8 and the snap adds 2, so A's right edge meets B's left edge at 20 and its
    // origin ends at 10.
    EXPECT_EQ(origin(a), TavPoint(10, 0));
    EXPECT_TRUE(guides()->dynamicGuidelines().isEmpty());
}

TEST_F(MoveToolTest, HoveringAGuideSetsTheResizeCursor)
{
    addGuide(TavGuideline::kHorizontal, 30);
    addGuide(TavGuideline::kVertical, 120);
    // Four points from a guide shows its cursor, six points does not, a far shorter reach than the
    // guides tool has. The cursor follows the guide's direction: up and down for a horizontal one.
    const std::pair<QPointF, QString> cases[] = {
        {{60, 34}, "resizeUpDownCursor"}, {{116, 80}, "resizeLeftRightCursor"}, {{60, 36}, ""}, {{60, 80}, ""}};
    for (const auto& [at, cursor] : cases) {
        hover(at);
        EXPECT_EQ(tool->specialCursorName(), cursor) << at.x() << "," << at.y();
    }
}

TEST_F(MoveToolTest, DraggedGuidesStayOrAreDeletedOffTheCanvas)
{
    struct Case {
        double releaseX;
        bool kept;
    };
    // The canvas edges themselves count as outside: x 0 and kViewWidth delete the guide, one point
    // inside the right edge keeps it.
    const Case cases[] = {{150.25, true}, {0, false}, {-3, false}, {kViewWidth, false}, {kViewWidth - 1, true}};
    for (const Case& c : cases) {
        guides()->deleteAllGuidelines();
        addGuide(TavGuideline::kVertical, 120);
        const int steps = undoSteps();
        // The pointer comes over the guide before the press, so the drag takes hold of the guide
        // and not of the active layer A.
        hover({121, 60});
        requests.clear();
        drag({121, 60}, {{140, 60}, {c.releaseX, 60}});
        // Ending the move replaces the guides by their recorded form.
        ASSERT_EQ(guides()->staticGuidelines().size(), c.kept ? 1 : 0) << c.releaseX;
        if (c.kept) {
            EXPECT_EQ(guides()->staticGuidelines()[0]->location(), std::round(c.releaseX));
        }
        // The guide goes to the pointer itself: pressed at 121 beside a guide at 120 and moved to
        // 140, it reads 140 and not 139.
        EXPECT_TRUE(requests.named(TavInfoBarRequest).contains(QVariantMap({{"text", "X:140.00"}, {"autohide", false}})));
        EXPECT_FALSE(guides()->isMoving());
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(undoTitle(), "Guidelines");
        EXPECT_EQ(origin(a), TavPoint(0, 0));
        // One undo brings back a moved guide and a deleted one alike, at 120.
        image->undoManager()->undo();
        ASSERT_EQ(guides()->staticGuidelines().size(), 1);
        EXPECT_EQ(guides()->staticGuidelines()[0]->location(), 120);
    }
}

TEST_F(MoveToolTest, ATakenBackOrBlockedGuideDragLeavesTheGuide)
{
    const auto guide = addGuide(TavGuideline::kHorizontal, 30);
    hover({60, 31});
    mouse(QEvent::MouseButtonPress, {60, 31});
    mouse(QEvent::MouseMove, {60, 50});
    // The guide object itself changes during the drag, so the takeback has to restore its old
    // location.
    EXPECT_EQ(guide->location(), 50);
    revokeAt({60, 50});
    EXPECT_EQ(guide->location(), 30);
    EXPECT_FALSE(guides()->isMoving());

    // While a guide is being added, a drag that starts on an existing one moves neither it nor a
    // layer, and no step appears.
    guides()->startAdding();
    hover({60, 31});
    drag({60, 31}, {{60, 60}});
    EXPECT_EQ(guide->location(), 30);
    EXPECT_EQ(undoSteps(), stepsBefore);
    guides()->cancelEditing();
}

TEST_F(MoveToolTest, AlignAndDistributeNeedTwoLayersAndMoveAsOneStep)
{
    const char* actions[] = {"alignLeft", "alignCenter", "alignRight", "alignTop", "alignMiddle", "alignBottom", "distributeSpacingX", "distributeSpacingY"};
    selectOnly({a});
    for (const char* action : actions) tool->properties()->propActionForActionName(action)->perform();
    // One alert for each of the eight actions, all with the same text.
    EXPECT_EQ(requests.named(TavShowAlertRequest),
              QList<QVariantMap>(8, alertOf("Select two or more layers", "Align / distribute feature needs multiple layers.")));
    EXPECT_EQ(origin(a), TavPoint(0, 0));
    EXPECT_EQ(undoSteps(), stepsBefore);

    // B off the even spacing, then an earlier move of all three.
    selectOnly({b});
    // At (20, 20) B has a gap of 10 to both A and C, and distributing would change nothing. Two
    // steps right and down make the gaps 12 and 8, so that each mode has something to move.
    for (const int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}) tool->handleKeyDown(key);
    selectOnly({a, b, g});
    // Moves all three once more and so leaves a step of their own in the history. The actions
    // below must add a separate step and not join this one.
    tool->handleKeyDown(Qt::Key_Right);
    endTurn();
    const auto positions = [&] { return QList<TavPoint>{origin(a), origin(b), origin(c)}; };
    const QList<TavPoint> start = positions();
    // The mode number is also the index into actions, so both lists have to keep the same order.
    for (int mode = 0; mode < 8; ++mode) {
        // The image's own operation of the same mode, undone, tells where the layers go.
        image->layers().alignWithMode(mode);
        endTurn();
        const QList<TavPoint> expected = positions();
        image->undoManager()->undo();
        // The reference run has to be fully undone, or the action would start from other positions
        // and the comparison would mean nothing.
        ASSERT_EQ(positions(), start);
        ASSERT_NE(expected, start) << actions[mode];
        const int steps = undoSteps();
        tool->properties()->propActionForActionName(actions[mode])->perform();
        endTurn();
        EXPECT_EQ(positions(), expected) << actions[mode];
        EXPECT_EQ(undoSteps(), steps + 1) << actions[mode];
        EXPECT_EQ(undoTitle(), "Move Layers") << actions[mode];
        // Returns to the starting positions for the next mode.
        image->undoManager()->undo();
    }
    // Still the eight alerts from the single-layer part: with three items selected no action posts
    // one.
    EXPECT_EQ(requests.named(TavShowAlertRequest).size(), 8);
}

TEST_F(MoveToolTest, LockedOrMissingLayersRefuseADragWithOneAlert)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QVariantMap alert;
    };
    // In the first case A is free to move, but the locked B in the same selection stops the whole
    // drag.
    const Case cases[] = {
        {"position locked", [&] { setQuiet(b, "lockPosition", 1); selectOnly({a, b}); },
         alertOf("Disable 'Lock Position'", "Move tool works only with groups, raster and text layers with 'Lock Position' disabled.")},
        {"nothing to move", [&] { image->layers().deselectLayers(); },
         alertOf("Select raster/text layers, or group containing them", "Move tool works only with groups, raster and text layers.")},
    };
    for (const Case& c : cases) {
        c.prepare();
        endTurn();
        const int steps = undoSteps();
        requests.clear();
        // Three move events, so an alert posted per event would show up as more than the one
        // expected.
        drag({5, 5}, {{10, 5}, {15, 5}, {20, 5}});
        EXPECT_EQ(requests.named(TavShowAlertRequest), QList<QVariantMap>{c.alert}) << c.name;
        EXPECT_EQ(origin(a), TavPoint(0, 0)) << c.name;
        EXPECT_EQ(origin(b), TavPoint(20, 20)) << c.name;
        EXPECT_EQ(undoSteps(), steps) << c.name;
    }
}

TEST_F(MoveToolTest, TheHintBoldsItsKeys)
{
    const QStringList bold{"⌘", "←↓→↑", "⇧", "←↓→↑", "⌃"};
    // Collects the text of each bold tag in order. The match stops at the next tag, so a run
    // holding further markup would not be found.
    const auto boldRuns = [](const QString& html) {
        QStringList runs;
        auto matches = QRegularExpression(QStringLiteral("<b[^>]*>([^<]*)</b>")).globalMatch(html);
        while (matches.hasNext()) runs << matches.next().captured(1);
        return runs;
    };
    const QString plain = "Drag to move.  ⌘ to show layer bounds.  ←↓→↑ to move.  ⇧+←↓→↑ to move more.  ⌃ to disable snapping.";
    QString hint = tool->descriptionAttributedString();
    EXPECT_EQ(QTextDocumentFragment::fromHtml(hint).toPlainText(), plain);
    // The plus sign between ⇧ and the arrows is plain text, so the two keys count as separate bold
    // runs.
    EXPECT_EQ(boldRuns(hint), QStringList{"Drag"} + bold);

    // With a selection the hint has two drag sentences, inside and outside, and so one more bold
    // "Drag" at its start.
    selectRect(TavRect(0, 0, 4, 4));
    hint = tool->descriptionAttributedString();
    EXPECT_EQ(QTextDocumentFragment::fromHtml(hint).toPlainText(),
              "Drag inside to move selection.  Drag outside to move layer.  ⌘ to show layer bounds.  ←↓→↑ to move.  ⇧+←↓→↑ to move more.  ⌃ "
              "to disable snapping.");
    EXPECT_EQ(boldRuns(hint), (QStringList{"Drag", "Drag"} + bold));
}

}  // namespace
