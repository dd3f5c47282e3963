/*
 * Drives an eyedropper through presses, moves and releases on a canvas and checks the colour it
 * samples, the text it sends to the info bar and the loupe shown as its cursor. The fixture paints
 * a picture with known colours and makes the eyedropper the one tool of the library. A press
 * samples at once, but the tool's own colour changes on a later turn of the event loop, so the
 * tests run the queue before they look at it. The loupe tests at the end need no document: they
 * call the drawing code directly and read single pixels of its result.
 */
#include "engine/tools/TavEyedropperTool.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/properties/TavPropertiesAction.h"
#include "engine/tools/TavEyedropperLoupe.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "platform/TavUndoManager.h"
#include "tests/engine/tools/PaintingToolFixture.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

#include <QCoreApplication>

#include <numbers>

namespace {

// One step of an 8-bit channel, so a colour that was rounded to bytes on its way still matches.
constexpr double kColorTolerance = 1.0 / 255;

void expectColorNear(const std::optional<TavColor>& actual, const TavColor& expected, double tolerance = kColorTolerance)
{
    // A fatal assertion leaves this helper before the empty optional is dereferenced, but the
    // calling test carries on after it.
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->r, expected.r, tolerance);
    EXPECT_NEAR(actual->g, expected.g, tolerance);
    EXPECT_NEAR(actual->b, expected.b, tolerance);
    EXPECT_NEAR(actual->a, expected.a, tolerance);
}

// Red left of x = 100, blue from there, and transparent from y = 200 down.
QImage redBlueOverClear()
{
    QImage picture(400, 300, QImage::Format_RGBA8888);
    // QImage leaves the memory of a new picture unset, so the rows from 200 down are transparent
    // through this fill alone.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) picture.setPixelColor(x, y, x < 100 ? Qt::red : Qt::blue);
    return picture;
}

// The eyedropper as the active tool of a library holding it alone, over a picture drawn one to one.
class EyedropperTest : public PaintingToolTest {
protected:
    void SetUp() override
    {
        PaintingToolTest::SetUp();
        layer = addPictureLayer(redBlueOverClear());
        tools()->setTools({dropper});
        tools()->setActiveTool(dropper);
        // Green occurs nowhere in the picture, so a colour that is still green shows that no
        // sample was applied.
        dropper->setColorItem(TavColorPresetItem::createWithColor(TavColor(0, 1, 0, 1)));
        // The layer's undo step closes at the end of the turn.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Runs what a test left in the queue, such as a colour hand-over after a release, while
        // the tool is still active and its document still exists.
        QCoreApplication::processEvents();
        tools()->setActiveTool(nullptr);
        tools()->setTools({});
        PaintingToolTest::TearDown();
    }
    void setOption(const char* key, int value) { dropper->properties()->setIntegerForKey(value, QString::fromLatin1(key)); }
    // Press and release, then the queued hand-over of the colour.
    void pick(TavPoint at)
    {
        click(*dropper, at);
        QCoreApplication::processEvents();
    }
    // The cast is unchecked and relies on SetUp having given the tool a TavColorPresetItem.
    TavColor toolColor() const { return std::static_pointer_cast<TavColorPresetItem>(dropper->colorItem())->color(); }
    // Gives an empty string both when no request has come in and when the latest one carries no
    // text, so a test that expects silence must clear the recorder first.
    QString lastInfoText() const
    {
        return infoBar.received.empty() ? QString() : infoBar.received.back().objectDictionary().value(QStringLiteral("text")).toString();
    }

    std::shared_ptr<TavEyedropperTool> dropper = TavPresetItem::create<TavEyedropperTool>();
    TavImage3::MergerPtr layer;
    RequestRecorder infoBar{TavInfoBarRequest};
};

