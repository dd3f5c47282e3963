// The guides of an image: reading and writing their dictionary form, adding, editing with undo,
// the screen quads, snapping of points and of points along a line, the grid lines computed for
// snapping, and the dynamic guides of a drag.

#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "tests/engine/tools/GuidesFixture.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

// The tests put guides into an image, by dictionary or by direct calls, then move them, snap to
// them and compare locations, visibility and undo steps. Locations are in document space, while
// snapping reach and quad width are measured on screen, so the zoom and the shared document
// controller affect the results. Snapping also depends on the image's switches, the modifier flags
// and the active tool, and tests that change these put them back where later checks need it.
// Damaged dictionary entries are built with invalid variants, whose keys are left out of the map.
QVariantMap entry(const QVariant& direction, const QVariant& location)
{
    QVariantMap map;
    if (direction.isValid()) map.insert("direction", direction);
    if (location.isValid()) map.insert("location", location);
    return map;
}

// ---- Dictionary form ----------------------------------------------------------------------------

TEST_F(GuidesTest, ReadLocationsStayAsStoredWhilePlacedOnesAreWholePixels)
{
    ASSERT_TRUE(guides);
    // Loading keeps the fraction, whereas add() on the next lines rounds the same 12.6 to 13.
    guides->updateFromDictionaryUndo({{"guidelines", QVariantList{entry(1, 12.6)}}}, false);
    EXPECT_EQ(locations(), QList<double>{12.6});
    EXPECT_EQ(add(kV, 12.6)->location(), 13);
    // Even a zero offset rounds, so the loaded 12.6 becomes 13 as well.
    guides->offsetBy(TavPoint(0, 0));
    EXPECT_EQ(locations(), (QList<double>{13, 13}));
    // A guide moves along the axis it crosses: direction 1 takes the y offset, direction 2 the x
    // offset. 13 + 5.5 = 18.5 rounds away from zero to 19, and 13 - 2.4 = 10.6 rounds to 11.
    guides->offsetBy(TavPoint(-2.4, 5.5));
    EXPECT_EQ(locations(), (QList<double>{19, 11}));
    EXPECT_EQ(guides->dictionaryValue(),
              (QVariantMap{{"guidelines", QVariantList{QVariantMap{{"direction", 1}, {"location", 19.0}}, QVariantMap{{"direction", 2}, {"location", 11.0}}}}}));
    EXPECT_EQ(guides->staticGuidelines()[0]->description(), "Guideline dir: 1 loc: 19.000000 sel: 0");
}

// A damaged entry is left out; the others load as before.
TEST_F(GuidesTest, EntriesWithoutADirectionOrAFiniteLocationAreSkipped)
{
    // The first and last entries are the valid ones, which shows that loading goes on past the
    // damage. Between them are directions that are missing, outside 1 and 2 or not a number,
    // locations that are missing, not finite or not a number, and an entry that is no map at all.
    const QVariantList entries{entry(1, 10),
                               entry({}, 20),
                               entry(0, 30),
                               entry(3, 40),
                               entry("left", 50),
                               entry(2, {}),
                               entry(2, std::nan("")),
                               entry(2, std::numeric_limits<double>::infinity()),
                               entry(2, "far"),
                               QVariant(7),
                               entry(2, 60)};
    guides->updateFromDictionaryUndo({{"guidelines", entries}}, false);
    EXPECT_EQ(locations(), (QList<double>{10, 60}));
    EXPECT_TRUE(guides->staticGuidelines()[0]->visible());

    // A value that is not a list counts as no guides, and the two loaded above are still replaced.
    guides->updateFromDictionaryUndo({{"guidelines", QVariantMap{{"direction", 1}}}}, false);
    EXPECT_TRUE(guides->staticGuidelines().isEmpty());
}

