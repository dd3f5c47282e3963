// Loading the wet paint brush from the canvas, paint loading and keeping the drawable's copy of
// the layer fresh.

#include "tests/engine/tools/PaintingToolFixture.h"

#include "engine/drawables/TavWetPaintDrawable.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/tools/TavSmudgeTool.h"
#include "engine/tools/TavWetPaintTool.h"
#include "platform/TavInputMapping.h"
#include "platform/TavUndoManager.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

#include <algorithm>

namespace {

// Paints on a layer whose first ten columns are red and the rest blue, so the colour of a loaded
// pixel tells which side of column 10 it came from.
class WetPaintToolTest : public PaintingToolTest {
protected:
    static constexpr int kRedColumns = 10;

    void SetUp() override
    {
        // The base setup comes first, as the picture layer and the tool are added to what it
        // creates.
        PaintingToolTest::SetUp();
        addPictureLayer(redBluePicture(kRedColumns));
        tool = activate<TavWetPaintTool>(QStringLiteral("Wet Paint"));
        // A brush that keeps the paint it loads.
        tool->brush()->properties()->setIntegerForKey(0, QStringLiteral("brushAutoclean"));
    }
    // Looked up anew on each call, because activating another tool can change the active drawable.
    // The result is null when there is none or it is of another type.
    std::shared_ptr<TavWetPaintDrawable> drawable() const
    {
        return std::dynamic_pointer_cast<TavWetPaintDrawable>(document->image->sessions().activeDrawable());
    }
    // The recorder exists before SetUp() runs and may hold earlier messages, so only the newest
    // counts. With none received the text is empty.
    QString lastInfoText() const
    {
        return infoBar.received.empty() ? QString() : infoBar.received.back().objectDictionary().value(QStringLiteral("text")).toString();
    }
    // Every pixel of the storage is the colour.
    static bool allPixels(const std::shared_ptr<TavStorage2>& storage, const Pixel& colour)
    {
        // A missing storage counts as a mismatch, so a load that produced nothing cannot pass.
        if (!storage) return false;
        for (int y = 0; y < storage->height(); ++y)
            for (int x = 0; x < storage->width(); ++x)
                if (pixel(storage, x, y) != colour) return false;
        return true;
    }

