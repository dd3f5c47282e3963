// The free transform tool's handles over a layer: options, activation, visibility, the preview,
// the undo snapshots of its own undo manager, and the handle and body drags of every mode, driven
// by pointer gestures on a canvas shown one to one.

#include "tests/engine/tools/FreeTransformFixture.h"

#include "engine/canvas/TavEvent.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/sessions/TavImageSessions.h"

namespace {

using namespace freetransformtest;

// Compares the option definitions with a table of keys. The common columns are checked for each
// row, and the kind letter picks the further checks that suit an angle, a length or a choice;
// plain switches have none.
TEST_F(FreeTransformTest, OptionsFollowTheTable)
{
    struct Row {
        const char* key;
        const char* title;
        float minimum, maximum, defaultValue;
        char kind;  // s switch, l length, a angle, c choice
        bool saved;
    };
    const float pi = 3.1415927f;
    const Row rows[] = {
        {"mode", "Mode", 2, 8, 2, 'c', false},
        {"showBoundingBox", "Show Bounding Box", 0, 1, 1, 's', false},
        {"showPivot", "Show Pivot", 0, 1, 0, 's', true},
        {"freePoint", "Point", 1, 5, 1, 'c', false},
        {"moveOneAxis", "Move - One Axis", 0, 1, 0, 's', false},
        {"moveX", "Move X", -99999, 99999, 0, 'l', false},
        {"moveY", "Move Y", -99999, 99999, 0, 'l', false},
        {"scalePivot", "Scale - Use Pivot Point", 0, 1, 0, 's', true},
        {"scaleRatio", "Scale - Keep Aspect Ratio", 0, 1, 1, 's', true},
        {"scaleX", "Scale X", -99999, 99999, 1, 'l', false},
        {"scaleY", "Scale Y", -99999, 99999, 1, 'l', false},
        {"perspectivePivot", "Perspective - Use Pivot Point", 0, 1, 0, 's', true},
        {"perspectiveAngle", "Perspective - Angle", -pi, pi, 0, 'a', false},
        {"skewPivot", "Skew - Use Pivot Point", 0, 1, 0, 's', true},
        {"skewAngle", "Skew - Angle", -pi, pi, 0, 'a', false},
        {"rotateStep", "Rotation - Step", 0, 1, 0, 's', false},
        {"rotateAngle", "Rotation - Angle", -pi, pi, 0, 'a', false},
        {"p1x", "P1 X", -99999, 99999, 0, 'l', false},
        {"p4y", "P4 Y", -99999, 99999, 0, 'l', false},
        {"cx", "Pivot X", -99999, 99999, 0, 'l', true},
        {"cy", "Pivot Y", -99999, 99999, 0, 'l', true},
        {"multiAllowScale", "Multi - Allow Scale", 0, 1, 1, 's', false},
        {"multiAllowRotate", "Multi - Allow Rotate", 0, 1, 1, 's', false},
    };
    const auto& props = *tool->properties();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const auto property = props.propertyForKey(QString::fromLatin1(row.key));
        // Stops the whole test at a missing key, because the lines below dereference the property.
        ASSERT_TRUE(property);
        EXPECT_EQ(property->title(), QString::fromLatin1(row.title));
        EXPECT_FLOAT_EQ(property->minimumValue(), row.minimum);
        EXPECT_FLOAT_EQ(property->maximumValue(), row.maximum);
        EXPECT_FLOAT_EQ(property->defaultValue(), row.defaultValue);
        EXPECT_EQ(property->save(), row.saved);
        switch (row.kind) {
        case 'a':
            // Angles are stored in radians and shown in degrees: the factor is 180 / pi, and the
            // step of 0.01745 radians is one degree. Among the angles in the table, rotation alone
            // may loop round past its ends.
            EXPECT_FLOAT_EQ(property->conversionFactor(), 57.29578f);
            EXPECT_FLOAT_EQ(property->incrementStep(), 0.017453292f);
            EXPECT_EQ(property->displayUnit(), 7);
            EXPECT_EQ(property->allowLooping(), QByteArray(row.key) == "rotateAngle");
            break;
        case 'l':
            EXPECT_FLOAT_EQ(property->conversionFactor(), 1);
            EXPECT_TRUE(property->sliderHidden());
            EXPECT_EQ(property->displayUnit(), 0);
            EXPECT_EQ(property->unitProcessor()->type(), 1);
            EXPECT_EQ(property->pxUnitDecimalPlaces(), 2);
            EXPECT_EQ(property->otherUnitsDecimalPlaces(), 4);
            break;
        case 'c': EXPECT_TRUE(property->dataObj()); break;
        default: break;
        }
    }
    for (const char* action : {"moveLeft", "undo", "redo", "resetPivotPoint", "toggleSnap", "toggleRotateStep", "flipVertical", "flipHorizontal"})
        EXPECT_TRUE(props.hasActionNamed(QString::fromLatin1(action))) << action;
}

// The upper end of the mode option depends on the target: 8 when it takes perspective, 5 when it
// does not. A remembered mode beyond the new end must fall back to scale rather than stay
// selected.
TEST_F(FreeTransformTest, ModesOfferedFollowWhetherTheTargetTakesPerspective)
{
    const auto mode = tool->properties()->propertyForKey(QStringLiteral("mode"));
    open(Tool::kWarp);
    EXPECT_FLOAT_EQ(mode->maximumValue(), 8);
    EXPECT_EQ(tool->mode(), Tool::kWarp);
    tools()->setActiveTool(nullptr);

    // Warp remembered from a target that took perspective.
    tool->setPerspectiveTransformAllowed(false);
    // Activates the tool by its class, without choosing a mode, so that the activation meets the
    // remembered warp mode.
    tools()->setActiveToolWithClass(Tool::kClassName);
    EXPECT_FLOAT_EQ(mode->maximumValue(), 5);
    EXPECT_EQ(tool->mode(), Tool::kScale);
    // The edges that warp mode hides are back.
    EXPECT_TRUE(tool->edgeLeftHelper()->movable());
}