TEST_F(GuidesTest, ADictionaryWithoutGuidesClearsThemAndNothingElse)
{
    add(kH, 5);
    // The spacing, the colour and the drawing switch belong to the image's settings. They must
    // survive a load that does not mention them, so they are set or noted beforehand.
    image->properties()->setIntegerForKey(37, "gridSpacing");
    const auto colour = image->helpers().guidelinesColor();
    guides->updateFromDictionaryUndo({}, false);
    EXPECT_TRUE(guides->staticGuidelines().isEmpty());
    EXPECT_EQ(image->helpers().guidelinesColor(), colour);
    EXPECT_EQ(image->properties()->integerForKey("gridSpacing"), 37);
    EXPECT_TRUE(image->helpers().drawGuidelines());
}

// ---- Adding and selecting -----------------------------------------------------------------------

TEST_F(GuidesTest, AddingShowsHiddenGuidesAndRedrawsOnce)
{
    // Both switches have to come back on, since a guide added while either is off would stay
    // unseen.
    setSwitch("showGuidelines", false);
    setSwitch("showHelpers", false);
    add(kH, 1);
    EXPECT_TRUE(image->properties()->boolForKey("showHelpers"));
    EXPECT_TRUE(image->properties()->boolForKey("showGuidelines"));

    // Counting starts after the first guide, so the value below belongs to the batch: three
    // guides, one redraw.
    refreshes = 0;
    const auto added = guides->addGuidelinesAtLocationsWithDirectionInEmptySpace({10, 20.4, 30}, kV, false);
    EXPECT_EQ(added.size(), 3);
    EXPECT_EQ(locations(), (QList<double>{1, 10, 20, 30}));
    EXPECT_EQ(refreshes, 1);

    // While modal editing is applied, adding guides asks for no redraw, and none is made up for
    // when the flag is cleared. The next ordinary add brings the count to 2.
    image->properties()->setApplyingModalEditing(true);
    guides->addGuidelinesAtLocationsWithDirectionInEmptySpace({40, 50}, kH, false);
    image->properties()->setApplyingModalEditing(false);
    EXPECT_EQ(refreshes, 1);
    add(kH, 60);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(GuidesTest, OneGuideIsSelectedAtATime)
{
    const auto first = add(kH, 10);
    const auto second = add(kV, 20);
    guides->selectGuideline(first);
    // The second selection has to clear the first itself; no deselect() comes between them.
    guides->selectGuideline(second);
    EXPECT_FALSE(first->selected());
    EXPECT_EQ(guides->selectedGuideline(), second);
    guides->deselect();
    EXPECT_FALSE(guides->isAnyGuidelineSelected());
}

// ---- Editing and undo ---------------------------------------------------------------------------

TEST_F(GuidesTest, AMoveIsOneUndoStepBackToWhereItStarted)
{
    add(kH, 10);
    add(kV, 20);
    // The turn is ended before counting, so the two additions are not mixed up with the step of
    // the move.
    endTurn();
    const int before = undoSteps();
    guides->startMoving();
    EXPECT_TRUE(guides->isMoving());
    // The location is set directly on the guide. The undo step comes from the startMoving() and
    // endMoving() pair around it, which is why undo leads back to 20, the location when the move
    // began.
    guides->staticGuidelines()[1]->setLocation(33);
    guides->endMoving();
    endTurn();
    EXPECT_FALSE(guides->isMoving());
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), "Guidelines");
    image->undoManager()->undo();
    EXPECT_EQ(locations(), (QList<double>{10, 20}));
    image->undoManager()->redo();
    EXPECT_EQ(locations(), (QList<double>{10, 33}));
}

