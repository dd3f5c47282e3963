// The gradient tool: placing the points by a drag or by two clicks, the preview, Escape, the
// commit as one undo step, and what the drawable is given.

#include "PaintingToolFixture.h"

#include "engine/canvas/TavLineHelper.h"
#include "engine/drawables/TavGradientDrawable.h"
#include "engine/gpu/TavGradientOperation.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/tools/TavGradientFillTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavInputMapping.h"
#include "platform/TavUndoManager.h"
#include "tests/support/CanvasCommitStandIn.h"

#include <algorithm>

namespace {

// Gestures are played into the gradient tool on a document holding one picture layer, and the
// result is read back as red values of the merged picture. With white at the start point and black
// at the end, a red value directly gives the position t along the gradient. The tool shows its
// preview through the drawable of the image's active session, so the tool must be active before
// the drawable is queried. A gesture ends in a commit, seen in pixels and in the undo count, or in
// Escape, which leaves both alone.
class GradientFillToolTest : public PaintingToolTest {
protected:
    void SetUp() override
    {
        PaintingToolTest::SetUp();
        canvasCommit = CanvasCommitStandIn::install(document->image, document->center);
        addPictureLayer(redBluePicture(400));
        tool = TavPresetItem::create<TavGradientFillTool>();
        tool->setNameQuiet(QStringLiteral("Gradient"));
        const auto gradient = TavGradientPresetItem::createWithColor1AndColor2(TavColorPresetItem::createWithRedGreenBlue(1, 1, 1),
                                                                               TavColorPresetItem::createWithRedGreenBlue(0, 0, 0));
        // Straight interpolation: the colour is 255 (1 - t).
        gradient->properties()->setBoolForKey(false, TavGradientPresetItem::kSmoothKey);
        tool->setGradientItem(gradient);
        // Dithering would scatter the levels, and several tests compare for exactly 255 or 0.
        tool->properties()->setBoolForKey(false, QStringLiteral("dither"));
        // Activated last, with gradient and settings already in place, so the session starts from
        // the finished configuration.
        tools()->setActiveTool(tool);
    }
    void TearDown() override
    {
        PaintingToolTest::TearDown();
        canvasCommit.reset();
    }
    // Null when the active session's drawable is missing or of another type, so tests assert it
    // before they dereference it.
    std::shared_ptr<TavGradientDrawable> drawable() const
    {
        return std::dynamic_pointer_cast<TavGradientDrawable>(document->image->sessions().activeDrawable());
    }
    // The red channel of the merged picture along the row y = 150.
    std::vector<int> mergedRow(std::initializer_list<int> xs) const
    {
        const auto merged = document->image->renders().mergedRAMStorage(true);
        std::vector<int> values;
        for (const int x : xs) values.push_back(pixel(merged, x, 150)[0]);
        // The values are copied out before the storage is cleaned up; no pixel may be read from it
        // after this.
        merged->cleanup();
        return values;
    }
    TavUndoManager& undo() const { return *document->image->undoManager(); }
    // Moves in steps of 10, then releases at the exact end. A length of 100 gives ten drags, the
    // last on the release point; a length below 10 gives a press and a release with no drag
    // between them.
    void dragRight(TavPoint from, double length)
    {
        press(*tool, from);
        for (double x = 10; x <= length; x += 10) drag(*tool, {from.x + x, from.y});
        release(*tool, {from.x + length, from.y});
    }