    RequestRecorder infoBar{TavInfoBarRequest};
    std::shared_ptr<TavWetPaintTool> tool;
};

constexpr PaintingToolTest::Pixel kWetRed{255, 0, 0, 255};
constexpr PaintingToolTest::Pixel kWetBlue{0, 0, 255, 255};

TEST_F(WetPaintToolTest, OptionClickNamesThePointAndLoadsTheSquareAroundIt)
{
    ASSERT_TRUE(drawable());
    // The fractions show the rounding in the message: 10.4 becomes 10 and 20.5 goes up to 21.
    optionClick(*tool, TavPoint(10.4, 20.5));
    EXPECT_EQ(lastInfoText(), QStringLiteral("Load From Canvas At: 10,21"));
    EXPECT_TRUE(infoBar.received.back().objectDictionary().value(QStringLiteral("autohide")).toBool());
    EXPECT_TRUE(tool->sourceMarker().exists());

    const auto source = tool->sourceStorage();
    ASSERT_TRUE(source);
    // The side depends on the brush, so the positions below are computed from it and not written
    // as fixed numbers.
    const TavSize side = drawable()->neededWetContentSizeForBrush(*tool->brush());
    EXPECT_EQ(source->size(), side);
    EXPECT_EQ(source->name(), QStringLiteral("Tool Layer Below"));
    EXPECT_FALSE(tool->sourceSymmStorage());
    // The square's left half lies over the red columns.
    const int left = int(std::round(10.4 - side.width / 2));
    // Layer column minus left gives the column in the source. With a side of 30, left would be
    // round(-4.6) = -5, and the last red column, 9, would be found at 14.
    EXPECT_EQ(pixel(source, kRedColumns - 1 - left, side.height / 2), kWetRed);
    EXPECT_EQ(pixel(source, side.width - 1, side.height / 2), kWetBlue);
    // Choosing the point painted nothing.
    EXPECT_EQ(pixel(document->image->renders().mergedRAMStorage(true), 30, 20), kWetBlue);
}

TEST_F(WetPaintToolTest, WithSymmetryTheMirroredPointLoadsTooAndEdgesRepeatBeyondTheLayer)
{
    const auto& image = document->image->properties();
    // The axis runs through (0, 0) and (0, 100), which is the layer's left edge, so a point at x
    // is mirrored to -x.
    image->setIntegerForKey(1, QStringLiteral("symmEnabled"));
    image->setFloatForKey(0, QStringLiteral("symmP1X"));
    image->setFloatForKey(0, QStringLiteral("symmP1Y"));
    image->setFloatForKey(0, QStringLiteral("symmP2X"));
    image->setFloatForKey(100, QStringLiteral("symmP2Y"));
    const TavSize side = drawable()->neededWetContentSizeForBrush(*tool->brush());
    // Keeps x below positive, so that the point and its mirror image lie on opposite sides of the
    // axis.
    ASSERT_GT(side.width, 6);
    // Both squares reach a little way into the red columns and beyond the layer's left edge,
    // where the first column repeats.
    const double x = side.width / 2 - 3;
    tool->loadCanvasAtLocation(TavPoint(x, 40));
    // With a side of 40, x is 17 and the square covers layer columns -3 to 36, so its first column
    // repeats column 0. The mirrored square covers -37 to 2 and never reaches the blue.
    EXPECT_EQ(pixel(tool->sourceStorage(), 0, side.height / 2), kWetRed);
    EXPECT_TRUE(allPixels(tool->sourceSymmStorage(), kWetRed));

    // The loaded paint goes to the drawable with the next parameters.
    tool->prepare();
    // A load without symmetry must leave no mirrored source, although the load before it made one.
    image->setIntegerForKey(0, QStringLiteral("symmEnabled"));
    tool->loadCanvasAtLocation(TavPoint(x, 40));
    EXPECT_TRUE(tool->sourceStorage());
    EXPECT_FALSE(tool->sourceSymmStorage());
}

TEST_F(WetPaintToolTest, ASquareBesideTheLayerTakesTheNearestBorderPixels)
{
    const TavSize side = drawable()->neededWetContentSizeForBrush(*tool->brush());
    // Columns below kRedColumns are red; the picture's colours change only along x.
    const auto expectedAt = [](int layerColumn) { return std::clamp(layerColumn, 0, 399) < kRedColumns ? kWetRed : kWetBlue; };
    // Wholly left, right, above, below and beyond a corner, then partly over the left edge.
    const TavPoint locations[] = {{-200, 40}, {700, 40}, {12, -200}, {12, 600}, {-200, -200}, {900, 700}, {3, 150}};
    for (const TavPoint& location : locations) {
        SCOPED_TRACE(testing::Message() << location.x << "," << location.y);
        tool->loadCanvasAtLocation(location);
        const auto source = tool->sourceStorage();
        ASSERT_TRUE(source);
        // Must round the same way as the tool places its square. At x = 3 with a side of 40, left
        // is -17, so source columns 0 to 26 are red and blue starts at 27.
        const int left = int(std::round(location.x - side.width / 2));
        // Colours do not change along y, so the first and last rows are enough to show that the
        // border repeats there too.
        for (const int y : {0, source->height() - 1})
            for (int x = 0; x < source->width(); ++x)
                ASSERT_EQ(pixel(source, x, y), expectedAt(left + x)) << "pixel " << x << "," << y;
    }
}

TEST_F(WetPaintToolTest, ASelfCleaningBrushKeepsNoCanvasPaint)
{
    tool->loadCanvasAtLocation(TavPoint(50, 50));
    ASSERT_TRUE(tool->sourceStorage());
    // Switching the property on does not stop the next load from filling the source; only
    // prepare() lets it go, hence the check in between.
    tool->brush()->properties()->setIntegerForKey(1, QStringLiteral("brushAutoclean"));
    tool->loadCanvasAtLocation(TavPoint(60, 60));
    ASSERT_TRUE(tool->sourceStorage());
    // Dropped at the next push of the parameters.
    tool->prepare();
    EXPECT_FALSE(tool->sourceStorage());
}

TEST_F(WetPaintToolTest, CommandLLoadsPaintWithTheWetPaintToolOnly)
{
    // keyDown() receives just the key, so the Command state has to be set in the shared flags
    // beforehand.
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kCommand);
    EXPECT_TRUE(tool->keyDown(TavInputMapping::kKeyL));
    const auto smudge = activate<TavSmudgeTool>(QStringLiteral("Smudge"));
    EXPECT_FALSE(smudge->keyDown(TavInputMapping::kKeyL));
    TavModifierFlags::setCurrentFlags(0);
    EXPECT_FALSE(tool->keyDown(TavInputMapping::kKeyL));

