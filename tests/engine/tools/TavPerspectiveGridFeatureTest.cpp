// The perspective grid feature as the user drives it on the canvas: the vanishing-point and
// horizon-angle handles, what dragging them writes, levelling the horizon, and the settings Cancel
// and Done leave. The 64 x 64 picture fills the view at zoom 1 (document points are widget points).

#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavPerspectiveGridFeature.h"
#include "engine/image/TavImageGuidesDrawing.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/tools/TavFeatureTool.h"
#include "platform/TavUndoManager.h"
#include "tests/engine/tools/CanvasToolFixture.h"

#include <cmath>
#include <numbers>

namespace {

// Runs the feature through the image's sessions, moves its handles and checks the settings written
// to the image's properties. Handle positions are in document points, while the settings hold them
// as fractions of the 64-point picture, so most checks convert between the two. Handles move
// either through place, which sets a helper and notifies the feature, or through drag, which sends
// pointer input. The fixture starts with the pan tool active and a noted undo count, which the
// tests compare with after the feature ends.
class PerspectiveGridFeatureTest : public CanvasToolTest {
protected:
    PerspectiveGridFeatureTest()
    {
        // The feature tool has to be among the container's tools, as starting the feature makes it
        // active. Pan is active before that, so a return to it can be recognised.
        container()->setTools({pan, featureTool});
        container()->setActiveTool(pan);
        setSwitch("showHelpers", true);
        setSwitch("showPerspectiveGrid", true);
        endTurn();
        // Read after endTurn, so that steps left by the set-up belong to the baseline and are not
        // blamed on the feature.
        stepsBefore = image->undoManager()->undoStepCount();
    }
    ~PerspectiveGridFeatureTest() override
    {
        // Ends a feature that a test left running. Tests that end it themselves are skipped by the
        // check.
        if (image->isFeaturing()) image->sessions().endFeature();
    }
    // Can be called again once the previous feature has ended. The result is null if the session's
    // feature is of another class.
    std::shared_ptr<TavPerspectiveGridFeature> start()
    {
        image->sessions().startFeatureWithClass(TavPerspectiveGridFeature::kClassName);
        return std::dynamic_pointer_cast<TavPerspectiveGridFeature>(image->sessions().featurable());
    }
    // Reads the image's properties, which are the very object the feature exposes as its own.
    float value(const char* key) const { return image->properties()->floatForKey(QString::fromLatin1(key)); }
    void set(const char* key, float v) { image->properties()->setFloatForKey(v, QString::fromLatin1(key)); }
    // A handle put somewhere as a drag would leave it, and the feature told.
    static void place(TavPerspectiveGridFeature& feature, const std::shared_ptr<TavImageHelper>& helper, TavPoint at)
    {
        helper->setLocationInDocumentSpace(at);
        // The feature is told after the helper has its new place, because it works from the
        // helper's location.
        feature.moveHelper(helper);
    }
    // The colour must be a preset item; the cast is dereferenced without a check.
    static std::shared_ptr<TavProperties> componentsOf(const std::shared_ptr<TavPropertyObject>& color)
    {
        return std::dynamic_pointer_cast<TavPresetItem>(color)->properties();
    }
    static double viewDistance(const TavImageHelper& a, const TavImageHelper& b)
    {
        return std::hypot(a.locationInViewSpace().x - b.locationInViewSpace().x, a.locationInViewSpace().y - b.locationInViewSpace().y);
    }