TEST_F(GuidesTest, LayoutsAreGuidelinesSettingsStepsAndCancelsRecordNothing)
{
    endTurn();
    const int before = undoSteps();
    // The same bracket as for a move, but with its own title; the two guides added inside it share
    // one step.
    guides->startLayouting();
    guides->addGuidelinesAtLocationsWithDirectionInEmptySpace({50, 100}, kV, false);
    guides->endLayouting();
    endTurn();
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), "Guidelines Settings");

    guides->startMoving();
    guides->staticGuidelines()[0]->setLocation(70);
    // Cancelling an edit drops the undo step, not the change: the guide stays at 70.
    guides->cancelEditing();
    endTurn();
    EXPECT_EQ(locations(), (QList<double>{70, 100}));
    EXPECT_EQ(undoSteps(), before + 1);

    guides->startLayouting();
    add(kH, 5);
    image->undoManager()->disableUndoRegistration();
    // Cancelling a layout does put the guides back: the one added at 5 disappears, while the
    // earlier 70 remains. Undo registration is off during the call, and the step count must not
    // change.
    guides->cancelLayouting();
    image->undoManager()->enableUndoRegistration();
    endTurn();
    EXPECT_EQ(locations(), (QList<double>{70, 100}));
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(guides->editingState(), TavGuidelines::kNotEditing);
}

TEST_F(GuidesTest, AFullUndoJoinsTheCallersStep)
{
    add(kH, 10);
    endTurn();
    const int before = undoSteps();
    // The caller owns the step: addFullUndo() comes after prepareToUndo() and before the guides
    // change, and the finalizing call closes the step. Undo then returns the guide from 17 to 10
    // along with the rest of the caller's change.
    image->prepareToUndo();
    guides->addFullUndo();
    guides->offsetBy(TavPoint(0, 7));
    image->finalizeUndoWithTitleAuxData("Canvas Size", std::nullopt);
    endTurn();
    EXPECT_EQ(undoSteps(), before + 1);
    image->undoManager()->undo();
    EXPECT_EQ(locations(), QList<double>{10});
}

// ---- Screen quads -------------------------------------------------------------------------------

TEST_F(GuidesTest, AGuideIsOneBackingPixelWideAcrossTheGrownView)
{
    // Zoom 1 with two backing pixels to a view point, so one backing pixel is 0.5 points wide.
    // Centred on x = 50, the quad reaches from 49.75 to 50.25.
    setZoom(1, 2);
    const auto vertical = add(kV, 50);
    const auto quad = vertical->screenPoints();
    ASSERT_TRUE(quad);
    EXPECT_DOUBLE_EQ((*quad)[1].x - (*quad)[0].x, 0.5);
    EXPECT_DOUBLE_EQ((*quad)[0].x, 49.75);

    // Far below the picture, still across the whole view grown by its size on each side.
    const auto horizontal = add(kH, 5000);
    const auto across = horizontal->screenPoints();
    ASSERT_TRUE(across);
    // One view width to the left and one to the right of the view, three widths in total. The y
    // value is flipped, because document y runs down and view y runs up.
    EXPECT_DOUBLE_EQ((*across)[0].x, -kViewWidth);
    EXPECT_DOUBLE_EQ((*across)[1].x, 2 * kViewWidth);
    EXPECT_DOUBLE_EQ((*across)[0].y, kViewHeight - 5000 + 0.25);

    document->canvas->setScaleFactor(1);
    // With one backing pixel to a point the quad is 1 wide, and a zoom of 4 does not thicken it.
    setZoom(4);
    EXPECT_DOUBLE_EQ((*vertical->screenPoints())[1].x - (*vertical->screenPoints())[0].x, 1);

    // Without a document controller there is no view to convert to: a single guide has no quad,
    // the list of quads is empty and the screen centre falls back to the origin.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    EXPECT_FALSE(vertical->screenPoints());
    EXPECT_EQ(TavGuidelines::screenCenterInDocumentSpace(), TavPoint(0, 0));
    EXPECT_TRUE(guides->staticGuidelineQuads().isEmpty());
}

// ---- Snapping -----------------------------------------------------------------------------------