TEST_F(FreeTransformTest, ActivationLaysTheHandlesOnTheContentAndHandsOverTheUndoManager)
{
    // Guides without lines cannot pull a handle. This object also counts how often its dynamic
    // guides are reset, which is read at the end of the test.
    const auto guides = std::make_shared<LineGuides>(QList<double>{}, QList<double>{});
    document->image->helpers().setGuides(guides);
    open();
    EXPECT_EQ(tool->contentRectInDocumentSpace(), TavRect(100, 100, 80, 40));
    // The tolerance is 0: the handles must lie exactly on the content's edges, with right = 100 +
    // 80 and bottom = 100 + 40.
    expectCorners(corners(), kStart, 0);
    expectNear(tool->edgeLeftHelper()->locationInDocumentSpace(), {100, 120}, 0);
    expectNear(tool->edgeBottomHelper()->locationInDocumentSpace(), {140, 140}, 0);
    expectNear(tool->centerHelper()->locationInDocumentSpace(), {140, 120}, 0);
    EXPECT_TRUE(tool->isSnappingToPixelsEnabled());
    EXPECT_TRUE(tool->topLeftHelper()->snapToPixels());
    EXPECT_FALSE(tool->centerHelper()->snapToPixels());
    // The outline runs round the shape, so its third point is the bottom right. The corner arrays
    // used elsewhere go top left, top right, bottom left, bottom right; mixing the two orders
    // would cross the lines.
    EXPECT_EQ(tool->lineHelper()->points(), QList<TavPoint>({{100, 100}, {180, 100}, {180, 140}, {100, 140}}));

    const auto& props = *tool->properties();
    struct Default {
        const char* key;
        float value;
    };
    // Activation replaces the defaults of the option table with values of the content. scaleX and
    // scaleY then hold its size in pixels, 80 and 40, not factors, and p3 is the bottom-left
    // corner while p4 is the bottom-right one.
    for (const Default& d : {Default{"p1x", 100}, Default{"p2x", 180}, Default{"p3y", 140}, Default{"p4x", 180}, Default{"p4y", 140},
                             Default{"cx", 140}, Default{"cy", 120}, Default{"scaleX", 80}, Default{"scaleY", 40}}) {
        EXPECT_FLOAT_EQ(props.propertyForKey(QString::fromLatin1(d.key))->defaultValue(), d.value) << d.key;
        EXPECT_FLOAT_EQ(props.floatForKey(QString::fromLatin1(d.key)), d.value) << d.key;
    }
    EXPECT_TRUE(transformDocument->tempUndoManager);
    // Document and tool must share one manager, so that an undo asked of the document reaches the
    // steps of the transform.
    EXPECT_EQ(transformDocument->tempUndoManager, tool->tempUndoManager());

    // Leaving the tool has to undo the hand-over: the document loses the temporary manager, the
    // handles are released and the dynamic guides are reset exactly once.
    tools()->setActiveTool(nullptr);
    EXPECT_FALSE(transformDocument->tempUndoManager);
    EXPECT_FALSE(tool->centerHelper());
    EXPECT_EQ(guides->dynamicResets, 1);
}

TEST_F(FreeTransformTest, ActivationDataPlacesTheCornersThroughTheMatrixUnlessItIsNotFinite)
{
    const TavRect bounds(10, 20, 40, 30);
    // The corners are the bounds moved by the matrix: (10, 20) becomes (15, 27), and the far
    // corner (50, 50) becomes (55, 57).
    tool->setActivateData({{"bounds", QVariant::fromValue(bounds)},
                           {"transform", QVariant::fromValue(TavPerspectiveTransformMakeTranslation(5, 7))}});
    open();
    EXPECT_TRUE(tool->directTransforming());
    expectCorners(corners(), {TavPoint(15, 27), TavPoint(55, 27), TavPoint(15, 57), TavPoint(55, 57)}, 0);
    expectNear(tool->centerHelper()->locationInDocumentSpace(), {35, 42}, 0);
    tools()->setActiveTool(nullptr);

    TavPerspectiveTransform broken = TavPerspectiveTransformMakeTranslation(5, 7);
    // One entry that is not a number is enough to reject the whole matrix. The corners then start
    // on the untransformed bounds, as a NaN would otherwise spread into the handle positions.
    broken.m02 = std::numeric_limits<double>::quiet_NaN();
    tool->setActivateData({{"bounds", QVariant::fromValue(bounds)}, {"transform", QVariant::fromValue(broken)}});
    open();
    expectCorners(corners(), {TavPoint(10, 20), TavPoint(50, 20), TavPoint(10, 50), TavPoint(50, 50)}, 0);
}