TEST_F(EyedropperTest, ThePressSamplesAtOnceWithTheLoupeAndTheReleaseAppliesTheColour)
{
    EXPECT_EQ(dropper->properties()->integerForKey(QStringLiteral("sample")), TavEyedropperTool::kAllLayers);
    press(*dropper, TavPoint(50.5, 50.5));
    expectColorNear(dropper->sampledColorRGB(), TavColor(1, 0, 0, 1));
    EXPECT_TRUE(dropper->bigCursor());
    // Despite the method's name the list holds 45 x 45 = 2025 colours at this zoom.
    EXPECT_EQ(dropper->sampleArea13x13().size(), 45 * 45) << "one screen point per pixel";
    ASSERT_TRUE(dropper->cursor().has_value());
    EXPECT_EQ(dropper->cursor()->image().sizeInPoints(), QSizeF(126, 126));
    // The hotspot is the centre of the 126-point image, so the sampled point lies under the middle
    // of the loupe.
    EXPECT_EQ(dropper->cursor()->hotspot(), TavPoint(63, 63));
    EXPECT_EQ(lastInfoText(), "RGBA: 255, 0, 0, 255 (1.00, 0.00, 0.00, 1.00)");

    release(*dropper, TavPoint(50.5, 50.5));
    EXPECT_FALSE(dropper->bigCursor());
    EXPECT_EQ(toolColor(), TavColor(0, 1, 0, 1)) << "the colour is handed over on the next turn of the main queue";
    QCoreApplication::processEvents();
    EXPECT_EQ(toolColor(), TavColor(1, 0, 0, 1));
}

TEST_F(EyedropperTest, SourcesAndSizesAverageTheSquareAroundTheFlooredPoint)
{
    // At x = 101.7 the 5 x 5 square starts at column 99: one red column, four blue ones; the
    // 11 x 11 square at column 96: four red, seven blue.
    struct Case {
        int source;
        // Value 3 selects the 5 x 5 square and 4 the 11 x 11 one. Value 1 must give pure blue, so
        // its square may not reach left of column 100.
        int size;
        TavColor expected;
    } cases[] = {
        {TavEyedropperTool::kAllLayers, 1, {0, 0, 1, 1}},
        {TavEyedropperTool::kAllLayers, 3, {0.2, 0, 0.8, 1}},
        {TavEyedropperTool::kCurrentLayer, 3, {0.2, 0, 0.8, 1}},
        {TavEyedropperTool::kCurrentAndBelow, 1, {0, 0, 1, 1}},
        {TavEyedropperTool::kCurrentAndBelow, 3, {0.2, 0, 0.8, 1}},
        {TavEyedropperTool::kCurrentAndBelow, 4, {4.0 / 11, 0, 7.0 / 11, 1}},
    };
    // Grows by 0.01 for each case, from x = 101.71 to 101.76. The floored column stays 101, yet no
    // press repeats a location, which the tool would not sample again.
    double nudge = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " size " << c.size);
        setOption("sample", c.source);
        setOption("sampleSize", c.size);
        // Within the same pixel, but not where the last sample was.
        pick(TavPoint(101.7 + (nudge += 0.01), 50.2));
        // The wider tolerance leaves room for averaging: 4/11 of 255 is about 92.7, which is no
        // whole 8-bit value.
        expectColorNear(dropper->sampledColorRGB(), c.expected, 2.0 / 255);
    }
}

TEST_F(EyedropperTest, ATransparentSampleIsShownButNeverApplied)
{
    press(*dropper, TavPoint(50, 250));
    EXPECT_EQ(lastInfoText(), "Alpha: 0 (0.00)");
    release(*dropper, TavPoint(50, 250));
    // Without this turn of the queue the check below would pass even if a hand-over were waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(toolColor(), TavColor(0, 1, 0, 1));
}