TEST_F(GuidesTest, PointsSnapWithinEightScreenPoints)
{
    add(kV, 50);
    add(kH, 40);
    for (const double zoom : {1.0, 2.0}) {
        setZoom(zoom);
        // The reach is fixed on screen, so in the document it shrinks with the zoom: at zoom 2 a
        // point 3.95 away snaps and one exactly 4 away does not. The limit itself is outside.
        const double near = 7.9 / zoom;
        const double edge = 8 / zoom;
        const TavPoint close(50 + near, 40 - near);
        EXPECT_EQ(guides->snappedLocation(close), TavPoint(50, 40)) << zoom;
        const TavPoint distance = guides->snappingDistance(close);
        EXPECT_NEAR(distance.x, near, 1e-12);
        EXPECT_NEAR(distance.y, near, 1e-12);
        const TavPoint away(50 - edge, 40 + edge);
        EXPECT_EQ(guides->snappedLocation(away), away) << zoom;
        // An axis with no guide in reach reports kFar, so callers can compare distances without a
        // separate test for a miss.
        EXPECT_EQ(guides->snappingDistance(away), TavPoint(kFar, kFar));
        // One axis within reach, the other not.
        EXPECT_EQ(guides->snappingDistance(TavPoint(51, 90)), TavPoint(1, kFar));

        // Holding Control suspends snapping. The flags are global state and must be cleared again,
        // or the next zoom round and later tests would run without snapping.
        TavModifierFlags::setCurrentFlags(TavModifierFlags::kControl);
        EXPECT_EQ(guides->snappedLocation(close), close);
        TavModifierFlags::setCurrentFlags(0);
    }
    setSwitch("snapToGuidelines", false);
    EXPECT_EQ(guides->snappedLocation(TavPoint(51, 41)), TavPoint(51, 41));
    // The reach cannot be worked out without a document, so nothing snaps even with the switch on,
    // not even a point lying exactly on both guides.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    setSwitch("snapToGuidelines", true);
    EXPECT_EQ(guides->snappedLocation(TavPoint(51, 41)), TavPoint(51, 41));
    EXPECT_EQ(guides->snappingDistance(TavPoint(50, 40)), TavPoint(kFar, kFar));
}

// Equally near guides: a dynamic one before a static one before a grid line.
TEST_F(GuidesTest, TiesGoToDynamicThenStaticThenGridGuides)
{
    // Dynamic guides take part through the active tool, so one that asks for them has to be active
    // before the first check.
    const auto tool = std::make_shared<DynamicSnappingTool>();
    TavImageActiveTool::setActiveTool(tool);
    for (const char* key : {"showGrid", "snapToGrid", "snapToLayerBounds"}) setSwitch(key, true);
    image->properties()->setIntegerForKey(10, "gridSpacing");
    image->properties()->setIntegerForKey(1, "gridSubdivisions");
    guides->configureGrid();
    add(kH, 34);
    guides->addDynGuideWithLocationDirectionStartEndType(36, kH, 0, 10, TavGuideline::kLayerBounds);
    // Grid lines lie at 30 and 40, the static guide at 34 and the dynamic one at 36. From 35 the
    // last two are both 1 away and the dynamic one wins; from 32 the static 34 ties with the
    // grid's 30 and wins. At 31 the grid line is simply nearer.
    EXPECT_EQ(guides->snappedLocation(TavPoint(100, 35)).y, 36);
    EXPECT_EQ(guides->snappedLocation(TavPoint(100, 32)).y, 34);
    EXPECT_EQ(guides->snappedLocation(TavPoint(100, 31)).y, 30);
    setSwitch("snapToLayerBounds", false);
    EXPECT_EQ(guides->snappedLocation(TavPoint(100, 35)).y, 34);
    // This removes the static guides and leaves the dynamic one at 36, which the last checks still
    // snap to.
    guides->deleteAllGuidelines();
    add(kH, 28);
    EXPECT_EQ(guides->snappedLocation(TavPoint(100, 29)).y, 28);
    // Hidden dynamic guides snap too, but only while a tool asks for them or guides are edited.
    setSwitch("snapToLayerBounds", true);
    setSwitch("snapToGrid", false);
    TavImageActiveTool::setActiveTool(nullptr);
    // The static guide at 28 is 8.4 away, out of reach, so the point can stay put only if the
    // dynamic guide is ignored.
    EXPECT_EQ(guides->snappedLocation(TavPoint(100, 36.4)).y, 36.4);
    guides->startMoving();
    EXPECT_EQ(guides->snappedLocation(TavPoint(100, 36.4)).y, 36);
    guides->cancelEditing();
}