TEST_F(FreeTransformTest, ASelectionOnlyTransformStartsOnTheSelectionAndPreviewsThere)
{
    const auto selection = document->image->selectable();
    ASSERT_TRUE(selection);
    // Paints straight into the selection's pixels, so changed() has to follow before the tool
    // looks for the selected area.
    selection->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor::white(), TavRect(20, 30, 50, 10));
    selection->changed();
    // Set before the tool opens, since the activation takes the content rectangle: here the 50 x
    // 10 selected area instead of the layer's 80 x 40.
    tool->setTransformSelectionOnly(true);
    open(Tool::kFree);
    EXPECT_EQ(tool->contentRectInDocumentSpace(), TavRect(20, 30, 50, 10));
    dragHandle(tool->bottomRightHelper(), {10, 10});
    const auto c = corners();
    const auto expected = TavPerspectiveTransformMakeRectToQuad(c[0], c[1], c[2], c[3], tool->contentRectInDocumentSpace());
    // The preview matrix is read from the selection helper here; a layer transform puts it in the
    // image's sessions.
    EXPECT_TRUE(TavPerspectiveTransformEqualToTransform(document->image->select()->currentPerspectiveTransform(), expected));
    tool->setTransformSelectionOnly(false);
}

TEST_F(FreeTransformTest, TheSelectionsTransformLeavesAStaleLayerMatrixBehind)
{
    const auto selection = document->image->selectable();
    selection->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor::white(), TavRect(20, 30, 50, 10));
    selection->changed();
    // Handed over for a layer transform that was refused.
    tool->setActivateData({{"bounds", QVariant::fromValue(TavRect(0, 0, 5, 5))},
                           {"transform", QVariant::fromValue(TavPerspectiveTransformMakeTranslation(5, 7))}});
    // Starts the tool by itself, so no open() is needed. The waiting data describes a 5 x 5 layer
    // area and must not take the place of the selected 50 x 10 one.
    document->image->select()->transform();
    ASSERT_TRUE(tool->isActive());
    EXPECT_FALSE(tool->directTransforming());
    EXPECT_EQ(tool->contentRectInDocumentSpace(), TavRect(20, 30, 50, 10));
    tools()->setActiveTool(nullptr);
    tool->setTransformSelectionOnly(false);
}

TEST_F(FreeTransformTest, HandlesShownFollowTheMode)
{
    struct Case {
        int mode;
        bool showPivot, showBox;
        bool corners, edges, pivot, outline, grid;
    };
    const Case cases[] = {
        {Tool::kScale, false, true, true, true, false, true, false},
        {Tool::kScale, true, true, true, true, true, true, false},
        {Tool::kRotate, true, false, true, true, true, false, false},
        {Tool::kWarp, true, true, true, false, false, false, true},
        {Tool::kMultitouch, true, true, false, false, false, true, false},
        {Tool::kMultitouch, true, false, false, false, false, false, false},
    };
    // The tool is opened once for the whole table. Each case therefore sets the mode and both
    // switches, and the handles must also recover from what the case before it had hidden.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " pivot " << c.showPivot << " box " << c.showBox);
        tool->properties()->setBoolForKey(c.showPivot, QStringLiteral("showPivot"));
        tool->properties()->setBoolForKey(c.showBox, QStringLiteral("showBoundingBox"));
        // Mode 1 is below the option's range: the tool reaches it only through a snapshot.
        if (c.mode == Tool::kMultitouch) {
            // Takes the current snapshot and changes just its second entry, which holds the mode,
            // so the handle positions stay as they are.
            auto snapshot = tool->undoCurrentHelpersLocations();
            snapshot[1] = c.mode;
            const auto property = tool->properties()->propertyForKey(QStringLiteral("mode"));
            // The lower limit is opened for the time of the restore and closed again afterwards.
            // The assertion below then shows that mode 1 stays in force although the option's
            // range starts at 2 again.
            property->setMinimumValue(1);
            tool->undoSetHelpersLocations(snapshot);
            property->setMinimumValue(2);
        } else {
            tool->properties()->setIntegerForKey(c.mode, QStringLiteral("mode"));
        }
        ASSERT_EQ(tool->mode(), c.mode);
        for (const auto& corner : tool->cornerHelpers()) EXPECT_EQ(corner->movable(), c.corners);
        for (const auto& edge : tool->edgeHelpers()) EXPECT_EQ(edge->movable(), c.edges);
        EXPECT_EQ(tool->centerHelper()->movable(), c.pivot);
        // The pivot disappears through its alpha, while the outline and the warp grid have a
        // hidden flag.
        EXPECT_EQ(tool->centerHelper()->alpha(), c.pivot ? 1 : 0);
        EXPECT_EQ(!tool->lineHelper()->hidden(), c.outline);
        EXPECT_EQ(!tool->warpLinesHelper()->hidden(), c.grid);
    }
}

TEST_F(FreeTransformTest, PreviewIsTheMatrixOntoAConvexQuadAndTheIdentityOtherwise)
{
    open(Tool::kFree);
    dragHandle(tool->bottomRightHelper(), {20, 10});
    // The bottom-right corner starts at (180, 140), and (20, 10) is added. Its three neighbours
    // stay, so the quad is no parallelogram and the matrix cannot be affine.
    expectNear(corners()[Tool::kBottomRight], {200, 150});
    // The quad is given as top left, top right, bottom left, bottom right, the order of the corner
    // arrays.
    const auto expected = TavPerspectiveTransformMakeRectToQuad({100, 100}, {180, 100}, {100, 140}, {200, 150}, TavRect(100, 100, 80, 40));
    EXPECT_TRUE(TavPerspectiveTransformEqualToTransform(document->image->sessions().currentPerspectiveTransform(), expected));
    EXPECT_FALSE(TavPerspectiveTransformIsAffine(document->image->sessions().currentPerspectiveTransform()));

    // The top-left corner dragged past the opposite side: the handles stay, the preview does not.
    dragHandle(tool->topLeftHelper(), {120, 60});
    // (100, 100) plus (120, 60) lies beyond the bottom-right corner at (200, 150). The quad is
    // then no longer convex, so the preview falls back to the identity while the handle keeps the
    // place it was dragged to.
    expectNear(corners()[Tool::kTopLeft], {220, 160});
    EXPECT_TRUE(TavPerspectiveTransformIsIdentity(document->image->sessions().currentPerspectiveTransform()));
}