TEST_F(EyedropperTest, InfoBarShowsTheValuesOnlyWhileTheSettingIsOn)
{
    QImage grey(400, 300, QImage::Format_RGBA8888);
    grey.fill(QColor(128, 128, 128));
    addPictureLayer(grey);
    press(*dropper, TavPoint(10, 10));
    // 128 / 255 is 0.502, printed with two decimals as 0.50.
    EXPECT_EQ(lastInfoText(), "RGBA: 128, 128, 128, 255 (0.50, 0.50, 0.50, 1.00)");
    release(*dropper, TavPoint(10, 10));

    TLSettings::setBoolForKey(false, TLSettingShowRGBAValuesWhenUsingEyedropper);
    // Otherwise the text of the first press would still be the last one received. The second press
    // also goes to a new point, since a repeated location would send nothing for a different
    // reason.
    infoBar.received.clear();
    press(*dropper, TavPoint(20, 20));
    EXPECT_TRUE(lastInfoText().isEmpty());
}

TEST_F(EyedropperTest, CurrentAndBelowReadsTheUndoneStateAfterAnUndo)
{
    setOption("sample", TavEyedropperTool::kCurrentAndBelow);
    // The three picks step from x = 50 to 52: each is a new location, and all of them stay in the
    // red part, so a changed result can come only from the layers.
    pick(TavPoint(50, 50));
    expectColorNear(dropper->sampledColorRGB(), TavColor(1, 0, 0, 1));
    // The sample must have left a copy behind, or the null checks further down would prove
    // nothing.
    ASSERT_NE(dropper->sampleStorage(), nullptr);

    QImage white(400, 300, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    addPictureLayer(white);
    EXPECT_EQ(dropper->sampleStorage(), nullptr) << "a new undo step drops the copy";
    pick(TavPoint(51, 50));
    expectColorNear(dropper->sampledColorRGB(), TavColor(1, 1, 1, 1));

    document->image->undoManager()->undo();
    // If the copy outlived the undo, the next pick would still read the white layer that is gone.
    EXPECT_EQ(dropper->sampleStorage(), nullptr);
    pick(TavPoint(52, 50));
    expectColorNear(dropper->sampledColorRGB(), TavColor(1, 0, 0, 1));
}

TEST_F(EyedropperTest, TheSameLocationIsNotSampledAgain)
{
    const auto hover = [this](TavPoint at) { dropper->mouseMovedInCanvas(mouseEvent(TavInputEvent::kMouseMoved, at), &view); };
    press(*dropper, TavPoint(50.5, 50.5));
    const TavBitmapImage loupe = dropper->cursor()->image();
    hover(TavPoint(50.5, 50.5));
    EXPECT_TRUE(dropper->cursor()->image().isSameImage(loupe)) << "the loupe is not rebuilt";
    // Crosses from the red into the blue part with the button still down, so both the colour and
    // the loupe have to change.
    hover(TavPoint(150.5, 50.5));
    expectColorNear(dropper->sampledColorRGB(), TavColor(0, 0, 1, 1));
    EXPECT_FALSE(dropper->cursor()->image().isSameImage(loupe));
    release(*dropper, TavPoint(150.5, 50.5));
}

TEST_F(EyedropperTest, TheCanvasDriverSwitchesTheTemporaryEyedroppersCursor)
{
    TavToolCanvasDriver driver;
    driver.setBigCursor(dropper, true);
    // This flag makes the difference to a plain click, whose release takes the loupe away.
    driver.setDontResetCursorInEndEvent(dropper, true);
    EXPECT_TRUE(driver.isEyedropperTool(dropper));
    // Hovering with the loupe samples; the release keeps the loupe for the held Alt key.
    driver.mouseMovedInCanvas(dropper, mouseEvent(TavInputEvent::kMouseMoved, TavPoint(150, 50)), &view);
    expectColorNear(dropper->sampledColorRGB(), TavColor(0, 0, 1, 1));
    click(*dropper, TavPoint(150, 60));
    EXPECT_TRUE(dropper->bigCursor());
    driver.setBigCursor(dropper, false);
    EXPECT_FALSE(dropper->bigCursor());
}

TEST_F(EyedropperTest, AddPresetItemAddsTheToolsColourToTheCurrentSwatchGroup)
{
    const auto colors = std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer());
    ASSERT_NE(colors, nullptr);
    const auto group = colors->currentGroup();
    ASSERT_NE(group, nullptr);
    // The group may already hold swatches, so the test compares with the count before the action
    // and looks at the last item.
    const qsizetype before = group->items().size();
    ASSERT_TRUE(dropper->properties()->propActionForActionName(QStringLiteral("addPresetItem"))->perform());
    EXPECT_EQ(group->items().size(), before + 1);
    EXPECT_EQ(std::static_pointer_cast<TavColorPresetItem>(group->items().last())->color(), TavColor(0, 1, 0, 1));
    EXPECT_EQ(lastInfoText(), "Color Swatch Added");
    EXPECT_TRUE(infoBar.received.back().objectDictionary().value(QStringLiteral("autohide")).toBool());
}