TEST_F(GuidesTest, PickingTakesTheNearerGuideAndTheVerticalOnATie)
{
    const auto horizontal = add(kH, 40);
    const auto vertical = add(kV, 50);
    // Both guides are 5 away here; one line further down the horizontal one is 4 away and wins.
    EXPECT_EQ(guides->nearestVisibleStaticGuidelineAtLocationInRadius(TavPoint(55, 45), 20), vertical);
    EXPECT_EQ(guides->nearestVisibleStaticGuidelineAtLocationInRadius(TavPoint(55, 44), 20), horizontal);
    // The radius is inclusive, unlike the snapping reach: 20 away is still picked and 21 is not.
    EXPECT_EQ(guides->nearestVisibleStaticGuidelineAtLocationInRadius(TavPoint(70, 90), 20), vertical);
    EXPECT_EQ(guides->nearestVisibleStaticGuidelineAtLocationInRadius(TavPoint(71, 90), 20), nullptr);
    // Whatever the snapping switches say, but never while guides are hidden.
    setSwitch("snap", false);
    EXPECT_EQ(guides->nearestVisibleStaticGuidelineAtLocationInRadius(TavPoint(55, 44), 20), horizontal);
    setSwitch("showGuidelines", false);
    EXPECT_EQ(guides->nearestVisibleStaticGuidelineAtLocationInRadius(TavPoint(55, 44), 20), nullptr);
}

TEST_F(GuidesTest, PointsAlongALineSnapWhereTheLineCrossesAGuide)
{
    add(kV, 50);
    add(kH, 40);
    // A slanted line through (44, 30): the point slides to where the line meets x = 50.
    const TavPoint p1(44, 30);
    const TavPoint p2(54, 35);
    // The line rises 0.5 for each unit of x, so it meets x = 50 at y = 33, one unit along x from
    // the point. It meets y = 40 only at x = 64, which is out of reach. Snapping each axis
    // separately would leave the line.
    EXPECT_EQ(guides->snappedLocationUsingSnappingLineP1AndSnappingLineP2(TavPoint(49, 32.5), p1, p2), TavPoint(50, 33));
    // A line from a point to itself: every point projects onto it, far from every guide here.
    const TavPoint alone(10, 10);
    // The point is half a unit from x = 50 and would snap on its own. Its projection (10, 10) is
    // 40 and 30 away from the guides, so it stays, and the zero-length line must not produce a
    // division by zero.
    EXPECT_EQ(guides->snappedLocationUsingSnappingLineP1AndSnappingLineP2(TavPoint(49.5, 10), alone, alone), TavPoint(49.5, 10));
    EXPECT_EQ(guides->snappingDistanceUsingSnappingLineP1AndSnappingLineP2(TavPoint(49.5, 10), alone, alone), TavPoint(kFar, kFar));
    // Parallel to the horizontal guide: only the vertical one can be met.
    EXPECT_EQ(guides->snappedLocationUsingSnappingLineP1AndSnappingLineP2(TavPoint(30, 42), TavPoint(0, 42), TavPoint(100, 42)),
              TavPoint(30, 42));
    // A steep line meets x = 50 far from the point: a distance is reported, the point stays.
    const TavPoint s1(44, 0);
    const TavPoint s2(45, 100);
    const TavPoint onSteep(44.5, 50);
    // The line gains 100 in y for each unit of x, so it reaches x = 50 at y = 600, 550 from the
    // point, and crosses y = 40 ten units away. Both exceed the reach of 8, although x = 50 itself
    // is just 5.5 away.
    EXPECT_EQ(guides->snappedLocationUsingSnappingLineP1AndSnappingLineP2(onSteep, s1, s2), onSteep);
    const TavPoint distance = guides->snappingDistanceUsingSnappingLineP1AndSnappingLineP2(onSteep, s1, s2);
    EXPECT_DOUBLE_EQ(distance.x, 5.5);
    EXPECT_GT(distance.y, 8);
}