TEST_F(FreeTransformTest, UndoSnapshotsRecordHandleEditsButNotClicks)
{
    open();
    // A press and release inside the body and a click outside it move nothing, and neither leaves
    // a step.
    gesture({{140, 120}, {140, 120}});
    gesture({{300, 250}});
    EXPECT_EQ(undoSteps(), 0);

    // A press and release on a handle is a step that restores the same positions.
    gesture({{180, 140}});
    EXPECT_EQ(undoSteps(), 1);
    tool->undo();
    expectCorners(corners(), kStart, 0);

    dragHandle(tool->bottomRightHelper(), {20, 10});
    const auto scaled = corners();
    // Still one step: the earlier one was undone, and the new drag is recorded in its place.
    EXPECT_EQ(undoSteps(), 1);
    const QVariantList snapshot = tool->undoCurrentHelpersLocations();
    EXPECT_EQ(snapshot.size(), 11);
    // A snapshot has 11 entries. A list that is one short is ignored as a whole, and the corners
    // keep the scaled positions.
    tool->undoSetHelpersLocations(snapshot.mid(0, 10));
    expectCorners(corners(), scaled, 0);

    // Undo brings back the mode the snapshot was taken in; redo the positions after the drag.
    tool->properties()->setIntegerForKey(Tool::kFree, QStringLiteral("mode"));
    tool->undo();
    QCoreApplication::processEvents();
    // The mode was switched to free after the drag, so the scale mode seen here comes from the
    // snapshot.
    EXPECT_EQ(tool->mode(), Tool::kScale);
    expectCorners(corners(), kStart, 0);
    tool->redo();
    expectCorners(corners(), scaled, 0);
}

