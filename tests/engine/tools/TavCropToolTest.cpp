// The crop tool on a 500 x 400 picture shown one to one: drawing the rectangle, the ratio options
// (with the re-entry into Custom), the handle drags and their limits, the nudges, applying it to
// the canvas and the overlays that follow it.

#include "engine/canvas/TavFilledRectangleHelper.h"
#include "engine/canvas/TavLinesHelper.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/tools/TavCropTool.h"
#include "platform/TavInputMapping.h"
#include "tests/engine/tools/FreeTransformFixture.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

namespace {

using freetransformtest::LineGuides;
using Helper = TavCropTool::Helper;

// Works the crop tool through simulated gestures, typed options and keys, and reads back the
// rectangle, the options and the resulting canvas. Pointer input goes through gesture(), on which
// draw() and dragHandle() are built, while options are set as the user interface would, through
// the tool's properties. Rectangle and options influence each other: drawing in free mode writes X
// and Y, and changing the ratio, X or Y reshapes the rectangle. One tool serves a whole test, so
// its ratio setting outlives cancel(), and a new rectangle can be drawn only after the old one is
// cancelled or applied.
class CropToolTest : public PaintingToolTest {
protected:
    // The image is replaced before SetUp() activates the tool, so the tool starts out on the 500 x
    // 400 picture.
    CropToolTest() { document->image = TavImage3::createWithSize({500, 400}); }
    void SetUp() override
    {
        PaintingToolTest::SetUp();
        // No guide to snap to unless a test sets some.
        document->image->helpers().setGuides(std::make_shared<LineGuides>(QList<double>{}, QList<double>{}));
        tools()->setTools({tool});
        tools()->setActiveTool(tool);
        ASSERT_TRUE(tool->isActive());
    }
    void TearDown() override
    {
        PaintingToolTest::TearDown();
        tools()->setTools({});
    }
    void gesture(const QList<TavPoint>& points)
    {
        // The list must hold at least one point. The last one is used twice, for the final drag
        // and for the release, so the button goes up without further movement.
        press(*tool, points.first());
        for (const TavPoint& p : points.mid(1)) drag(*tool, p);
        release(*tool, points.last());
    }
    // A drag from the handle's location by the offset, in two steps.
    void dragHandle(const Helper& helper, TavPoint by)
    {
        const TavPoint from = helper->locationInDocumentSpace();
        // The press lands exactly on the handle. The stop halfway makes sure that results depend
        // on the total offset and do not add up from step to step.
        gesture({from, TavPoint(from.x + by.x / 2, from.y + by.y / 2), TavPoint(from.x + by.x, from.y + by.y)});
    }
    // A rectangle drawn by a drag in free mode.
    void draw(const TavRect& r) { gesture({{r.minX(), r.minY()}, {r.midX(), r.midY()}, {r.maxX(), r.maxY()}}); }
    int option(const char* key) const { return tool->properties()->integerForKey(QString::fromLatin1(key)); }
    void setOption(const char* key, int value) { tool->properties()->setIntegerForKey(value, QString::fromLatin1(key)); }
    // A tolerance of 0 demands exact numbers and is used where the rectangle should lie on whole
    // pixels. The default allows for the fractions that a fixed ratio brings.
    static void expectRect(const TavRect& actual, const TavRect& expected, double tolerance = 1e-3)
    {
        EXPECT_NEAR(actual.minX(), expected.minX(), tolerance);
        EXPECT_NEAR(actual.minY(), expected.minY(), tolerance);
        EXPECT_NEAR(actual.width(), expected.width(), tolerance);
        EXPECT_NEAR(actual.height(), expected.height(), tolerance);
    }
    bool keyDown(int keyCode, bool shift = false)
    {
        TavModifierFlags::setCurrentFlags(shift ? TavModifierFlags::kShift : 0);
        const bool handled = tool->keyDown(keyCode);
        // Cleared at once, so that a held Shift cannot leak into the next gesture.
        TavModifierFlags::setCurrentFlags(0);
        return handled;
    }