    std::shared_ptr<CanvasCommitStandIn> canvasCommit;
    std::shared_ptr<TavGradientFillTool> tool;
};

TEST_F(GradientFillToolTest, IdentityAndDitherSeed)
{
    EXPECT_EQ(tool->type(), 26);
    EXPECT_EQ(tool->toolpack(), 7);
    EXPECT_EQ(tool->shortcut(), QStringLiteral("G"));
    EXPECT_EQ(tool->controllerName(), QStringLiteral("TLGradientFillToolController"));
    EXPECT_TRUE(tool->needsGradient());
    EXPECT_EQ(TavTool::classFromType(26), &tool->itemClass());
    ASSERT_TRUE(drawable());
    const auto& seeds = TavGradientOperation::kDitherSeeds;
    // The seed may be any entry of the table, so membership is checked here and the table itself
    // is pinned by its first and last entries.
    EXPECT_NE(std::find(seeds.begin(), seeds.end(), drawable()->ditherSeed()), seeds.end());
    EXPECT_FLOAT_EQ(seeds.front(), 0.692777f);
    EXPECT_FLOAT_EQ(seeds.back(), 0.956429f);
}

TEST_F(GradientFillToolTest, ADragCommitsALinearRampAsOneStep)
{
    const int steps = undo().undoStepCount();
    dragRight({100, 150}, 100);
    EXPECT_FALSE(tool->lineHelper()) << "the handles go with the commit";
    EXPECT_EQ(details::undoTitle(undo()), QStringLiteral("Gradient"));
    // The ramp runs from x = 100 to 200. Pixels 99 and 201 have their centres at 99.5 and 201.5,
    // just outside it, so they must hold the pure end colours. Pixel 150 is sampled at 150.5: t =
    // 0.505 and 255 x 0.495 is about 126, hence the tolerance of 2.
    const auto row = mergedRow({50, 99, 150, 201, 350});
    EXPECT_EQ(row[0], 255) << "white before the start";
    EXPECT_EQ(row[1], 255);
    EXPECT_NEAR(row[2], 128, 2) << "halfway";
    EXPECT_EQ(row[3], 0) << "black after the end";
    EXPECT_EQ(row[4], 0);
    // Pending events are handled before the count is read, so work queued by the commit is
    // included in it.
    QCoreApplication::processEvents();
    EXPECT_EQ(undo().undoStepCount(), steps + 1);
}

TEST_F(GradientFillToolTest, MirroredRunsBackToWhiteOverTheSecondLength)
{
    tool->properties()->setIntegerForKey(3, QStringLiteral("repeat"));
    dragRight({100, 150}, 100);
    // Past the end t is folded back: at 250.5 it is 1.505, which becomes 2 - 1.505 = 0.495, about
    // 129 levels from black. The last probe at 299.5 folds to 0.005, nearly white again.
    const auto row = mergedRow({100, 150, 200, 250, 299});
    EXPECT_NEAR(row[0], 255, 2);
    EXPECT_NEAR(row[1], 128, 2);
    EXPECT_NEAR(row[2], 0, 2);
    EXPECT_NEAR(row[3], 128, 2);
    EXPECT_NEAR(row[4], 255, 4);
}

// From (200, 150) to (300, 150): a length of 100, white to black, repeat None.
TEST_F(GradientFillToolTest, ShapesPlaceTheProbesAlongTheGradient)
{
    const struct {
        int shape;
        int red[4];  // at x = 150, 225, 250 and 350 on the gradient's row
    } cases[] = {
        {2, {128, 191, 128, 0}},    // Bilinear: |p . v| / d
        {3, {128, 191, 128, 0}},    // Radial: |p| / d
        {4, {128, 191, 128, 0}},    // Square: along the axis as far as the radial
        {6, {0, 255, 255, 255}},    // Conical: the radar's half turn is black, no turn white
    };
    // The drags are committed one over another on the same layer. This works because both gradient
    // colours are opaque, so a later shape covers the earlier ones.
    for (const auto& c : cases) {
        tool->properties()->setIntegerForKey(c.shape, QStringLiteral("shape"));
        dragRight({200, 150}, 100);
        // With a length of 100, the distances from the start are 50, 25, 50 and 150. The distance
        // shapes therefore give t = 0.5, 0.25, 0.5 and a value clamped to 1, which is 128, 191,
        // 128 and 0.
        const auto row = mergedRow({150, 225, 250, 350});
        // A pixel is sampled at its centre, half a pixel off the probe: up to 4 levels.
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(row[i], c.red[i], 4) << "shape " << c.shape << " probe " << i;
    }
    // Radar: a half turn behind the start, a quarter turn either side of the axis.
    tool->properties()->setIntegerForKey(5, QStringLiteral("shape"));
    dragRight({200, 150}, 100);
    const auto merged = document->image->renders().mergedRAMStorage(true);
    // Both probes lie behind the start at different distances and must agree, since the radar
    // depends on the angle alone: half a turn is t = 0.5.
    EXPECT_NEAR(pixel(merged, 150, 150)[0], 128, 4);
    EXPECT_NEAR(pixel(merged, 50, 150)[0], 128, 4);
    // The quarter turns are t = 0.25 and 0.75, or 191 and 64. Taking the smaller and larger value
    // leaves the direction of rotation open.
    const int above = pixel(merged, 200, 100)[0], below = pixel(merged, 200, 200)[0];
    EXPECT_NEAR(std::min(above, below), 64, 4);
    EXPECT_NEAR(std::max(above, below), 191, 4);
    merged->cleanup();
}

TEST_F(GradientFillToolTest, ClickMoveClickFollowsThePointerAndEscapeCommitsNothing)
{
    // Events left over from the setup are handled before counting, so they cannot pass for a step
    // of this test.
    QCoreApplication::processEvents();
    const int steps = undo().undoStepCount();
    click(*tool, {100, 150});
    ASSERT_TRUE(tool->lineHelper());
    EXPECT_EQ(tool->lineHelper()->numberOfPoints(), 1);
    // A move without a button held: after the first click the end point follows the pointer,
    // although one point is placed so far.
    tool->mouseMovedInCanvas(mouseEvent(TavInputEvent::kMouseMoved, {180, 150}), &view);
    ASSERT_TRUE(drawable());
    EXPECT_TRUE(drawable()->showGradient()) << "the preview follows the pointer";
    EXPECT_EQ(drawable()->point2().x, tool->endDotHelper()->locationInDocumentSpace().x);
    EXPECT_EQ(drawable()->point2().x - drawable()->point1().x, 80);

    // Escape reports whether it had something to abandon. The first press takes the helpers and
    // the preview away but keeps the drawable, and the second is left unhandled.
    EXPECT_TRUE(tool->keyDown(TavInputMapping::kKeyEscape));
    EXPECT_FALSE(tool->lineHelper());
    EXPECT_FALSE(tool->startDotHelper());
    EXPECT_FALSE(drawable()->showGradient()) << "the preview is gone";
    QCoreApplication::processEvents();
    EXPECT_EQ(undo().undoStepCount(), steps);
    EXPECT_FALSE(tool->keyDown(TavInputMapping::kKeyEscape)) << "nothing left to abandon";

    // Placing starts afresh after Escape: the first click sets a new start, and the second one
    // commits without a drag.
    click(*tool, {100, 150});
    tool->mouseMovedInCanvas(mouseEvent(TavInputEvent::kMouseMoved, {200, 150}), &view);
    click(*tool, {200, 150});
    EXPECT_FALSE(tool->lineHelper());
    QCoreApplication::processEvents();
    EXPECT_EQ(undo().undoStepCount(), steps + 1);
    const auto row = mergedRow({50, 150, 250});
    EXPECT_EQ(row[0], 255);
    EXPECT_NEAR(row[1], 128, 2);
    EXPECT_EQ(row[2], 0);
}

TEST_F(GradientFillToolTest, PreviewOffShowsNothingButTheCommitDraws)
{
    tool->properties()->setBoolForKey(false, QStringLiteral("preview"));
    press(*tool, {100, 150});
    drag(*tool, {200, 150});
    // The drawable exists with the preview switched off; what the setting changes is whether it
    // shows the gradient before the release.
    ASSERT_TRUE(drawable());
    EXPECT_FALSE(drawable()->showGradient());
    release(*tool, {200, 150});
    EXPECT_NEAR(mergedRow({150})[0], 128, 2);
}

TEST_F(GradientFillToolTest, TwoPointsAtOnePlaceChangeNothingVisible)
{
    // Start and end coincide, so the length that t is divided by is zero.
    click(*tool, {100, 150});
    click(*tool, {100, 150});
    EXPECT_FALSE(tool->lineHelper()) << "the second click commits";
    const auto row = mergedRow({50, 100, 300});
    for (const int red : row) EXPECT_EQ(red, 255) << "the red picture is unchanged";
    // A red value of 255 would also fit a layer filled with white, so the green and blue channels
    // are needed to prove that the picture is untouched.
    const auto merged = document->image->renders().mergedRAMStorage(true);
    EXPECT_EQ(pixel(merged, 50, 150), (Pixel{255, 0, 0, 255}));
    merged->cleanup();
}

}  // namespace