// A press inside the content moves it and a press outside turns it about its centre. Each case
// gives either the expected offset or the expected turn, and the other stays zero.
TEST_F(FreeTransformTest, BodyDragsMoveInsideAndRotateOutside)
{
    struct Case {
        const char* what;
        QStringList on;
        bool shift;
        QList<TavPoint> pointer;
        // The expected offset of the top-left corner, or the expected turn about the centre.
        TavPoint offset;
        double turn;
    };
    // A point on a circle of radius 100 about the centre (140, 120). The content reaches 40 across
    // and 20 down from there, so a press on the circle is outside it and starts a rotation.
    const auto at = [](double degrees) {
        const double r = degrees * kPi / 180;
        return TavPoint(140 + 100 * std::cos(r), 120 + 100 * std::sin(r));
    };
    // With one axis, (10, 3) keeps its larger part and gives (10, 0), while (10, 9) is close
    // enough to the diagonal to give the mean, 9.5, on both axes. Stepped rotation goes to the
    // nearest multiple of 15 degrees: 7 falls back to 0, and 8 is past the half step of 7.5 and
    // gives 15.
    const Case cases[] = {
        {"free move", {}, false, {{140, 120}, {150, 123}}, {10, 3}, 0},
        {"one axis, mostly across", {"moveOneAxis"}, false, {{140, 120}, {150, 123}}, {10, 0}, 0},
        {"one axis, near the diagonal", {"moveOneAxis"}, false, {{140, 120}, {150, 129}}, {9.5, 9.5}, 0},
        {"one axis by Shift", {}, true, {{140, 120}, {150, 123}}, {10, 0}, 0},
        {"rotation", {}, false, {at(0), at(7)}, {}, 7},
        {"stepped rotation, 7 degrees", {"rotateStep"}, false, {at(0), at(7)}, {}, 0},
        {"stepped rotation, 8 degrees", {"rotateStep"}, false, {at(0), at(8)}, {}, 15},
        {"stepped by Shift", {}, true, {at(0), at(4), at(8)}, {}, 15},
    };
    // The geometry alone: no guide to snap to.
    document->image->helpers().setGuides(std::make_shared<LineGuides>(QList<double>{}, QList<double>{}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(Tool::kScale, c.on);
        // Snapping is on after activation, so the toggle turns it off. With it on, an offset of
        // 9.5 or the corners of a 7-degree turn could be pulled to whole pixels.
        tool->toggleSnap();
        gesture(c.pointer, c.shift);
        for (size_t i = 0; i < 4; ++i) {
            // A stepped turn that came back to 0 takes the second branch with a zero offset, so it
            // expects the untouched corners.
            const TavPoint expected = c.turn != 0 ? aroundCentre(kStart[i], c.turn * kPi / 180) : TavPoint(kStart[i].x + c.offset.x, kStart[i].y + c.offset.y);
            expectNear(corners()[i], expected);
        }
        // A gesture that moved nothing is no step.
        EXPECT_EQ(undoSteps(), c.offset == TavPoint() && c.turn == 0 ? 0 : 1);
        // Closes the transform and switches the case's options off again, so that the next case
        // starts from the same settings.
        tools()->setActiveTool(nullptr);
        for (const QString& key : c.on) tool->properties()->setBoolForKey(false, key);
    }
}

TEST_F(FreeTransformTest, ABodyMoveSnapsByTheCandidateThatMeetsGuidesOnBothAxes)
{
    // Moved by (12, 5), the top edge's midpoint lies 1 pixel off one guide and 3 off another; the
    // bottom midpoint and the centre lie 1 pixel off a guide on one axis only, the top-left corner
    // 3 pixels off guides on both.
    document->image->helpers().setGuides(std::make_shared<LineGuides>(QList<double>{115, 153}, QList<double>{108}));
    open();
    gesture({{140, 120}, {146, 122}, {152, 125}});
    // The top midpoint (140, 100) moves to (152, 105), and its guides at x = 153 and y = 108 add
    // (1, 3). The content therefore moves by (13, 8) in total. Had the top-left corner been chosen
    // instead, it would have ended at (115, 108).
    expectCorners(corners(), {TavPoint(113, 108), TavPoint(193, 108), TavPoint(113, 148), TavPoint(193, 148)}, 0);
}

TEST_F(FreeTransformTest, PivotSnapsToANearHandleOrToTheCentre)
{
    open(Tool::kScale, {"showPivot"});
    const auto pivot = tool->centerHelper();
    // Takes the pivot from (140, 120) to (105, 104), close enough to the top-left handle to be
    // pulled onto it.
    dragHandle(pivot, {-35, -16});
    expectNear(pivot->locationInDocumentSpace(), {100, 100}, 0);
    EXPECT_FLOAT_EQ(tool->properties()->floatForKey("cx"), 100);
    // The preview does not move with the pivot.
    expectCorners(corners(), kStart, 0);

    dragHandle(pivot, {20, 10});
    // From (100, 100) the pivot comes to (120, 110), with no handle near enough to pull it, so it
    // stays where it was dropped.
    expectNear(pivot->locationInDocumentSpace(), {120, 110}, 0);
    dragHandle(pivot, {26, 14});
    // The drag ends at (146, 124), and the centre of the content pulls it the rest of the way.
    expectNear(pivot->locationInDocumentSpace(), {140, 120}, 0);
}

// Each case opens the tool afresh, drags one handle by an offset and compares the four corners. A
// corner that keeps to the diagonal takes the drag's projection onto it: in move mode (10, 0)
// along the 80 x 40 diagonal becomes (8, 4), and in scale mode (40, 10) becomes (36, 18), which
// puts the corner at (216, 158).
TEST_F(FreeTransformTest, HandleDragsInMoveScaleAndFreeModes)
{
    struct Case {
        const char* what;
        int mode;
        QStringList on, off;
        Helper (Tool::*handle)() const;
        TavPoint by;
        bool shift;
        std::array<TavPoint, 4> expected;
    };
    // An edge that keeps the ratio grows the other side evenly about the middle: width 80 to 100
    // is a factor of 1.25, so the height goes from 40 to 50 and runs from 95 to 145. Scaling about
    // the pivot mirrors the drag: pulling the right side out by 20 pushes the left side from 100
    // to 80. In free mode an edge carries its two corners along and leaves the opposite pair
    // alone.
    const Case cases[] = {
        {"move: corner along its diagonal", Tool::kMove, {}, {}, &Tool::bottomRightHelper, {10, 0}, false,
         {TavPoint(108, 104), TavPoint(188, 104), TavPoint(108, 144), TavPoint(188, 144)}},
        {"move: edge across itself", Tool::kMove, {}, {}, &Tool::edgeTopHelper, {7, -6}, false,
         {TavPoint(100, 94), TavPoint(180, 94), TavPoint(100, 134), TavPoint(180, 134)}},
        {"scale: corner keeping the ratio", Tool::kScale, {}, {}, &Tool::bottomRightHelper, {40, 10}, false,
         {TavPoint(100, 100), TavPoint(216, 100), TavPoint(100, 158), TavPoint(216, 158)}},
        {"scale: corner, Shift frees the ratio", Tool::kScale, {}, {}, &Tool::bottomRightHelper, {40, 10}, true,
         {TavPoint(100, 100), TavPoint(220, 100), TavPoint(100, 150), TavPoint(220, 150)}},
        {"scale: corner about the pivot", Tool::kScale, {"scalePivot"}, {"scaleRatio"}, &Tool::bottomRightHelper, {20, 10}, false,
         {TavPoint(80, 90), TavPoint(200, 90), TavPoint(80, 150), TavPoint(200, 150)}},
        {"scale: edge keeping the ratio", Tool::kScale, {}, {}, &Tool::edgeRightHelper, {20, 5}, false,
         {TavPoint(100, 95), TavPoint(200, 95), TavPoint(100, 145), TavPoint(200, 145)}},
        {"scale: edge about the opposite edge", Tool::kScale, {}, {"scaleRatio"}, &Tool::edgeRightHelper, {20, 5}, false,
         {TavPoint(100, 100), TavPoint(200, 100), TavPoint(100, 140), TavPoint(200, 140)}},
        {"scale: edge about the pivot", Tool::kScale, {"scalePivot"}, {"scaleRatio"}, &Tool::edgeRightHelper, {20, 5}, false,
         {TavPoint(80, 100), TavPoint(200, 100), TavPoint(80, 140), TavPoint(200, 140)}},
        {"free: corner", Tool::kFree, {}, {}, &Tool::topLeftHelper, {10, 3}, false,
         {TavPoint(110, 103), TavPoint(180, 100), TavPoint(100, 140), TavPoint(180, 140)}},
        {"free: corner with Shift", Tool::kFree, {}, {}, &Tool::topLeftHelper, {10, 3}, true,
         {TavPoint(110, 100), TavPoint(180, 100), TavPoint(100, 140), TavPoint(180, 140)}},
        {"free: edge", Tool::kFree, {}, {}, &Tool::edgeLeftHelper, {-10, 4}, false,
         {TavPoint(90, 104), TavPoint(180, 100), TavPoint(90, 144), TavPoint(180, 140)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.mode, c.on, c.off);
        // The handle is looked up through a member pointer at this point because handles exist
        // only while the tool is active; one fetched before open() would not belong to this
        // transform.
        dragHandle((tool.get()->*c.handle)(), c.by, c.shift);
        expectCorners(corners(), c.expected);
        tools()->setActiveTool(nullptr);
        for (const QString& key : c.on) tool->properties()->setBoolForKey(false, key);
        // The options in this list are on by default, so they are put back to true, unlike those
        // in the other list.
        for (const QString& key : c.off) tool->properties()->setBoolForKey(true, key);
    }
}

TEST_F(FreeTransformTest, ScalingARotatedContentWithoutTheRatioKeepsItsShapeAndTurn)
{
    open(Tool::kScale, {}, {"scaleRatio"});
    // Without snapping the turned corners keep their fractions, which the tolerance of 1e-9 below
    // depends on.
    tool->toggleSnap();
    tool->rotate(kPi / 6);
    const TavPoint br = corners()[Tool::kBottomRight];
    // Measured along the sides turned by 30 degrees, the drag (20, 30) is about 32.3 along the
    // width and 16.0 along the height. Both are positive, so both sides must grow.
    gesture({br, TavPoint(br.x + 10, br.y + 15), TavPoint(br.x + 20, br.y + 30)});
    const auto c = corners();
    // Zero when the lines from o to a and to b meet at a right angle. Three right angles make the
    // four corners a rectangle, so the scaling added no skew.
    const auto dot = [](TavPoint a, TavPoint b, TavPoint o) { return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y); };
    EXPECT_NEAR(dot(c[Tool::kTopRight], c[Tool::kBottomLeft], c[Tool::kTopLeft]), 0, 1e-9);
    EXPECT_NEAR(dot(c[Tool::kTopLeft], c[Tool::kBottomRight], c[Tool::kTopRight]), 0, 1e-9);
    EXPECT_NEAR(dot(c[Tool::kTopLeft], c[Tool::kBottomRight], c[Tool::kBottomLeft]), 0, 1e-9);
    // The bottom side must still point 30 degrees down from the horizontal, so the content kept
    // its turn as well as its shape.
    EXPECT_NEAR(std::atan2(c[Tool::kBottomRight].y - c[Tool::kBottomLeft].y, c[Tool::kBottomRight].x - c[Tool::kBottomLeft].x), kPi / 6, 1e-9);
    // It did grow, along both of its own sides.
    EXPECT_GT(tool->properties()->floatForKey("scaleX"), 80);
    EXPECT_GT(tool->properties()->floatForKey("scaleY"), 40);
}

TEST_F(FreeTransformTest, HandleDragsInRotateSkewAndPerspectiveModes)
{
    const TavPoint tlFromCentre(-40, -20);
    // Gives the top-left corner relative to the centre after a turn and a scale. For 90 degrees,
    // (-40, -20) becomes (20, -40).
    const auto turnedTopLeft = [&](double degrees, double scale = 1) {
        const double r = degrees * kPi / 180;
        return TavPoint(scale * (tlFromCentre.x * std::cos(r) - tlFromCentre.y * std::sin(r)),
                        scale * (tlFromCentre.x * std::sin(r) + tlFromCentre.y * std::cos(r)));
    };
    // Turns a position relative to the centre into a drag offset from the corner's start at (100,
    // 100): (20, -40) is the point (160, 80), so the offset is (60, -20).
    const auto to = [&](TavPoint fromCentre) { return TavPoint(140 + fromCentre.x - 100, 120 + fromCentre.y - 100); };
    struct Case {
        const char* what;
        int mode;
        QStringList on;
        bool perspective;
        Helper (Tool::*handle)() const;
        QList<TavPoint> by;
        bool shift;
        std::array<TavPoint, 4> expected;
    };
    const auto turned = [&](double degrees, double scale = 1) {
        std::array<TavPoint, 4> result;
        for (size_t i = 0; i < 4; ++i) result[i] = aroundCentre(kStart[i], degrees * kPi / 180, scale);
        return result;
    };
    // Skew moves a handle along its side only, so the 2 pixels down in (10, 2) are dropped.
    // Perspective mirrors the drag on the other end of the side: 100 to 120 takes 180 to 160, and
    // about the pivot the bottom corners spread to 80 and 200 in return. Dragged past the middle,
    // the two corners stop just short of x = 140 and never swap sides, which would fold the quad.
    // Shift does not cancel a step option that is already on.
    const Case cases[] = {
        {"rotate: half a turn", Tool::kRotate, {}, true, &Tool::topLeftHelper, {to(turnedTopLeft(90)), to(turnedTopLeft(180))}, false, turned(180)},
        {"rotate: outward", Tool::kRotate, {}, true, &Tool::topLeftHelper, {to(turnedTopLeft(0, 2))}, false, turned(0, 2)},
        {"rotate: stepped", Tool::kRotate, {"rotateStep"}, true, &Tool::topLeftHelper, {to(turnedTopLeft(4)), to(turnedTopLeft(8))}, false, turned(15)},
        {"rotate: stepped with Shift", Tool::kRotate, {"rotateStep"}, true, &Tool::topLeftHelper, {to(turnedTopLeft(4)), to(turnedTopLeft(8))}, true,
         turned(15)},
        {"skew: corner without perspective", Tool::kSkew, {}, false, &Tool::topRightHelper, {{10, 0}}, false, kStart},
        {"skew: corner", Tool::kSkew, {}, true, &Tool::topRightHelper, {{5, 1}, {10, 2}}, false,
         {TavPoint(100, 100), TavPoint(190, 100), TavPoint(100, 140), TavPoint(180, 140)}},
        {"skew: edge", Tool::kSkew, {}, true, &Tool::edgeTopHelper, {{10, 5}}, false,
         {TavPoint(110, 100), TavPoint(190, 100), TavPoint(100, 140), TavPoint(180, 140)}},
        {"skew: edge about the centred pivot", Tool::kSkew, {"skewPivot"}, false, &Tool::edgeTopHelper, {{10, 5}}, false,
         {TavPoint(110, 100), TavPoint(190, 100), TavPoint(90, 140), TavPoint(170, 140)}},
        {"perspective: corner along the top", Tool::kPerspective, {}, true, &Tool::topLeftHelper, {{10, 0}, {20, 0}}, false,
         {TavPoint(120, 100), TavPoint(160, 100), TavPoint(100, 140), TavPoint(180, 140)}},
        {"perspective: corner about the pivot", Tool::kPerspective, {"perspectivePivot"}, true, &Tool::topLeftHelper, {{10, 0}, {20, 0}}, false,
         {TavPoint(120, 100), TavPoint(160, 100), TavPoint(80, 140), TavPoint(200, 140)}},
        {"perspective: corner past the middle", Tool::kPerspective, {}, true, &Tool::topLeftHelper, {{10, 0}, {70, 0}}, false,
         {TavPoint(139.996, 100), TavPoint(140.004, 100), TavPoint(100, 140), TavPoint(180, 140)}},
        {"perspective: edge across itself", Tool::kPerspective, {}, true, &Tool::edgeTopHelper, {{0, 15}, {0, 30}}, false, kStart},
        {"perspective: edge along itself", Tool::kPerspective, {}, true, &Tool::edgeTopHelper, {{6, 0}}, false,
         {TavPoint(106, 100), TavPoint(186, 100), TavPoint(100, 140), TavPoint(180, 140)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tool->setPerspectiveTransformAllowed(c.perspective);
        open(c.mode, c.on);
        const Helper handle = (tool.get()->*c.handle)();
        const TavPoint from = handle->locationInDocumentSpace();
        QList<TavPoint> pointer{from};
        // Offsets count from the handle's start, not from the point before, so {10, 0}, {20, 0}
        // ends 20 pixels away and not 30.
        for (const TavPoint& by : c.by) pointer.append(TavPoint(from.x + by.x, from.y + by.y));
        gesture(pointer, c.shift);
        // The looser tolerance still separates 139.996 from 140, so it can tell a corner that
        // stopped before the middle from one that reached it.
        expectCorners(corners(), c.expected, 1e-3);
        tools()->setActiveTool(nullptr);
        for (const QString& key : c.on) tool->properties()->setBoolForKey(false, key);
    }
}

TEST_F(FreeTransformTest, DegenerateDragsNeverPlaceAHandleAtANonFinitePosition)
{
    // Looks at the corner and edge handles, where a division by a zero distance would show up as
    // infinity or NaN.
    const auto allFinite = [&] {
        for (const auto& helpers : {tool->cornerHelpers(), tool->edgeHelpers()})
            for (const auto& helper : helpers)
                if (!std::isfinite(helper->locationInDocumentSpace().x) || !std::isfinite(helper->locationInDocumentSpace().y)) return false;
        return true;
    };
    // The pivot snapped onto the top-left corner, then that corner turned about it.
    open(Tool::kRotate, {"showPivot"});
    // The drag ends at (102, 102), and the pivot snaps onto the corner. The assertion makes sure
    // they coincide exactly, as the case needs a distance of zero.
    dragHandle(tool->centerHelper(), {-38, -18});
    ASSERT_EQ(tool->centerHelper()->locationInDocumentSpace(), TavPoint(100, 100));
    // Hidden, the pivot leaves the corner under it to the pointer.
    tool->hidePivotPoint();
    dragHandle(tool->topLeftHelper(), {10, 10});
    EXPECT_TRUE(allFinite());
    // With no distance between corner and pivot there is neither an angle nor a scale to work out,
    // so the drag changes nothing.
    expectCorners(corners(), kStart);
    tools()->setActiveTool(nullptr);

    // The pivot snapped onto the top edge, then that edge skewed about it.
    open(Tool::kSkew, {"showPivot", "skewPivot"});
    // Ends at (138, 102), from where the pivot snaps to the middle of the top edge.
    dragHandle(tool->centerHelper(), {-2, -18});
    ASSERT_EQ(tool->centerHelper()->locationInDocumentSpace(), TavPoint(140, 100));
    tool->hidePivotPoint();
    dragHandle(tool->edgeTopHelper(), {10, 0});
    EXPECT_TRUE(allFinite());
    // The pivot lies on the dragged edge itself, so there is no distance from which to derive a
    // shift of the opposite edge. The top edge moves by 10 alone and the bottom corners stay.
    expectCorners(corners(), {TavPoint(110, 100), TavPoint(190, 100), TavPoint(100, 140), TavPoint(180, 140)});
    tools()->setActiveTool(nullptr);
    tool->properties()->setBoolForKey(false, "skewPivot");

    // Three corners on one line: no inverse; the next scale drag works in document space.
    open(Tool::kFree, {}, {});
    // The corner lands on (180, 120), on the line x = 180 between the two right corners. The quad
    // has collapsed to a triangle.
    dragHandle(tool->topLeftHelper(), {80, 20});
    tool->properties()->setIntegerForKey(Tool::kScale, QStringLiteral("mode"));
    tool->properties()->setBoolForKey(false, "scaleRatio");
    EXPECT_FALSE(tool->perspTransformInvertible());
    dragHandle(tool->bottomLeftHelper(), {-20, 10});
    EXPECT_TRUE(allFinite());
    // The dragged corner follows the pointer from (100, 140) to (80, 150), while the opposite
    // corner at (180, 100) holds still.
    expectNear(corners()[Tool::kBottomLeft], {80, 150});
    expectNear(corners()[Tool::kTopRight], {180, 100});
    tool->properties()->setBoolForKey(true, "scaleRatio");
}

TEST_F(FreeTransformTest, TwoPointersMoveTurnAndScaleAboutTheirMidpointInMode1)
{
    // Nothing offers mode 1 yet (the option starts at 2); the gestures are driven directly.
    document->image->helpers().setGuides(std::make_shared<LineGuides>(QList<double>{}, QList<double>{}));
    open();
    // The option would not accept mode 1 with its usual lower limit of 2, so the limit has to be
    // lowered before the mode is set.
    tool->properties()->propertyForKey(QStringLiteral("mode"))->setMinimumValue(1);
    tool->properties()->setIntegerForKey(Tool::kMultitouch, QStringLiteral("mode"));
    ASSERT_TRUE(tool->multitouchMode());
    // The events carry nothing but a location, as they go to the tool directly and not through the
    // canvas.
    const auto at = [](TavPoint p) {
        auto event = TavEvent::create();
        event->setLocation(p);
        return event;
    };

    // One pointer moves the content.
    tool->beginWithEvent(at({140, 120}));
    tool->moveWithEvent(at({150, 125}));
    for (size_t i = 0; i < 4; ++i) expectNear(corners()[i], TavPoint(kStart[i].x + 10, kStart[i].y + 5));
    EXPECT_TRUE(tool->multitouchSingleGesture());

    // A second pointer ends it; pulling the two apart to twice their distance while turning them
    // a quarter turn doubles and turns the content about their midpoint.
    tool->secondaryBeginWithEvent(at({170, 125}));
    EXPECT_TRUE(tool->multitouchMultiGesture());
    EXPECT_FALSE(tool->multitouchSingleGesture());
    EXPECT_EQ(tool->touchesDown(), 2);
    // Taken after the first pointer has moved the content by (10, 5), so the checks below measure
    // the two-pointer part alone.
    const auto before = corners();
    // The flag says that a move of the primary pointer follows. The tool holds the change back
    // until then, so a pull of both fingers is applied once, not first with one new and one old
    // position.
    tool->secondaryMoveWithEventPrimaryComing(at({160, 145}), true);
    expectCorners(corners(), before, 0);
    tool->moveWithEvent(at({160, 105}));
    const TavPoint m(160, 125);
    for (size_t i = 0; i < 4; ++i) {
        const TavPoint d(before[i].x - m.x, before[i].y - m.y);
        // The pointers start at (150, 125) and (170, 125), 20 apart, and end at (160, 105) and
        // (160, 145), 40 apart with the same midpoint. An offset (x, y) from it therefore becomes
        // (-2y, 2x): the top-left corner at (110, 105) has the offset (-50, -20) and goes to (200,
        // 25).
        expectNear(corners()[i], TavPoint(m.x - 2 * d.y, m.y + 2 * d.x));
    }
    EXPECT_FALSE(tool->isSnappingToPixelsEnabled());

    // Lifting one pointer leaves a one-pointer gesture; lifting the last ends it. Each
    // one-pointer gesture that found the content moved records the state before the press.
    tool->secondaryEndWithEvent(at({160, 145}));
    EXPECT_TRUE(tool->multitouchSingleGesture());
    tool->endWithEvent(at({160, 105}));
    EXPECT_EQ(tool->touchesDown(), 0);
    EXPECT_FALSE(tool->multitouchSingleGesture());
    QCoreApplication::processEvents();
    ASSERT_GE(undoSteps(), 1);
    // A single undo leads back to the start, past both the one-pointer move and the turn with two.
    tool->undo();
    expectCorners(corners(), kStart);
}

TEST_F(FreeTransformTest, WithoutRotationTwoPointersOnlyScaleAboutTheirMidpoint)
{
    document->image->helpers().setGuides(std::make_shared<LineGuides>(QList<double>{}, QList<double>{}));
    open();
    tool->properties()->propertyForKey(QStringLiteral("mode"))->setMinimumValue(1);
    tool->properties()->setIntegerForKey(Tool::kMultitouch, QStringLiteral("mode"));
    tool->properties()->setBoolForKey(false, QStringLiteral("multiAllowRotate"));
    const auto at = [](TavPoint p) {
        auto event = TavEvent::create();
        event->setLocation(p);
        return event;
    };

    // The same pull apart with a quarter turn as above: the distance still doubles, the turn is dropped.
    tool->beginWithEvent(at({150, 125}));
    tool->secondaryBeginWithEvent(at({170, 125}));
    // No pointer has moved yet, so these are still the starting corners.
    const auto before = corners();
    tool->secondaryMoveWithEventPrimaryComing(at({160, 145}), true);
    tool->moveWithEvent(at({160, 105}));
    const TavPoint m(160, 125);
    // The distance doubles from 20 to 40 as before, but the offsets keep their direction: (100,
    // 100) lies (-60, -25) from the midpoint and goes to (40, 75).
    for (size_t i = 0; i < 4; ++i) expectNear(corners()[i], TavPoint(m.x + 2 * (before[i].x - m.x), m.y + 2 * (before[i].y - m.y)));
    tool->secondaryEndWithEvent(at({160, 145}));
    tool->endWithEvent(at({160, 105}));
    tool->properties()->setBoolForKey(true, QStringLiteral("multiAllowRotate"));
}

}  // namespace