    // Initialised before the constructor body runs, which already hands it to the container.
    std::shared_ptr<TavFeatureTool> featureTool = TavPresetItem::create<TavFeatureTool>();
    int stepsBefore = 0;
};

TEST_F(PerspectiveGridFeatureTest, TheHandlesShownFollowThePointCount)
{
    image->properties()->setIntegerForKey(3, "persPointsCount");
    const auto feature = start();
    ASSERT_TRUE(feature);
    EXPECT_EQ(container()->activeTool(), featureTool);
    EXPECT_EQ(feature->controllerName(), "TLPerspectiveGridController");
    EXPECT_EQ(feature->properties(), image->properties());
    const auto shown = [&feature] {
        // Reads the handles anew on each call, in the order point 1, 2, 3, angle, so one lambda
        // serves before and after each change of count.
        return std::array<bool, 4>{!feature->pointHelper(1)->hidden(), !feature->pointHelper(2)->hidden(), !feature->pointHelper(3)->hidden(),
                                   !feature->angleHelper()->hidden()};
    };
    EXPECT_EQ(shown(), (std::array<bool, 4>{true, true, true, false}));
    // The starting positions are fractions of the picture: 0.9 of 64 is 57.6, and 0.1 of 64 is
    // 6.4.
    EXPECT_NEAR(feature->pointHelper(2)->locationInDocumentSpace().x, 0.9 * 64, 1e-4);
    EXPECT_NEAR(feature->pointHelper(3)->locationInDocumentSpace().y, 0.1 * 64, 1e-4);

    // Point 3 is moved before it gets hidden, to show that its place outlasts a spell with one
    // point.
    place(*feature, feature->pointHelper(3), {20, 10});
    image->properties()->setIntegerForKey(1, "persPointsCount");
    EXPECT_EQ(shown(), (std::array<bool, 4>{true, false, false, true}));
    // Hiding is not enough: a hidden handle must also refuse to be moved.
    EXPECT_FALSE(feature->pointHelper(2)->movable());
    image->properties()->setIntegerForKey(3, "persPointsCount");
    EXPECT_EQ(shown(), (std::array<bool, 4>{true, true, true, false}));
    EXPECT_NEAR(feature->pointHelper(3)->locationInDocumentSpace().x, 20, 5e-3);
    EXPECT_NEAR(feature->pointHelper(3)->locationInDocumentSpace().y, 10, 5e-3);
}

// Dragging point 1 with the pointer keeps the horizon's angle: the angle handle moves with it.
TEST_F(PerspectiveGridFeatureTest, DraggingPointOneCarriesTheAngleHandle)
{
    image->properties()->setIntegerForKey(1, "persPointsCount");
    set("persAngle", 0.5f);
    const auto feature = start();
    const TavPoint point = feature->pointHelper(1)->locationInDocumentSpace();
    const TavPoint angle = feature->angleHelper()->locationInDocumentSpace();
    // The moves are measured from the start, not from each other, so the whole drag is (10, 4).
    drag(QPointF(point.x, point.y), {QPointF(point.x + 5, point.y + 2), QPointF(point.x + 10, point.y + 4)});
    EXPECT_NEAR(feature->pointHelper(1)->locationInDocumentSpace().x, point.x + 10, 1e-6);
    // The angle is the direction from point 1 to this handle. If the handle stayed behind, that
    // direction would turn and persAngle would no longer be 0.5.
    EXPECT_NEAR(feature->angleHelper()->locationInDocumentSpace().x, angle.x + 10, 1e-6);
    EXPECT_NEAR(feature->angleHelper()->locationInDocumentSpace().y, angle.y + 4, 1e-6);
    // From the default 0.1, point 1 starts at 6.4 and ends at 16.4, which is stored as 0.25625.
    EXPECT_NEAR(value("persP1X"), (point.x + 10) / 64, 1e-4);
    EXPECT_NEAR(value("persP1Y"), (point.y + 4) / 64, 1e-4);
    EXPECT_NEAR(value("persAngle"), 0.5, 1e-4);
}

TEST_F(PerspectiveGridFeatureTest, TheAngleHandlesDirectionFromPointOneIsTheAngle)
{
    image->properties()->setIntegerForKey(1, "persPointsCount");
    const auto feature = start();
    const TavPoint p1 = feature->pointHelper(1)->locationInDocumentSpace();
    struct Case {
        TavPoint offset;
        double angle;
    };
    // Straight left is expected as minus pi, although std::atan2(0, -30) gives plus pi, so the
    // sign of the half turn matters. The offsets are 30 long, not the handle's usual 150, as
    // distance has no part in the angle.
    for (const Case& c : {Case{{-30, 0}, -std::numbers::pi}, Case{{30, 0}, 0}, Case{{0, 30}, std::numbers::pi / 2}, Case{{0, -30}, -std::numbers::pi / 2}}) {
        place(*feature, feature->angleHelper(), {p1.x + c.offset.x, p1.y + c.offset.y});
        EXPECT_NEAR(value("persAngle"), c.angle, 1e-4) << c.offset.x << "," << c.offset.y;
    }
}

// At every zoom the angle handle is placed 150 view points from point 1.
TEST_F(PerspectiveGridFeatureTest, TheAngleHandleLies150ViewPointsFromPointOne)
{
    image->properties()->setIntegerForKey(1, "persPointsCount");
    set("persAngle", 1);
    const auto feature = start();
    for (const double zoom : {1.0, 2.0, 0.25}) {
        setZoom(zoom);
        // Places the handles again for the new zoom; the distances below are measured after that.
        feature->updatePersHelpers();
        EXPECT_NEAR(viewDistance(*feature->pointHelper(1), *feature->angleHelper()), 150, 1e-3) << zoom;
        const TavPoint a = feature->angleHelper()->locationInDocumentSpace();
        const TavPoint p = feature->pointHelper(1)->locationInDocumentSpace();
        // The distance in the document shrinks as the zoom grows: 150 at zoom 1, 75 at 2 and 600
        // at 0.25.
        EXPECT_NEAR(std::hypot(a.x - p.x, a.y - p.y), 150 / zoom, 1e-3) << zoom;
        EXPECT_NEAR(std::atan2(a.y - p.y, a.x - p.x), 1, 1e-4) << zoom;
    }
}

TEST_F(PerspectiveGridFeatureTest, LevellingTheHorizon)
{
    image->properties()->setIntegerForKey(2, "persPointsCount");
    const auto feature = start();
    struct Case {
        TavPoint p1, p2;
        TavPoint levelled1, levelled2;
    };
    // Levelling turns the line about its middle and keeps its length. The middle is (200, 150) and
    // half the length is the root of 100² + 50², 111.803, giving x of 88.197 and 311.803. The
    // second case swaps the points to show that each keeps its side.
    for (const Case& c : {Case{{100, 100}, {300, 200}, {88.197, 150}, {311.803, 150}}, Case{{300, 200}, {100, 100}, {311.803, 150}, {88.197, 150}}}) {
        place(*feature, feature->pointHelper(1), c.p1);
        place(*feature, feature->pointHelper(2), c.p2);
        image->helpers().resetPerspectiveAngle();
        EXPECT_NEAR(feature->pointHelper(1)->locationInDocumentSpace().x, c.levelled1.x, 1e-3);
        EXPECT_NEAR(feature->pointHelper(1)->locationInDocumentSpace().y, c.levelled1.y, 1e-3);
        EXPECT_NEAR(feature->pointHelper(2)->locationInDocumentSpace().x, c.levelled2.x, 1e-3);
        EXPECT_NEAR(feature->pointHelper(2)->locationInDocumentSpace().y, c.levelled2.y, 1e-3);
        // Points may lie outside the picture, so the fraction can exceed 1: 311.803 / 64 is about
        // 4.87.
        EXPECT_NEAR(value("persP2X"), c.levelled2.x / 64, 1e-4);
        EXPECT_NEAR(value("persP2Y"), c.levelled2.y / 64, 1e-4);
    }

    // With one point the angle handle goes level on its side, at its distance.
    image->properties()->setIntegerForKey(1, "persPointsCount");
    const TavPoint p1 = feature->pointHelper(1)->locationInDocumentSpace();
    // The offset (-30, 40) is 50 long. Being left of point 1, the handle goes to 50 left of it at
    // the same height, and the angle becomes minus pi.
    place(*feature, feature->angleHelper(), {p1.x - 30, p1.y + 40});
    image->helpers().resetPerspectiveAngle();
    EXPECT_NEAR(feature->angleHelper()->locationInDocumentSpace().x, p1.x - 50, 1e-3);
    EXPECT_NEAR(feature->angleHelper()->locationInDocumentSpace().y, p1.y, 1e-3);
    EXPECT_NEAR(value("persAngle"), -std::numbers::pi, 1e-4);
}

TEST_F(PerspectiveGridFeatureTest, CancelRestoresEverySettingAndDoneKeepsThem)
{
    image->properties()->setIntegerForKey(3, "persPointsCount");
    const std::array<const char*, 7> keys{"persAngle", "persP1X", "persP1Y", "persP2X", "persP2Y", "persP3X", "persP3Y"};
    std::array<float, 7> before{};
    // Taken before the feature starts, so these are the values Cancel has to bring back.
    for (size_t i = 0; i < keys.size(); ++i) before[i] = value(keys[i]);
    const float red = componentsOf(image->helpers().persColor2())->floatForKey("red");

    // The order matters: the three points are moved while all of them are shown, then the count
    // drops to 1, which brings up the angle handle for the last move.
    const auto edit = [this](TavPerspectiveGridFeature& feature) {
        place(feature, feature.pointHelper(1), {10, 20});
        place(feature, feature.pointHelper(2), {50, 30});
        place(feature, feature.pointHelper(3), {30, -40});
        image->properties()->setIntegerForKey(1, "persPointsCount");
        place(feature, feature.angleHelper(), {0, 30});
        for (const char* key : {"persP1Density", "persP2Density", "persP3Density"}) image->properties()->setIntegerForKey(7, QString::fromLatin1(key));
        componentsOf(image->helpers().persColor2())->setFloatForKey(0.25f, "red");
    };
    auto feature = start();
    edit(*feature);
    feature->cancel();
    // Cancel or process settles the settings first; ending the feature afterwards must not change
    // them.
    image->sessions().endFeature();
    EXPECT_EQ(image->properties()->integerForKey("persPointsCount"), 3);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_FLOAT_EQ(value(keys[i]), before[i]) << keys[i];
    // The densities were not noted beforehand, so this relies on the starting density being 3.
    EXPECT_EQ(image->properties()->integerForKey("persP2Density"), 3);
    EXPECT_FLOAT_EQ(componentsOf(image->helpers().persColor2())->floatForKey("red"), red);
    EXPECT_EQ(container()->activeTool(), pan);

    // The second run begins from the restored settings, with three points again, so the same edit
    // can be repeated.
    feature = start();
    edit(*feature);
    feature->process();
    image->sessions().endFeature();
    EXPECT_EQ(image->properties()->integerForKey("persPointsCount"), 1);
    EXPECT_NEAR(value("persP1X"), 10.0 / 64, 1e-4);
    EXPECT_EQ(image->properties()->integerForKey("persP3Density"), 7);
    // Allows one step of an 8-bit channel: 0.25 may come back as 64 / 255, about 0.251.
    EXPECT_NEAR(componentsOf(image->helpers().persColor2())->floatForKey("red"), 0.25f, 1.0 / 255);
    endTurn();
    // Even accepted edits add no undo step. The turn is ended first so that a step still pending
    // would be counted.
    EXPECT_EQ(image->undoManager()->undoStepCount(), stepsBefore);
}

// Taking another tool cancels through the feature tool and again through the window, which then
// ends the feature: the settings are those of the start.
TEST_F(PerspectiveGridFeatureTest, PickingAnotherToolCancelsTheEdit)
{
    image->properties()->setIntegerForKey(2, "persPointsCount");
    const float x = value("persP2X");
    const auto feature = start();
    place(*feature, feature->pointHelper(2), {40, 40});
    container()->setActiveTool(pan);
    // The setting is already back here, before the window's own cancel below.
    EXPECT_FLOAT_EQ(value("persP2X"), x);
    feature->cancel();
    image->sessions().endFeature();
    EXPECT_FALSE(image->isFeaturing());
    // The second cancel and the end of the feature must leave the restored value alone.
    EXPECT_FLOAT_EQ(value("persP2X"), x);
}

// While the window is open a density or a grid colour edited there redraws the grid.
TEST_F(PerspectiveGridFeatureTest, DensitiesAndColoursRedrawTheGrid)
{
    const auto feature = start();
    // A cast to a reference throws if the guides are of another class, so no null check is needed.
    auto& guides = dynamic_cast<TavImageGuidesDrawing&>(*image->helpers().guides());
    // The flag is cleared before each edit; otherwise a redraw asked for by an earlier change
    // would satisfy the next check.
    guides.markPerspectiveRendered();
    image->properties()->setIntegerForKey(5, "persP2Density");
    EXPECT_TRUE(guides.perspectiveRenderingNeeded());
    guides.markPerspectiveRendered();
    componentsOf(image->helpers().persColor3())->setFloatForKey(0.5f, "green");
    EXPECT_TRUE(guides.perspectiveRenderingNeeded());
    guides.markPerspectiveRendered();
    image->properties()->setBoolForKey(false, "persShowHorizon");
    // The counterpart to the checks above: switching the horizon must not mark the grid for
    // redrawing.
    EXPECT_FALSE(guides.perspectiveRenderingNeeded());
}

TEST_F(PerspectiveGridFeatureTest, ResetPutsTheDefaultsBack)
{
    const auto feature = start();
    image->properties()->setIntegerForKey(3, "persPointsCount");
    place(*feature, feature->pointHelper(1), {10, 20});
    componentsOf(image->helpers().persColor1())->setFloatForKey(0.25f, "red");
    image->helpers().resetPerspectiveGrid();
    EXPECT_EQ(image->properties()->integerForKey("persPointsCount"), 1);
    EXPECT_NEAR(value("persP1X"), 0.1, 1e-6);
    // The open feature's handle follows the reset as well: 0.1 of 64 is 6.4.
    EXPECT_NEAR(feature->pointHelper(1)->locationInDocumentSpace().x, 6.4, 1e-4);
    // The count is back at 1, which is when the angle handle shows.
    EXPECT_FALSE(feature->angleHelper()->hidden());
    EXPECT_FLOAT_EQ(componentsOf(image->helpers().persColor1())->floatForKey("red"),
                    componentsOf(image->helpers().defaultPersColor())->floatForKey("red"));
    // The values match the default but the object must be another one, or editing the grid's
    // colour would alter the default too.
    EXPECT_NE(image->helpers().persColor1(), image->helpers().defaultPersColor());
}

}  // namespace