// The side stays odd, which leaves one pixel in the middle, and lies between 3 and 45. Between
// those limits side times zoom stays near 190 points: 45 x 4.1 = 184.5, 19 x 10 = 190, 5 x 40 =
// 200.
TEST(EyedropperLoupeArea, TheSideFollowsTheZoomInScreenPoints)
{
    for (const auto& [zoom, side] : {std::pair{1.0f, 45}, {2.0f, 45}, {4.1f, 45}, {10.0f, 19}, {40.0f, 5}, {60.0f, 3}, {500.0f, 3}})
        EXPECT_EQ(TavEyedropperTool::loupeAreaSideForZoom(zoom), side) << zoom << " points per pixel";
}

// --- The loupe picture, at scale 2 -----------------------------------------------------------------

class EyedropperLoupeTest : public ::testing::Test {
protected:
    static constexpr double kScale = 2;
    // Takes points and reads one bitmap pixel: at scale 2, x = 44 is column 88. Coordinates must
    // stay below 126, the width of the loupe in points.
    static QColor at(const TavBitmapImage& image, double x, double y) { return image.bitmap().pixelColor(int(x * kScale), int(y * kScale)); }
    static void expectRgb(const QColor& actual, const QColor& expected, int tolerance = 8)
    {
        EXPECT_NEAR(actual.red(), expected.red(), tolerance);
        EXPECT_NEAR(actual.green(), expected.green(), tolerance);
        EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
        EXPECT_EQ(actual.alpha(), 255);
    }
    // Nine distinct colours, row by row.
    static QList<TavColor> nineColours()
    {
        QList<TavColor> area;
        // Entry 0 is (0, 1, 0), entry 4 in the middle is half grey and entry 8 is (1, 0, 1), so a
        // swapped or turned pixel cannot pass for another.
        for (int i = 0; i < 9; ++i) area << TavColor(i / 8.0, 1 - i / 8.0, (i % 3) / 2.0, 1);
        return area;
    }
    static QColor colour(const TavColor& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b)); }
    TavEyedropperLoupe::View view() const
    {
        TavEyedropperLoupe::View v;
        v.scale = kScale;
        return v;
    }
    const TavColor sample{1, 0.5, 0, 1};
    const TavColor held{0, 0, 1, 1};
};