// The grid lines are computed rather than listed: the nearest must be the one a walk over every
// line in order finds.
TEST_F(GuidesTest, ComputedGridLinesMatchAWalkOverEveryLine)
{
    // A fixed seed repeats the same rounds on each run, so a failure can be reproduced from the
    // printed values.
    QRandomGenerator random(94);
    for (int round = 0; round < 40; ++round) {
        const int spacing = random.bounded(1, 60);
        const int subdivisions = random.bounded(1, 12);
        const int width = random.bounded(0, 300);
        // The fraction gives the image a size that is not whole, while the walk below stops at the
        // whole width. A width of 0 still has the line at 0.
        image = TavImage3::createWithSize({double(width) + 0.7, 50});
        guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
        image->properties()->setIntegerForKey(spacing, "gridSpacing");
        image->properties()->setIntegerForKey(subdivisions, "gridSubdivisions");
        // The grid has to be configured again for the new image once its settings are stored; the
        // lines are worked out from that.
        guides->configureGrid();
        QList<std::pair<double, bool>> lines;
        for (int base = 0; base <= width; base += spacing)
            for (int j = 0; j < subdivisions; ++j) {
                // The product is taken in whole numbers before the division. The locations are
                // compared for exact equality below, so a different order of operations could fail
                // in the last bit. A spacing of 10 with 4 subdivisions gives 0, 2.5, 5 and 7.5.
                const double location = base + double(j * spacing) / subdivisions;
                if (location > width) break;
                lines.append({location, j != 0});
            }
        for (int probe = 0; probe < 50; ++probe) {
            // Probes run from 20 before the first line to 20 past the width, so values outside the
            // grid are covered too.
            const double value = random.bounded(double(width) + 40) - 20;
            const std::pair<double, bool>* walked = nullptr;
            double best = TavGuidelines::kSearchStart;
            for (const auto& line : lines)
                if (std::abs(line.first - value) < best) {
                    // The comparison is strict, so of two equally near lines the earlier one
                    // stays, and the computed answer must settle ties the same way.
                    best = std::abs(line.first - value);
                    walked = &line;
                }
            const auto computed = guides->nearestGridGuideline(kV, value);
            ASSERT_EQ(computed != nullptr, walked != nullptr);
            ASSERT_EQ(computed->location(), walked->first) << spacing << " " << subdivisions << " " << width << " " << value;
            EXPECT_EQ(computed->subdivision(), walked->second);
        }
    }
}

// ---- Dynamic guides -----------------------------------------------------------------------------

TEST_F(GuidesTest, DynamicGuidesFollowTheImageAndTheOtherLayers)
{
    // Odd sizes show the rounding of the centre guides: 100.5 and 50.5 become 100 and 50.
    image = TavImage3::createWithSize({201, 101});
    guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
    document->image = image;
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 10, 30, 20), TavColor(1, 0, 0, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
    // Switched off first, so that the check after configuring proves the call turns them on.
    guides->setDynamicGuidesShown(false);
    guides->configureDynamicBeforeMovingMergersOtherMergers({}, {layer});
    EXPECT_TRUE(guides->dynamicGuidesShown());
    struct Expected {
        int direction;
        double location;
        int type;
        double start;
        double end;
    };
    // No left edge for a layer on the image's left edge.
    const QList<Expected> expected{{kV, 0, 1, 0, 101},   {kH, 0, 1, 0, 201},    {kV, 201, 1, 0, 101}, {kH, 101, 1, 0, 201},
                                   {kV, 100, 2, 0, 101}, {kH, 50, 2, 0, 201},   {kV, 30, 3, 10, 30},  {kH, 10, 3, 0, 30},
                                   {kH, 30, 3, 0, 30},   {kV, 15, 4, 20, 20},   {kH, 20, 4, 15, 15}};
    const auto& built = guides->dynamicGuidelines();
    // The order is part of what is checked: image edges, image centre, layer edges, layer centre.
    // Image guides span the image, layer edges span the layer's side, and a layer's centre guides
    // start and end in its middle, such as x = 15 from 20 to 20.
    ASSERT_EQ(built.size(), expected.size());
    for (qsizetype i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i]->direction(), expected[i].direction) << i;
        EXPECT_EQ(built[i]->location(), expected[i].location) << i;
        EXPECT_EQ(built[i]->dynamicGuidelineType(), expected[i].type) << i;
        EXPECT_EQ(built[i]->lineStart0(), expected[i].start) << i;
        EXPECT_EQ(built[i]->lineEnd0(), expected[i].end) << i;
        EXPECT_FALSE(built[i]->visible()) << i;
    }
    // Resetting empties the list but leaves the dynamic guides switched on.
    guides->resetDynamic();
    EXPECT_TRUE(guides->dynamicGuidelines().isEmpty());
    EXPECT_TRUE(guides->dynamicGuidesShown());
}