    std::shared_ptr<TavCropTool> tool = TavPresetItem::create<TavCropTool>();
};

TEST_F(CropToolTest, ADragDrawsARectangleInsideThePicture)
{
    // The pointer ends 50 pixels left of the picture. The rectangle stops at x = 0, which leaves a
    // width of 100 and not 150.
    gesture({{100, 100}, {20, 200}, {-50, 300}});
    ASSERT_TRUE(tool->cropRectExists());
    expectRect(tool->cropRect(), {0, 100, 100, 200}, 0);
    EXPECT_EQ(option("cropRectExists"), 1);
    EXPECT_FALSE(tool->saveAllowed());
    EXPECT_TRUE(tool->canCancel());
    // Free mode shows the size in X and Y.
    EXPECT_EQ(option("aspectX"), 100);
    EXPECT_EQ(option("aspectY"), 200);

    tool->cancel();
    EXPECT_FALSE(tool->cropRectExists());
    EXPECT_EQ(option("cropRectExists"), 0);
    EXPECT_TRUE(tool->saveAllowed());

    // Back to its start: no rectangle.
    gesture({{100, 100}, {150, 150}, {100, 100}});
    EXPECT_FALSE(tool->cropRectExists());
    EXPECT_FALSE(tool->creatingCropRect());
}

TEST_F(CropToolTest, AFixedRatioDrawsAlongItsDiagonal)
{
    // Entry 8 is 16:9, and choosing it fills in X and Y even while there is no rectangle.
    setOption("aspectRatio", 8);
    EXPECT_EQ(option("aspectX"), 16);
    EXPECT_EQ(option("aspectY"), 9);
    gesture({{0, 0}, {80, 100}, {160, 200}});
    ASSERT_TRUE(tool->cropRectExists());
    const TavRect r = tool->cropRect();
    EXPECT_EQ(r.origin, TavPoint(0, 0));
    EXPECT_NEAR(r.width() / r.height(), 16.0 / 9.0, 1e-6);
    // The foot of (160, 200) on the slope 9/16.
    EXPECT_NEAR(r.width(), (160 * 16 + 200 * 9) * 16.0 / (16 * 16 + 9 * 9), 1e-3);

    // Up and left of the start the rising line is nearer; the corner cannot leave the picture.
    tool->cancel();
    // Here x grows while y falls. The projection would be about 194.7 wide and reach x = 594.7, so
    // the width is cut to the 100 pixels left before the border. The height shrinks with it to
    // 56.25, which keeps the ratio.
    gesture({{400, 300}, {450, 250}, {600, 200}});
    const TavRect up = tool->cropRect();
    EXPECT_NEAR(up.maxX(), 500, 1e-6);
    EXPECT_NEAR(up.width() / up.height(), 16.0 / 9.0, 1e-6);
    EXPECT_NEAR(up.maxY(), 300, 1e-6);
}

TEST_F(CropToolTest, AClickOutsideDiscardsAndADragOutsideKeeps)
{
    draw({100, 100, 200, 100});
    // This press is outside the rectangle too, but the pointer moves before the release, and that
    // alone separates it from the discarding click below.
    gesture({{400, 350}, {420, 360}, {450, 380}});
    ASSERT_TRUE(tool->cropRectExists());
    expectRect(tool->cropRect(), {100, 100, 200, 100}, 0);
    // A click inside keeps it too.
    click(*tool, {200, 150});
    EXPECT_TRUE(tool->cropRectExists());
    click(*tool, {400, 350});
    EXPECT_FALSE(tool->cropRectExists());
}

TEST_F(CropToolTest, ChoosingAFixedRatioReshapesAboutTheCentreAtTheCurrentHeight)
{
    draw({100, 100, 300, 200});
    setOption("aspectRatio", 8);
    EXPECT_EQ(option("aspectX"), 16);
    EXPECT_EQ(option("aspectY"), 9);
    // The height of 200 and the centre at x = 250 are kept, so the width becomes about 355.6 and
    // the left edge moves to about 72.2.
    const double width = 200 * 16.0 / 9.0;
    expectRect(tool->cropRect(), {250 - width / 2, 100, width, 200});
    // Corners on whole pixels could not hold 16:9 at this size, so snapping is off while the ratio
    // is fixed.
    EXPECT_FALSE(tool->topLeftHelper()->snapToPixels());

    // Back to Free: the rectangle is rounded and the corners snap to pixels again.
    setOption("aspectRatio", TavCropTool::kFree);
    // The edges at about 72.2 and 427.8 round to 72 and 428, which makes the width 356. X then
    // shows this rounded width.
    expectRect(tool->cropRect(), {72, 100, 356, 200}, 0);
    EXPECT_TRUE(tool->topLeftHelper()->snapToPixels());
    EXPECT_EQ(option("aspectX"), 356);
}

TEST_F(CropToolTest, TypingXOrYInAFixedRatioSwitchesToCustomAndReshapes)
{
    draw({100, 100, 300, 200});
    setOption("aspectRatio", 8);
    // Setting Custom from inside the change notifies the tool again, which reshapes for Custom.
    setOption("aspectY", 16);
    EXPECT_EQ(option("aspectRatio"), TavCropTool::kCustom);
    EXPECT_EQ(option("aspectX"), 16);
    EXPECT_EQ(option("aspectY"), 16);
    // Custom takes over the 16 that was in X, giving 16:16. At the unchanged height of 200 that is
    // a square about the old centre, x = 250.
    expectRect(tool->cropRect(), {150, 100, 200, 200});
}

TEST_F(CropToolTest, TypingXInFreeModeResizesFromTheTopLeftOrChoosesCustom)
{
    // There is no rectangle to resize yet, so the typed number can only be meant as a ratio.
    setOption("aspectX", 800);
    EXPECT_EQ(option("aspectRatio"), TavCropTool::kCustom);

    // Back to Free before drawing, since draw() yields the rectangle asked for only in that mode.
    setOption("aspectRatio", TavCropTool::kFree);
    draw({100, 100, 300, 200});
    setOption("aspectX", 800);
    EXPECT_EQ(option("aspectRatio"), TavCropTool::kFree);
    // The result reaches x = 900 on a picture 500 wide: typed sizes are not held to the picture as
    // drawing is.
    expectRect(tool->cropRect(), {100, 100, 800, 200}, 0);
}

TEST_F(CropToolTest, OriginalShowsTheReducedImageSize)
{
    struct Case {
        TavSize size;
        int x, y;
    };
    // The first two sizes reduce by 120 and by 100. The third stays as it is although 7 divides
    // both sides, so the expected values must not be replaced by a plain greatest common divisor,
    // which would give 143:100.
    for (const Case& c : {Case{{1920, 1080}, 16, 9}, Case{{1000, 700}, 10, 7}, Case{{1001, 700}, 1001, 700}}) {
        SCOPED_TRACE(c.x);
        document->image = TavImage3::createWithSize(c.size);
        // The previous pass left the option on Original. Going through Free makes the next line a
        // real change, which reads the size of the new image.
        setOption("aspectRatio", TavCropTool::kFree);
        setOption("aspectRatio", TavCropTool::kOriginal);
        EXPECT_EQ(option("aspectX"), c.x);
        EXPECT_EQ(option("aspectY"), c.y);
    }
}

TEST_F(CropToolTest, SwapTurnsAFreeRectangleAboutItsCentreAndAFixedOneBecomesCustom)
{
    draw({100, 100, 300, 200});
    tool->swapAspectRatio();
    EXPECT_EQ(option("aspectRatio"), TavCropTool::kFree);
    // Width and height trade places about the centre (250, 200): the left edge is 250 - 100 and
    // the top 200 - 150.
    expectRect(tool->cropRect(), {150, 50, 200, 300}, 0);

    // At the height of 300 this makes the rectangle about 533 wide. The swap then keeps the
    // height, not the width, so 9:16 gives 168.75 x 300.
    setOption("aspectRatio", 8);
    tool->swapAspectRatio();
    EXPECT_EQ(option("aspectRatio"), TavCropTool::kCustom);
    EXPECT_EQ(option("aspectX"), 9);
    EXPECT_EQ(option("aspectY"), 16);
    const TavRect r = tool->cropRect();
    EXPECT_NEAR(r.width() / r.height(), 9.0 / 16.0, 1e-6);
    EXPECT_NEAR(r.height(), 300, 1e-3);
}

TEST_F(CropToolTest, ARatioNeedingMoreThanTheLargestWidthIsLimited)
{
    draw({100, 100, 300, 200});
    setOption("aspectRatio", TavCropTool::kCustom);
    // X still holds the 300 of the drawn rectangle, so the ratio is 300:100. At the height of 200
    // this needs a width of 600, and the centre at 250 puts the left edge at -50.
    setOption("aspectY", 100);
    expectRect(tool->cropRect(), {-50, 100, 600, 200});
    // 16384 : 100 at the height of 200 would be 32768 wide.
    setOption("aspectX", 16384);
    // The width stops at 16384 and the height gives way instead, from 200 to 100, so the ratio
    // holds and the centre stays.
    EXPECT_NEAR(tool->cropRect().width(), 16384, 1e-3);
    EXPECT_NEAR(tool->cropRect().height(), 100, 1e-3);
    EXPECT_NEAR(tool->cropRect().midX(), 250, 1e-3);
}

TEST_F(CropToolTest, AFreeCornerDraggedOntoItsNeighbourLeavesOnePixelOnThePointersSide)
{
    struct Case {
        double to;
        TavRect expected;
    };
    // Both positions round to 100, the left edge, which would leave no width. The unrounded
    // pointer decides the side: 100.3 keeps the pixel from 100 to 101, and 99.7 keeps the one from
    // 99 to 100.
    for (const Case& c : {Case{100.3, {100, 100, 1, 100}}, Case{99.7, {99, 100, 1, 100}}}) {
        SCOPED_TRACE(c.to);
        draw({100, 100, 200, 100});
        // The top right corner starts at x = 300, so this offset brings the pointer to the wanted
        // position.
        dragHandle(tool->topRightHelper(), {c.to - 300, 0});
        expectRect(tool->cropRect(), c.expected, 0);
        tool->cancel();
    }
}

TEST_F(CropToolTest, AFixedRatioEdgeDragScalesAboutTheOppositeEdgeAndFlipsPastIt)
{
    draw({100, 100, 100, 100});
    setOption("aspectRatio", 4);
    dragHandle(tool->edgeRightHelper(), {50, 0});
    // The left edge stays at 100 and the width grows to 150. The height follows about the middle
    // line y = 150, so the top rises to 75.
    expectRect(tool->cropRect(), {100, 75, 150, 150});
    tool->cancel();

    draw({100, 100, 100, 100});
    // The right edge goes from 200 to 50, past the fixed edge at 100. The rectangle now lies to
    // the left of that edge, 50 wide, and 50 high about y = 150. The ratio chosen above still
    // applies.
    dragHandle(tool->edgeRightHelper(), {-150, 0});
    expectRect(tool->cropRect(), {50, 125, 50, 50});
}

TEST_F(CropToolTest, HandleDragsStopAtTheLargestImageSize)
{
    draw({100, 100, 200, 100});
    dragHandle(tool->bottomRightHelper(), {30000, 0});
    EXPECT_EQ(tool->cropRect().width(), 16384);
    tool->cancel();

    draw({100, 100, 160, 90});
    setOption("aspectRatio", 8);
    dragHandle(tool->edgeBottomHelper(), {0, 30000});
    // The width is what runs into the limit, although the height was dragged: 16384 * 9 / 16 =
    // 9216.
    EXPECT_NEAR(tool->cropRect().height(), 9216, 0.01);
    EXPECT_NEAR(tool->cropRect().width(), 16384, 0.01);
}

TEST_F(CropToolTest, ADragInsideMovesByTheHandleThatSnapsOnBothAxes)
{
    document->image->helpers().setGuides(std::make_shared<LineGuides>(QList<double>{112}, QList<double>{108}));
    draw({100, 100, 200, 100});
    // Moved by (10, 5) the top-left corner lies 2 and 3 pixels off guides; the top-right corner
    // and the top edge lie 3 pixels off one guide only, the left edge 2.
    gesture({{200, 150}, {205, 152}, {210, 155}});
    // The whole rectangle moves by (12, 8) and keeps its size. Going by the smallest distance
    // alone, the left edge would do as well as the corner, but it would leave the top at 105, off
    // its guide.
    expectRect(tool->cropRect(), {112, 108, 200, 100}, 0);
    EXPECT_TRUE(tool->cropRectExists());
}

TEST_F(CropToolTest, ArrowsNudgeByScreenPixelsAtLowZoomAndFollowTheMirror)
{
    struct Case {
        const char* what;
        int key;
        bool shift;
        double zoom;
        bool mirror;
        TavPoint by;
    };
    // Shift makes the step 10 screen pixels, which at 50 % cover 20 document pixels. In a mirrored
    // view the horizontal direction is reversed, so that the rectangle moves on screen the way the
    // arrow points.
    const Case cases[] = {
        {"up", TavInputMapping::kKeyUpArrow, false, 1, false, {0, -1}},
        {"shift right at 100 %", TavInputMapping::kKeyRightArrow, true, 1, false, {10, 0}},
        {"shift right at 50 %", TavInputMapping::kKeyRightArrow, true, 0.5, false, {20, 0}},
        {"right when mirrored", TavInputMapping::kKeyRightArrow, false, 1, true, {-1, 0}},
        {"left when mirrored", TavInputMapping::kKeyLeftArrow, false, 1, true, {1, 0}},
    };
    draw({100, 100, 200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->canvas->setCanvasTransformDOC(QTransform(c.zoom, 0, 0, -c.zoom, 0, kViewHeight));
        document->canvas->setMirror(c.mirror);
        // The rectangle is not redrawn between cases and wanders on, so each step is measured from
        // where the last one ended.
        const TavPoint before = tool->cropRect().origin;
        EXPECT_TRUE(keyDown(c.key, c.shift));
        EXPECT_EQ(tool->cropRect().origin, TavPoint(before.x + c.by.x, before.y + c.by.y));
        EXPECT_EQ(tool->cropRect().size, TavSize(200, 100));
    }
    // A key the tool has no use for is reported as not handled, which leaves it to others.
    EXPECT_FALSE(keyDown(TavInputMapping::kKeyTab));
}

TEST_F(CropToolTest, ReturnCropsTheCanvasAsOneStep)
{
    QImage picture(500, 400, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    struct Case {
        bool deleteCropped;
        TavRect expectedBounds;
    };
    // With deletion the layer is cut down to the new canvas. Without it the layer keeps its 500 x
    // 400 pixels and merely moves by (-100, -100), so that the crop's corner becomes the origin.
    for (const Case& c : {Case{true, {0, 0, 200, 100}}, Case{false, {-100, -100, 500, 400}}}) {
        SCOPED_TRACE(c.deleteCropped);
        document->image = TavImage3::createWithSize({500, 400});
        const auto layer = addPictureLayer(picture);
        // Counted after the layer is added, so the one extra step below covers the resizing and
        // the change to the layer together.
        const int steps = document->image->undoManager()->undoStepCount();
        tool->properties()->setBoolForKey(c.deleteCropped, QStringLiteral("deleteCropped"));
        draw({100, 100, 200, 100});
        EXPECT_TRUE(keyDown(TavInputMapping::kKeyReturn));
        EXPECT_FALSE(tool->cropRectExists());
        EXPECT_EQ(document->image->size(), TavSize(200, 100));
        EXPECT_EQ(layer->contentBoundsInDocumentSpace(), c.expectedBounds);
        EXPECT_EQ(document->image->undoManager()->undoStepCount(), steps + 1);
        EXPECT_EQ(details::undoTitle(*document->image->undoManager()), "Crop");
    }
}

TEST_F(CropToolTest, ARectangleBeyondThePictureEnlargesTheCanvasAndAnEmptyOneAppliesNothing)
{
    draw({300, 200, 200, 200});
    // Drawing stops at the picture's border, so the part beyond it has to come from a handle: the
    // corner goes from (500, 400) to (600, 500), which makes 300 x 300.
    dragHandle(tool->bottomRightHelper(), {100, 100});
    tool->done();
    EXPECT_EQ(document->image->size(), TavSize(300, 300));

    draw({10, 10, 50, 50});
    // A width of 0.3 rounds to 0 pixels, a size no gesture leaves behind, so the handles are
    // placed directly. Applying it drops the rectangle and keeps the canvas from the step before.
    tool->moveHelpersToRect({10, 10, 0.3, 50});
    tool->done();
    EXPECT_FALSE(tool->cropRectExists());
    EXPECT_EQ(document->image->size(), TavSize(300, 300));
    // Without a rectangle Return and Escape still count as handled.
    EXPECT_TRUE(keyDown(TavInputMapping::kKeyReturn));
    EXPECT_TRUE(keyDown(TavInputMapping::kKeyEscape));
}

TEST_F(CropToolTest, OverlaysFollowTheRectangle)
{
    RequestRecorder infoBar(TavInfoBarRequest);
    draw({100, 100, 300, 150});
    document->canvas->setCanvasTransformDOC(QTransform(0.5, 0, 0, -0.5, 0, kViewHeight));
    // The free corners snap to pixels: set them off to see the rounding.
    tool->disableSnappingToPixels();
    tool->moveHelpersToRect({100.4, 99.6, 299.2, 150.8});

    const auto& shade = tool->darkAreaHelper();
    // The shade covers the picture and 2 more pixels on each side at this zoom.
    EXPECT_EQ(shade->rectangleBounds(), TavRect(-2, -2, 504, 404));
    // The edges are rounded, not the sizes: 99.6 and 250.4 become 100 and 250, so the height is
    // 150. Rounding 150.8 itself would give 151.
    EXPECT_EQ(shade->rectangleHole(), TavRect(100, 100, 300, 150));

    const TavRect r = tool->cropRect();
    const double w = r.width(), h = r.height();
    using Segment = TavLinesHelper::Segment;
    // The lists must match in order as well: the four sides, then the two horizontal thirds, then
    // the two vertical ones. The lines follow the unrounded rectangle, unlike the hole in the
    // shade and the info text.
    const QList<Segment> expected{
        {{r.minX(), r.minY()}, {r.maxX(), r.minY()}},
        {{r.minX(), r.maxY()}, {r.maxX(), r.maxY()}},
        {{r.minX(), r.minY()}, {r.minX(), r.maxY()}},
        {{r.maxX(), r.minY()}, {r.maxX(), r.maxY()}},
        {{r.minX(), r.minY() + h * 0.3333333333333333}, {r.maxX(), r.minY() + h * 0.3333333333333333}},
        {{r.minX(), r.minY() + h * 0.6666666666666666}, {r.maxX(), r.minY() + h * 0.6666666666666666}},
        {{r.minX() + w * 0.3333333333333333, r.minY()}, {r.minX() + w * 0.3333333333333333, r.maxY()}},
        {{r.minX() + w * 0.6666666666666666, r.minY()}, {r.minX() + w * 0.6666666666666666, r.maxY()}},
    };
    EXPECT_EQ(tool->linesHelper()->linePoints(), expected);
    EXPECT_NEAR(tool->edgeCenterHelper()->locationInDocumentSpace().x, r.midX(), 1e-9);
    EXPECT_NEAR(tool->edgeCenterHelper()->locationInDocumentSpace().y, r.midY(), 1e-9);
    ASSERT_FALSE(infoBar.received.empty());
    EXPECT_EQ(infoBar.received.back().objectDictionary().value(QStringLiteral("text")).toString(), "X:100 Y:100 W:300 H:150");

    tool->cancel();
    // The last message after cancelling carries no text, which takes the size display away.
    EXPECT_FALSE(infoBar.received.back().objectDictionary().contains(QStringLiteral("text")));
}

}  // namespace