    // The smudge tool's drawable only smears.
    smudge->prepare();
    ASSERT_TRUE(drawable());
    EXPECT_TRUE(drawable()->smudgeOnly());
    tool = activate<TavWetPaintTool>(QStringLiteral("Wet Paint"));
    // prepare() passes the tool's parameters to the drawable, so it has to run before the smudge
    // flag is read.
    tool->prepare();
    EXPECT_FALSE(drawable()->smudgeOnly());
}

TEST_F(WetPaintToolTest, UndoReloadsTheDrawablesCopyUnlessTheStrokeWorksOnTheLayerItself)
{
    struct Case {
        int sample;
        int transparencyMode;
        float opacity;
        bool reloads;
    };
    // Only sample 1 with transparency mode 3 at full opacity skips the reload. Each of the other
    // cases differs from it in one value, so every condition is tested alone.
    const Case cases[] = {{2, 3, 1, true}, {1, 3, 1, false}, {1, 3, 0.5f, true}, {1, 1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sample << " " << c.transparencyMode << " " << c.opacity);
        tool->properties()->setIntegerForKey(c.sample, QStringLiteral("sample"));
        tool->brush()->properties()->setIntegerForKey(c.transparencyMode, QStringLiteral("blendTransparencyMode"));
        tool->brush()->properties()->setFloatForKey(c.opacity, QStringLiteral("opacity"));
        ASSERT_TRUE(drawable());
        int copies = 0;
        // Serves only as the observer's identity. It is registered after the properties are set,
        // so refreshes they trigger at once are not counted.
        const auto token = std::make_shared<int>(0);
        // Copying the layer into the drawable again refreshes the whole canvas at once.
        document->center->addObserverSelectorNameObject(TavObjectRef(token), [&copies](const TavNotification&) { ++copies; },
                                                        TavCanvasRequests::TavCanvasRefreshRequest);
        // The undo is announced on the default centre, while the refresh is awaited on the
        // document's own.
        TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TavUndoManager::DidUndoChangeNotification));
        // The observer holds a reference to the local counter, so it has to be removed before this
        // pass of the loop ends.
        document->center->removeObserver(TavObjectRef(token));
        EXPECT_EQ(copies, c.reloads ? 1 : 0);
    }
}

TEST_F(WetPaintToolTest, OptionNamesTheSourceUnderTheCursor)
{
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
    // The shared flags and the argument are kept equal, so the label comes out the same whichever
    // of them the tool reads.
    tool->flagsChanged(TavModifierFlags::kOption);
    EXPECT_EQ(tool->toolCursorLabel(), QStringLiteral("Select Wet Paint Source"));
    TavModifierFlags::setCurrentFlags(0);
    tool->flagsChanged(0);
    EXPECT_TRUE(tool->toolCursorLabel().isEmpty());
}

}  // namespace