TEST_F(GuidesTest, AMovingRectangleShowsTheGuidesItMeets)
{
    guides->resetDynamic();
    for (const double at : {60.0, 61.0, 62.0}) guides->addDynGuideWithLocationDirectionStartEndType(at, kV, 0, 5, TavGuideline::kLayerCenter);
    guides->addDynGuideWithLocationDirectionStartEndType(10, kH, 100, 120, TavGuideline::kLayerBounds);
    const auto& dynamic = guides->dynamicGuidelines();
    // Centre x 60.5 lies between two whole pixels and meets both.
    guides->updateDynamicWithRect(TavRect(10, 10, 101, 50));
    EXPECT_TRUE(dynamic[0]->visible());
    EXPECT_TRUE(dynamic[1]->visible());
    EXPECT_FALSE(dynamic[2]->visible());
    EXPECT_TRUE(dynamic[3]->visible());
    // The visible part follows the moving rectangle, not the range given on adding: the centre
    // guide starts at the centre y of 35. The edge guide at y = 10 runs over the rectangle's own
    // sides, 10 to 111, instead of 100 to 120.
    EXPECT_EQ(dynamic[0]->lineStart(), 35);
    EXPECT_EQ(dynamic[3]->lineStart(), 10);
    EXPECT_EQ(dynamic[3]->lineEnd(), 111);
    EXPECT_TRUE(guides->isOrWasAnyDynamicGuidelineVisible());

    // A second rectangle of the same drag adds what it meets and hides nothing.
    guides->addDynamicWithRect(TavRect(62, 70, 0, 0));
    EXPECT_TRUE(dynamic[0]->visible());
    EXPECT_TRUE(dynamic[2]->visible());

    guides->updateDynamicWithRect(TavRect(150, 150, 4, 4));
    EXPECT_FALSE(guides->isAnyDynamicGuidelineVisible());
    // The query uses up its memory: the first call after the guides vanish still answers true, the
    // second false. Swapping or repeating these calls changes the result, while
    // isAnyDynamicGuidelineVisible() can be called freely.
    EXPECT_TRUE(guides->isOrWasAnyDynamicGuidelineVisible());
    EXPECT_FALSE(guides->isOrWasAnyDynamicGuidelineVisible());
    // A null rectangle is accepted and meets nothing.
    guides->updateDynamicWithRect(TavRect::null());
    EXPECT_FALSE(guides->isAnyDynamicGuidelineVisible());
}

TEST_F(GuidesTest, TheMovingLayersStartingBoundsShowAtOnce)
{
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(20, 10, 30, 20), TavColor(1, 0, 0, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
    // The layer goes into the first list, the moving ones, and the second is empty. No rectangle
    // is passed in afterwards, so what is visible comes from this call.
    guides->configureDynamicBeforeMovingMergersOtherMergers({layer}, {});
    int visible = 0;
    for (const auto& guideline : guides->dynamicGuidelines()) visible += guideline->visible() ? 1 : 0;
    // Four edges and two centre lines of the layer: x = 20, 50 and 35, y = 10, 30 and 20.
    EXPECT_EQ(visible, 6);
}

}  // namespace