TEST_F(EyedropperLoupeTest, ATransparentSampleGivesTheBareCrosshair)
{
    const TavBitmapImage image = TavEyedropperLoupe::imageWithColorAreaToolColor(TavColor::clear(), nineColours(), held, view());
    EXPECT_EQ(image.sizeInPoints(), QSizeF(126, 126));
    EXPECT_EQ(image.sizeInPixels(), QSize(252, 252));
    for (const QRectF& bar : TavEyedropperLoupe::crosshairBars()) EXPECT_GT(at(image, bar.center().x(), bar.center().y()).alpha(), 180);
    EXPECT_EQ(at(image, 63, 63).alpha(), 0) << "a gap at the centre";
    EXPECT_EQ(at(image, 63, 6).alpha(), 0) << "no upper half";
    EXPECT_EQ(at(image, 63, 120).alpha(), 0) << "no lower half";
    // The left bar ends at x = 59 and the lower one starts at y = 67, each 4 points from the
    // centre at 63. Both are 1.5 thick and start at 62.25, which centres them on 63.
    EXPECT_EQ(TavEyedropperLoupe::crosshairBars()[0], QRectF(51, 62.25, 8, 1.5));
    EXPECT_EQ(TavEyedropperLoupe::crosshairBars()[3], QRectF(62.25, 67, 1.5, 8));

    // No sample at all gives a null image, unlike the transparent sample above, which still gets a
    // crosshair.
    EXPECT_TRUE(TavEyedropperLoupe::imageWithColorAreaToolColor(std::nullopt, {}, held, view()).isNull());
}

TEST_F(EyedropperLoupeTest, WithoutTheZoomedSettingTheRingShowsBothColours)
{
    auto ring = view();
    ring.zoomed = false;
    const TavBitmapImage image = TavEyedropperLoupe::imageWithColorAreaToolColor(sample, nineColours(), held, ring);
    expectRgb(at(image, 63, 8), colour(sample));
    expectRgb(at(image, 63, 118), colour(held));
    EXPECT_EQ(at(image, 63, 40).alpha(), 0) << "no magnified pixels inside the ring";
}

TEST_F(EyedropperLoupeTest, AThreeByThreeAreaShowsPixels35PointsWideWithTheCentreFramed)
{
    const QList<TavColor> area = nineColours();
    const TavBitmapImage image = TavEyedropperLoupe::imageWithColorAreaToolColor(sample, area, held, view());
    expectRgb(at(image, 63, 5), colour(sample));
    expectRgb(at(image, 63, 121), colour(held));
    // Pixel squares of 106 / 3 points from 10: columns 10-45.3, 45.3-80.7, 80.7-116.
    expectRgb(at(image, 30, 30), colour(area[0]));
    expectRgb(at(image, 96, 30), colour(area[2]));
    expectRgb(at(image, 63, 63), colour(area[4]));
    expectRgb(at(image, 30, 96), colour(area[6]));
    // The frame: white just outside the middle pixel, black inside that.
    expectRgb(at(image, 44, 63), Qt::white, 2);
    // The middle square begins at 45.3 points. Point 45 is bitmap column 90, which covers 45 to
    // 45.5, so the two reads one point apart fall on different lines of the frame.
    expectRgb(at(image, 45, 63), Qt::black, 2);
}

TEST_F(EyedropperLoupeTest, TheMagnifiedPixelsTurnAndMirrorWithTheCanvas)
{
    const QList<TavColor> area = nineColours();
    auto turned = view();
    turned.angle = float(std::numbers::pi / 2);
    const TavBitmapImage rotated = TavEyedropperLoupe::imageWithColorAreaToolColor(sample, area, held, turned);
    // The top-left pixel turns to the top right.
    expectRgb(at(rotated, 96, 30), colour(area[0]));
    // Seen from the centre (63, 63), a quarter turn takes (x, y) to (-y, x): the top-right pixel
    // at (33, -33) lands at (33, 33), the bottom right.
    expectRgb(at(rotated, 96, 96), colour(area[2]));

    auto mirrored = view();
    mirrored.mirror = true;
    const TavBitmapImage flipped = TavEyedropperLoupe::imageWithColorAreaToolColor(sample, area, held, mirrored);
    // Mirroring swaps left and right but keeps the rows, so the top-right colour is found at the
    // top left.
    expectRgb(at(flipped, 30, 30), colour(area[2]));
    expectRgb(at(flipped, 96, 96), colour(area[6]));
}

}  // namespace
